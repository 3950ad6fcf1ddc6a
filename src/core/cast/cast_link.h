#pragma once
// The connection to one Cast device as the controller uses it, and its real form over a
// CastChannel. Tests give the controller links of their own.
#include "cast/cast_channel.h"
#include "cast/cast_device.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <nlohmann/json.hpp>

namespace kv {

class CastLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Connects and starts the default media receiver; throws AppError when it cannot.
    virtual QCoro::Task<> launch() = 0;
    // Sends one message on a namespace; nothing without a connection.
    virtual void send(const QString &nameSpace, const nlohmann::ordered_json &message) = 0;
    // Ends the connection (and the player on the device); never throws.
    virtual QCoro::Task<> close() = 0;

Q_SIGNALS:
    // The device's messages, and the end of them.
    void messageReceived(const QJsonObject &message);
    void messagesEnded();
};

class RealCastLink : public CastLink {
    Q_OBJECT
public:
    struct Timings {
        int launchMs = 12000; // connect, launch and join the player within this
        CastChannel::Timings channel;
    };

    explicit RealCastLink(CastDevice device, QObject *parent = nullptr);
    RealCastLink(CastDevice device, Timings timings, QObject *parent = nullptr);
    ~RealCastLink() override;

    QCoro::Task<> launch() override;
    void send(const QString &nameSpace, const nlohmann::ordered_json &message) override;
    QCoro::Task<> close() override;

private:
    CastDevice m_device;
    Timings m_timings;
    QPointer<CastChannel> m_session;
};

} // namespace kv
