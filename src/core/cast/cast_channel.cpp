/*
 * Runs one TLS connection to a Cast device. `open` connects; `onEncrypted` opens the virtual
 * connection to `receiver-0` and flushes frames queued before the handshake; `launch` asks the
 * receiver to start an app. Incoming bytes pass through `m_reader` to `onMessage`, which answers
 * heartbeats, handles CLOSE and, from a RECEIVER_STATUS naming the launched app, connects to that
 * app's transport, which `send` addresses from then on. A heartbeat timer pings the receiver, and
 * a single-shot silence timer restarted by every message fails the channel when the device goes
 * quiet. Failing and closing all lead to `finish`, which emits `closed` once; `launchSettled` is
 * emitted at most once.
 */
#include "cast/cast_channel.h"
#include "util/log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSslConfiguration>

namespace kv {

namespace {

const QString kSender = QStringLiteral("sender-0");
const QString kReceiver = QStringLiteral("receiver-0");

QByteArray typeOnly(const char *type) {
    // Compact JSON holding only the type, e.g. {"type":"PING"}.
    return nlohmann::ordered_json{{"type", type}}.dump().c_str();
}

} // namespace

CastChannel::CastChannel(CastDevice device, Timings timings, QObject *parent)
    : QObject(parent), m_device(std::move(device)), m_timings(timings) {
    m_heartbeat.setInterval(m_timings.heartbeatMs);
    // Each message restarts it, so it fires only after a full `silenceMs` without one.
    m_silence.setSingleShot(true);
    m_silence.setInterval(m_timings.silenceMs);
    connect(&m_heartbeat, &QTimer::timeout, this, [this] {
        sendTo(kReceiver, QString::fromLatin1(kCastNsHeartbeat), typeOnly("PING"));
    });
    connect(&m_silence, &QTimer::timeout, this, [this] {
        qCInfo(lcPlayback) << "Cast device" << m_device.name << "stopped answering";
        fail(QStringLiteral("the device stopped answering"));
    });
}

CastChannel::~CastChannel() {
    if (m_socket) {
        // Signals are cut before `abort`, so whatever the abort emits reaches no slot of this
        // object during destruction.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void CastChannel::open() {
    // A channel opens once: a second call, or one after it finished, does nothing.
    if (m_socket || m_closed) return;
    m_socket = new QSslSocket(this);
    // Cast devices present a certificate they made themselves, signed by no authority this
    // computer knows (the protocol vouches for a device through its own device-authentication
    // exchange, not through the TLS chain). The protocol therefore connects without verifying the
    // peer: this one connection accepts the device's certificate, nothing else does.
    m_socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // What a device may make us hold: a frame at most, and one read beyond it.
    m_socket->setReadBufferSize(2 * kMaxCastFrame);
    connect(m_socket, &QSslSocket::encrypted, this, &CastChannel::onEncrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &CastChannel::onReadyRead);
    // A disconnect from either side ends the channel through `finish`, without a failure report.
    connect(m_socket, &QSslSocket::disconnected, this, &CastChannel::finish);
    // Errors during an orderly close report nothing, since `fail` returns once closing began.
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket) fail(m_socket->errorString());
    });
    m_socket->connectToHostEncrypted(m_device.address, m_device.port);
}

void CastChannel::onEncrypted() {
    // The virtual connection to the receiver comes first, then what waited for the handshake.
    QByteArray connectFrame = encodeCastFrame(
        {kSender, kReceiver, QString::fromLatin1(kCastNsConnection), typeOnly("CONNECT"), false, 0});
    // Written directly rather than through `sendTo`, so it precedes every queued frame.
    m_socket->write(connectFrame);
    for (const QByteArray &frame : std::as_const(m_pending))
        m_socket->write(frame);
    m_pending.clear();
    // Both timers start only after the handshake, so handshake time does not count as silence.
    m_heartbeat.start();
    m_silence.start();
}

