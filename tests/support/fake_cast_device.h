#pragma once
// A Cast device on loopback for the tests: TLS (a certificate from an authority nobody trusts, as
// a real device's own certificate is), the framed messages, and the default media receiver's
// answers to CONNECT, LAUNCH, GET_STATUS, LOAD, PLAY, PAUSE, STOP and PING. Everything it receives
// is kept in order for the test to read.
#include "cast/cast_device.h"
#include "cast/cast_frame.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>

namespace kv::test {

class FakeCastDevice : public QTcpServer {
    Q_OBJECT
public:
    struct Received {
        QString source;
        QString destination;
        QString nameSpace;
        QJsonObject json;
        QByteArray payload; // the text as sent (member order)
        QString type() const { return json.value(QStringLiteral("type")).toString(); }
    };

    explicit FakeCastDevice(QObject *parent = nullptr);
    // Listens on 127.0.0.1 (a free port).
    bool start();
    CastDevice device(const QString &name = QStringLiteral("Chromecast - Living Room")) const;

    // How it behaves.
    bool answerLaunch = true;       // false: LAUNCH goes unanswered
    bool launchError = false;       // LAUNCH_ERROR instead of the receiver's status
    bool loadFails = false;         // LOAD ends in IDLE with idleReason ERROR
    bool reportSessionOnLoad = true; // the MEDIA_STATUS after LOAD carries the media session id
    bool answerPing = true;         // false: a device that has gone silent
    qint64 mediaSessionId = 7;

    // What arrived, in order (all connections).
    QList<Received> received;
    QList<Received> ofType(const QString &type, const QString &nameSpace = {}) const;
    QStringList types() const; // "namespace-tail:TYPE" of each message, e.g. "media:LOAD"
    int connections() const { return m_connections; }
    bool clientConnected() const;

    // Sends from the launched player to the sender on the media namespace.
    void sendMediaStatus(const QJsonObject &status);
    void sendFromReceiver(const QString &nameSpace, const QJsonObject &json);
    void sendRawBytes(const QByteArray &bytes);
    void dropConnection();

Q_SIGNALS:
    void messageArrived();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void onMessage(QSslSocket *socket, const CastMessage &message);
    void reply(QSslSocket *socket, const QString &source, const QString &destination, const QString &nameSpace,
               const QJsonObject &json);

    QString m_certFile;
    QString m_keyFile;
    QPointer<QSslSocket> m_client;
    QHash<QSslSocket *, std::shared_ptr<CastFrameReader>> m_readers;
    QString m_sender = QStringLiteral("sender-0");
    bool m_appRunning = false;
    int m_connections = 0;
};

} // namespace kv::test
