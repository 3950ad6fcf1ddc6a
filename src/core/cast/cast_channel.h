#pragma once
// One Cast v2 connection to a device: TLS to its port, the framed messages, the virtual
// connections (CONNECT and CLOSE on the connection namespace) to the receiver and to the launched
// application, and the heartbeat (PING every few seconds, PONG to the device's PING, the
// connection given up when the device stays silent).
#include "cast/cast_device.h"
#include "cast/cast_frame.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>
#include <nlohmann/json.hpp>

namespace kv {

inline constexpr char kCastNsConnection[] = "urn:x-cast:com.google.cast.tp.connection";
inline constexpr char kCastNsHeartbeat[] = "urn:x-cast:com.google.cast.tp.heartbeat";
inline constexpr char kCastNsReceiver[] = "urn:x-cast:com.google.cast.receiver";
inline constexpr char kCastNsMedia[] = "urn:x-cast:com.google.cast.media";
inline constexpr char kCastDefaultReceiver[] = "CC1AD845";

class CastChannel : public QObject {
    Q_OBJECT
public:
    struct Timings {
        int heartbeatMs = 5000; // a PING this often
        int silenceMs = 15000;  // nothing heard for this long: the connection is dead
    };

    CastChannel(CastDevice device, Timings timings, QObject *parent = nullptr);
    ~CastChannel() override;

    // Connects (TLS), then opens the virtual connection to the receiver and starts the heartbeat.
    void open();
    // Sends LAUNCH for `appId` on the receiver namespace; `connected` follows once the device
    // reports the application running and we are connected to it.
    void launch(const QString &appId, int requestId);
    bool isConnected() const { return !m_transportId.isEmpty() && m_appConnected; }
    // Sends one JSON message: receiver messages to the receiver, the others to the launched
    // application (to the receiver while it is not known yet).
    void send(const QString &nameSpace, const nlohmann::ordered_json &message);
    // Stops the launched application (receiver STOP), closes the virtual connections and the TLS
    // connection once what was sent has gone out; `closed` follows.
    void close();
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    // Connected to the launched application.
    void connected();
    // The launch could not go on (a socket, TLS or launch error); the channel closes itself.
    void failed(const QString &reason);
    // A JSON message of the device (any namespace but connection and heartbeat).
    void messageReceived(const QJsonObject &message);
    // The connection is over, by either side; emitted once.
    void closed();
    // The outcome of a launch, once: true with `connected`, false with the failure (or the end).
    void launchSettled(bool ok, const QString &reason);

private:
    void onEncrypted();
    void onReadyRead();
    void onMessage(const CastMessage &message);
    void onReceiverStatus(const QJsonObject &status);
    void sendTo(const QString &destination, const QString &nameSpace, const QByteArray &json);
    void fail(const QString &reason);
    void finish();

    CastDevice m_device;
    Timings m_timings;
    QSslSocket *m_socket = nullptr;
    CastFrameReader m_reader;
    QTimer m_heartbeat;
    QTimer m_silence;
    QString m_appId;
    QString m_transportId;
    QString m_appSessionId;
    bool m_appConnected = false;
    int m_requestId = 1;
    bool m_closed = false;
    bool m_closing = false;
    bool m_settled = false;
    QList<QByteArray> m_pending; // frames written before the TLS handshake ended
};

} // namespace kv
