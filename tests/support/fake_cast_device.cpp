/*
 * Plays a Cast receiver over TLS on loopback for tests. Each accepted connection gets its own
 * socket and frame reader: incoming bytes are fed to the reader, and every complete frame goes to
 * onMessage. onMessage records the frame in received, answers it according to the public behaviour
 * flags, and then emits messageArrived. The newest connection and the last sender id are
 * remembered, so sendMediaStatus, sendFromReceiver, sendRawBytes and dropConnection act on them
 * without a request. start must succeed before device gives a usable port.
 */
#include "support/fake_cast_device.h"
#include "support/test_ca.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslKey>

namespace kv::test {

namespace {

// onMessage compares incoming namespaces with these exactly, so a message on any other namespace
// is recorded but never answered.
const QString kConnection = QStringLiteral("urn:x-cast:com.google.cast.tp.connection");
const QString kHeartbeat = QStringLiteral("urn:x-cast:com.google.cast.tp.heartbeat");
const QString kReceiver = QStringLiteral("urn:x-cast:com.google.cast.receiver");
const QString kMedia = QStringLiteral("urn:x-cast:com.google.cast.media");
// The transport id reported for the running app, and the source of every media answer.
const QString kTransport = QStringLiteral("transport-1");

// An unreadable file gives an empty array, which then yields a null certificate or key rather than
// an error.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The certificate comes from the foreign authority, so a client must accept it without chain
// verification; only the file paths are kept, and they are read again on every connection.
FakeCastDevice::FakeCastDevice(QObject *parent) : QTcpServer(parent) {
    const TestCertificate cert = TestCa::foreign().issue({QStringLiteral("Chromecast")});
    m_certFile = cert.certFile;
    m_keyFile = cert.keyFile;
}

// No port is given, so the system picks a free one, which serverPort reports afterwards.
bool FakeCastDevice::start() { return listen(QHostAddress::LocalHost); }

CastDevice FakeCastDevice::device(const QString &name) const {
    // Before start succeeds, serverPort is 0, so the device would point at no listening port.
    return CastDevice{QStringLiteral("Chromecast-fake"), name, QStringLiteral("127.0.0.1"), serverPort()};
}

// An empty nameSpace matches all messages; otherwise the namespace is matched by its ending, so
// "media" finds messages on the media namespace.
QList<FakeCastDevice::Received> FakeCastDevice::ofType(const QString &type, const QString &nameSpace) const {
    QList<Received> out;
    for (const Received &r : received)
        if (r.type() == type && (nameSpace.isEmpty() || r.nameSpace.endsWith(nameSpace))) out << r;
    return out;
}

QStringList FakeCastDevice::types() const {
    QStringList out;
    for (const Received &r : received)
        out << r.nameSpace.section(QLatin1Char('.'), -1) + QLatin1Char(':') + r.type();
    return out;
}

bool FakeCastDevice::clientConnected() const {
    // m_client is a QPointer, so it reads null once the disconnected socket has been deleted.
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

void FakeCastDevice::incomingConnection(qintptr descriptor) {
    auto *socket = new QSslSocket(this);
    // A descriptor that cannot be adopted is dropped without counting a connection or replacing
    // m_client.
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    ++m_connections;
    // Only the newest connection is kept for the unsolicited sends; older sockets still get
    // replies through their own handlers.
    m_client = socket;
    socket->setLocalCertificate(QSslCertificate(readAll(m_certFile)));
    // The key file is read as an elliptic-curve key.
    socket->setPrivateKey(QSslKey(readAll(m_keyFile), QSsl::Ec));
    // The server does not ask the client for a certificate.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // Each socket has its own reader, so partial frames from one connection never mix with
    // another's; the lambda holds a share of the reader as well as the hash.
    auto reader = std::make_shared<CastFrameReader>();
    m_readers.insert(socket, reader);
    connect(socket, &QSslSocket::readyRead, this, [this, socket, reader] {
        reader->feed(socket->readAll());
        // One read may carry several frames or only part of one; the loop drains every complete
        // frame and leaves the rest buffered in the reader.
        while (auto message = reader->next())
            onMessage(socket, *message);
    });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        // Removing the reader and deleting the socket later lets the QPointer in m_client fall to
        // null.
        m_readers.remove(socket);
        socket->deleteLater();
    });
    // The handshake starts only after the handlers are connected, so no early data is missed.
    socket->startServerEncryption();
}

void FakeCastDevice::reply(QSslSocket *socket, const QString &source, const QString &destination,
                           const QString &nameSpace, const QJsonObject &json) {
    // A null socket, which m_client becomes after a disconnect, makes the send do nothing.
    if (!socket) return;
    socket->write(encodeCastFrame(
        {source, destination, nameSpace, QJsonDocument(json).toJson(QJsonDocument::Compact), false, 0}));
}

void FakeCastDevice::onMessage(QSslSocket *socket, const CastMessage &message) {
    // A payload that is not a JSON object gives an empty object, so it is still recorded, with an
    // empty type, and matches no branch below.
    const QJsonObject json = QJsonDocument::fromJson(message.payload).object();
    received << Received{message.sourceId, message.destinationId, message.nameSpace, json, message.payload};
    const QString type = json.value(QStringLiteral("type")).toString();
    const QJsonValue requestId = json.value(QStringLiteral("requestId"));
    // The last source id becomes the destination of later unsolicited sends.
    m_sender = message.sourceId;
    auto receiverStatus = [&] {
        QJsonArray apps;
        // The app appears in the status only between a successful LAUNCH and a receiver STOP.
        if (m_appRunning)
            apps.append(QJsonObject{{QStringLiteral("appId"), QStringLiteral("CC1AD845")},
                                    {QStringLiteral("displayName"), QStringLiteral("Default Media Receiver")},
                                    {QStringLiteral("sessionId"), QStringLiteral("session-1")},
                                    {QStringLiteral("transportId"), kTransport}});
        reply(socket, QStringLiteral("receiver-0"), message.sourceId, kReceiver,
              {{QStringLiteral("type"), QStringLiteral("RECEIVER_STATUS")},
               {QStringLiteral("requestId"), requestId},
               {QStringLiteral("status"), QJsonObject{{QStringLiteral("applications"), apps}}}});
    };
    auto mediaStatus = [&](const QString &state, const QString &idleReason) {
        QJsonObject status{{QStringLiteral("playerState"), state}};
        // With reportSessionOnLoad false, only the answer to LOAD drops mediaSessionId; PLAY,
        // PAUSE and STOP still carry it.
        if (reportSessionOnLoad || type != QLatin1String("LOAD"))
            status.insert(QStringLiteral("mediaSessionId"), double(mediaSessionId));
        if (!idleReason.isEmpty()) status.insert(QStringLiteral("idleReason"), idleReason);
        reply(socket, kTransport, message.sourceId, kMedia,
              {{QStringLiteral("type"), QStringLiteral("MEDIA_STATUS")},
               {QStringLiteral("requestId"), requestId},
               {QStringLiteral("status"), QJsonArray{status}}});
    };
    if (message.nameSpace == kHeartbeat && type == QLatin1String("PING")) {
        // Returning here skips messageArrived, so a test waiting on that signal does not wake for
        // an unanswered PING.
        if (!answerPing) return;
        // Source and destination are swapped from the request.
        reply(socket, message.destinationId, message.sourceId, kHeartbeat,
              {{QStringLiteral("type"), QStringLiteral("PONG")}});
    } else if (message.nameSpace == kReceiver && type == QLatin1String("LAUNCH")) {
        // launchError wins over answerLaunch; with answerLaunch false nothing is sent and the app
        // stays stopped.
        if (launchError) {
            reply(socket, QStringLiteral("receiver-0"), message.sourceId, kReceiver,
                  {{QStringLiteral("type"), QStringLiteral("LAUNCH_ERROR")},
                   {QStringLiteral("requestId"), requestId},
                   {QStringLiteral("reason"), QStringLiteral("NOT_FOUND")}});
        } else if (answerLaunch) {
            m_appRunning = true;
            receiverStatus();
        }
    } else if (message.nameSpace == kReceiver && type == QLatin1String("GET_STATUS")) {
        receiverStatus();
    } else if (message.nameSpace == kReceiver && type == QLatin1String("STOP")) {
        m_appRunning = false;
        receiverStatus();
    } else if (message.nameSpace == kMedia && type == QLatin1String("LOAD")) {
        // A failing LOAD reports IDLE with idleReason ERROR instead of PLAYING.
        if (loadFails)
            mediaStatus(QStringLiteral("IDLE"), QStringLiteral("ERROR"));
        else
            mediaStatus(QStringLiteral("PLAYING"), {});
    } else if (message.nameSpace == kMedia && type == QLatin1String("PAUSE")) {
        mediaStatus(QStringLiteral("PAUSED"), {});
    } else if (message.nameSpace == kMedia && type == QLatin1String("PLAY")) {
        mediaStatus(QStringLiteral("PLAYING"), {});
    } else if (message.nameSpace == kMedia && type == QLatin1String("STOP")) {
        mediaStatus(QStringLiteral("IDLE"), QStringLiteral("CANCELLED"));
    }
    // Messages without a branch, such as CONNECT, are only recorded and still raise the signal.
    Q_EMIT messageArrived();
}

void FakeCastDevice::sendMediaStatus(const QJsonObject &status) {
    // The status carries requestId 0 rather than echoing a request, and goes to the newest
    // connection and the last sender.
    reply(m_client, kTransport, m_sender, kMedia,
          {{QStringLiteral("type"), QStringLiteral("MEDIA_STATUS")},
           {QStringLiteral("requestId"), 0},
           {QStringLiteral("status"), QJsonArray{status}}});
}

void FakeCastDevice::sendFromReceiver(const QString &nameSpace, const QJsonObject &json) {
    reply(m_client, QStringLiteral("receiver-0"), m_sender, nameSpace, json);
}

void FakeCastDevice::sendRawBytes(const QByteArray &bytes) {
    // Writes the bytes without framing, for feeding malformed input to the client.
    if (m_client) m_client->write(bytes);
}

void FakeCastDevice::dropConnection() {
    // The socket's disconnected handler then frees the socket and its reader.
    if (m_client) m_client->disconnectFromHost();
}

} // namespace kv::test