void CastChannel::launch(const QString &appId, int requestId) {
    // Kept so RECEIVER_STATUS replies can be matched to this app.
    m_appId = appId;
    const nlohmann::ordered_json message{{"type", "LAUNCH"}, {"appId", appId.toStdString()}, {"requestId", requestId}};
    send(QString::fromLatin1(kCastNsReceiver), message);
}

void CastChannel::send(const QString &nameSpace, const nlohmann::ordered_json &message) {
    // Until the app's transport is known every message goes to `receiver-0`; afterwards only
    // receiver-namespace messages do, and the rest go to the app.
    const bool toReceiver = nameSpace == QLatin1String(kCastNsReceiver) || m_transportId.isEmpty();
    sendTo(toReceiver ? kReceiver : m_transportId, nameSpace, QByteArray::fromStdString(message.dump()));
}

void CastChannel::sendTo(const QString &destination, const QString &nameSpace, const QByteArray &json) {
    // Frames are dropped once the channel finished, but still sent while closing, so STOP and
    // CLOSE can go out.
    if (!m_socket || m_closed) return;
    const QByteArray frame = encodeCastFrame({kSender, destination, nameSpace, json, false, 0});
    // Until the handshake completes, frames wait in `m_pending` in order.
    if (m_socket->isEncrypted())
        m_socket->write(frame);
    else
        m_pending << frame;
}

void CastChannel::onReadyRead() {
    if (!m_socket) return;
    while (m_socket->bytesAvailable() > 0 && !m_closed) {
        // At most one frame's worth per read, matching the two-frame read buffer; the outer loop
        // drains the rest.
        m_reader.feed(m_socket->read(kMaxCastFrame));
        while (std::optional<CastMessage> message = m_reader.next()) {
            onMessage(*message);
            // A handler may have ended the channel and aborted the socket, so nothing more is
            // read.
            if (m_closed) return;
        }
        // Checked after the complete messages were delivered.
        if (m_reader.failed()) {
            qCWarning(lcPlayback) << "Cast device" << m_device.name << "sent" << m_reader.error();
            fail(QStringLiteral("the device sent a bad message"));
            return;
        }
    }
}

void CastChannel::onMessage(const CastMessage &message) {
    // Any frame, even binary or not JSON, counts as a sign of life.
    m_silence.start();
    if (message.binary) return;
    const QJsonDocument document = QJsonDocument::fromJson(message.payload);
    if (!document.isObject()) return;
    const QJsonObject json = document.object();
    const QString type = json.value(QStringLiteral("type")).toString();
    if (message.nameSpace == QLatin1String(kCastNsHeartbeat)) {
        // Pings are answered to their sender; heartbeat messages are never passed on.
        if (type == QLatin1String("PING"))
            sendTo(message.sourceId, QString::fromLatin1(kCastNsHeartbeat), typeOnly("PONG"));
        return;
    }
    if (message.nameSpace == QLatin1String(kCastNsConnection)) {
        // Only a CLOSE from the receiver or from the app's transport counts: before the launch
        // settled it is a failure, afterwards an orderly close. Connection messages are never
        // passed on.
        if (type == QLatin1String("CLOSE") &&
            (message.sourceId == kReceiver || (!m_transportId.isEmpty() && message.sourceId == m_transportId))) {
            qCInfo(lcPlayback) << "Cast device" << m_device.name << "closed the connection";
            if (!m_settled) fail(QStringLiteral("the device closed the connection"));
            else close();
        }
        return;
    }
    if (message.nameSpace == QLatin1String(kCastNsReceiver)) {
        if (type == QLatin1String("RECEIVER_STATUS"))
            onReceiverStatus(json.value(QStringLiteral("status")).toObject());
        else if (type == QLatin1String("LAUNCH_ERROR"))
            fail(QStringLiteral("the device could not start its player (%1)")
                     .arg(json.value(QStringLiteral("reason")).toString()));
        // A receiver message that ended the channel is not passed on; the others are, after being
        // handled.
        if (m_closed) return;
    }
    Q_EMIT messageReceived(json);
}

void CastChannel::onReceiverStatus(const QJsonObject &status) {
    // Without a launch there is no app to look for.
    if (m_appId.isEmpty()) return;
    const QJsonArray apps = status.value(QStringLiteral("applications")).toArray();
    for (const QJsonValue &value : apps) {
        const QJsonObject app = value.toObject();
        if (app.value(QStringLiteral("appId")).toString() != m_appId) continue;
        const QString transport = app.value(QStringLiteral("transportId")).toString();
        if (transport.isEmpty()) continue;
        // The same transport already connected means nothing to do; a different transport id is
        // connected and replaces the old one.
        if (m_appConnected && transport == m_transportId) return;
        m_transportId = transport;
        m_appSessionId = app.value(QStringLiteral("sessionId")).toString();
        sendTo(m_transportId, QString::fromLatin1(kCastNsConnection), typeOnly("CONNECT"));
        m_appConnected = true;
        // Only the first connection settles the launch; later reconnects emit nothing.
        if (!m_settled) {
            m_settled = true;
            Q_EMIT connected();
            Q_EMIT launchSettled(true, {});
        }
        return;
    }
    // Our player no longer runs on the device (another sender or the remote took it over).
    if (m_appConnected) {
        qCInfo(lcPlayback) << "Cast device" << m_device.name << "ended the player";
        close();
    }
}

void CastChannel::fail(const QString &reason) {
    // Ignored while closing or after the end, so errors from an orderly shutdown report no
    // failure.
    if (m_closed || m_closing) return;
    qCInfo(lcPlayback) << "Cast connection to" << m_device.name << "failed:" << reason;
    if (!m_settled) {
        m_settled = true;
        // An unsettled launch is reported as failed first, then `failed`, then the end, where
        // `finish` finds it settled.
        Q_EMIT launchSettled(false, reason);
    }
    Q_EMIT failed(reason);
    finish();
}

void CastChannel::close() {
    if (m_closed || m_closing) return;
    m_closing = true;
    m_heartbeat.stop();
    m_silence.stop();
    // Without an encrypted socket nothing can be told to the device, so the channel ends at once.
    if (!m_socket || !m_socket->isEncrypted()) {
        finish();
        return;
    }
    const QString receiverNs = QString::fromLatin1(kCastNsReceiver);
    const QString connectionNs = QString::fromLatin1(kCastNsConnection);
    if (!m_appSessionId.isEmpty()) {
        const nlohmann::ordered_json stop{
            {"type", "STOP"}, {"sessionId", m_appSessionId.toStdString()}, {"requestId", ++m_requestId}};
        sendTo(kReceiver, receiverNs, QByteArray::fromStdString(stop.dump()));
    }
    // CLOSE goes to the app's transport first, then to the receiver.
    if (!m_transportId.isEmpty()) sendTo(m_transportId, connectionNs, typeOnly("CLOSE"));
    sendTo(kReceiver, connectionNs, typeOnly("CLOSE"));
    // What was written goes out before the connection ends; a device that never lets it go is cut.
    QTimer::singleShot(2000, this, [this] { finish(); });
    // The resulting `disconnected` also leads to `finish`; whichever of it and the timer comes
    // first ends the channel, and the other finds it closed.
    m_socket->disconnectFromHost();
}

void CastChannel::finish() {
    // Runs once; every later call returns here.
    if (m_closed) return;
    m_closed = true;
    m_heartbeat.stop();
    m_silence.stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    // A launch that never settled ends as failed with a generic reason.
    if (!m_settled) {
        m_settled = true;
        Q_EMIT launchSettled(false, QStringLiteral("the connection ended"));
    }
    Q_EMIT closed();
}

} // namespace kv
