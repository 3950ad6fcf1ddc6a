/*
 * Runs the PIN-guarded pairing HTTP server and picks the address it listens on. startPairing
 * chooses a private IPv4 address, creates a PairingSession with a fresh PIN and makes it listen on
 * a port the system picks. The session keeps up to eight PairingConnection objects. Each
 * connection reads one request head and, for POST /add, one body, passes the body to
 * handlePairingForm and answers once. A connection reserves a try from the session when a form's
 * head arrives and gives it back when it answers, is dropped or is deleted, so wrong plus pending
 * tries stay within the limit. Accepted sources leave through a queued call.
 */
#include "pairing/pairing_server.h"
#include "net/private_address.h"
#include "pairing/pairing_page.h"
#include "util/error.h"
#include "util/log.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace kv {

namespace {

// How long a client may go on sending after its answer.
constexpr std::chrono::milliseconds kLinger{2000};

// Status line reason phrase; any status not listed goes out as "Error".
const char *reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
    }
}

} // namespace

// Addresses are trimmed and taken in the given order; any that is not IPv4, unparsable text
// included, is skipped.
std::optional<QString> choosePairingAddress(const QStringList &addresses) {
    for (const QString &text : addresses) {
        const QHostAddress a(text.trimmed());
        if (a.protocol() != QAbstractSocket::IPv4Protocol) continue;
        if (inPrivateIPv4Range(a)) return a.toString();
    }
    return std::nullopt;
}

// Only interfaces that are up, running and not loopback count, and of their addresses only IPv4
// ones that are neither loopback nor link-local.
std::optional<QString> localPairingAddress() {
    QStringList addresses;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            const QHostAddress ip = e.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback() && !ip.isLinkLocal())
                addresses << ip.toString();
        }
    }
    return choosePairingAddress(addresses);
}

// The upper bound of bounded is exclusive, so the PIN runs from 1000 to 9999 and always has four
// digits.
QString newPairingPin() { return QString::number(QRandomGenerator::system()->bounded(1000, 10000)); }

// One connection: reads one request (head, then the body of a form), answers it with
// `Connection: close` and goes.
class PairingConnection : public QObject {
public:
    // The connection is a child of the session and the socket a child of the connection, so
    // deleting either takes the socket with it.
    PairingConnection(QTcpSocket *socket, PairingSession *session)
        : QObject(session), m_socket(socket), m_session(session) {
        m_socket->setParent(this);
        // Caps what Qt buffers for this socket at one full head plus one full body.
        m_socket->setReadBufferSize(PairingLimits::maxHead + PairingLimits::maxBody);
        m_idle.setSingleShot(true);
        m_idle.setInterval(PairingLimits::idle);
        connect(&m_idle, &QTimer::timeout, this, &PairingConnection::drop);
        connect(m_socket, &QTcpSocket::readyRead, this, &PairingConnection::read);
        connect(m_socket, &QTcpSocket::disconnected, this, &PairingConnection::drop);
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError) drop();
        });
        m_idle.start();
        // Bytes that arrived before the signals were connected are read at once.
        read();
    }
    // Gives back a try still reserved when the connection is deleted without drop, as when its
    // parent session is destroyed.
    ~PairingConnection() override { release(); }

    // Ends the connection at once; the object goes from the event loop.
    void drop() {
        // drop is reached from the timer, the socket signals and close(); the flag makes it run
        // only once.
        if (m_dropped) return;
        m_dropped = true;
        m_idle.stop();
        release();
        m_socket->abort();
        if (m_session) m_session->forget(this);
        deleteLater();
    }

private:
    enum class Stage { head, body, answered };

    void release() {
        if (!m_reserved) return;
        m_reserved = false;
        if (m_session) m_session->releaseTry();
    }

    void read() {
        if (m_dropped) return;
        const QByteArray data = m_socket->readAll();
        // After the answer, incoming bytes are drained without restarting the timer, so the linger
        // time keeps running down.
        if (m_stage == Stage::answered) return; // the answer is on its way; the rest is ignored
        if (data.isEmpty() && m_buffer.isEmpty()) return;
        m_idle.start();
        m_buffer += data;
        if (m_stage == Stage::head) readHead();
        // A head whose body came in the same read moves to the body stage and is read in this same
        // call; a zero-length body is handled at once.
        if (m_stage == Stage::body) readBody();
    }

    void readHead() {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        // The head size includes the blank line: with maxHead 8192, a terminator found at 8190
        // makes 8194 bytes and gets 431. Without a terminator, the buffer alone may not pass 8192.
        if (end < 0 ? m_buffer.size() > PairingLimits::maxHead : end + 4 > PairingLimits::maxHead) {
            answer({431, QStringLiteral("Too large"),
                    QStringLiteral("<p class=\"bad\">That request is too large.</p>")});
            return;
        }
        if (end < 0) return;
        const QList<QByteArray> lines = m_buffer.left(end).split('\n');
        m_buffer.remove(0, end + 4);
        const QList<QByteArray> request = lines.first().trimmed().split(' ');
        // The request line must be exactly method, target and an HTTP/1.x version, split by single
        // spaces; lines were trimmed, which removes each '\r'.
        if (request.size() != 3 || !request.at(2).startsWith("HTTP/1.")) {
            answer(pairingNotFoundPage(400));
            return;
        }
        m_method = request.at(0);
        QByteArray path = request.at(1);
        if (const qsizetype q = path.indexOf('?'); q >= 0) path.truncate(q);
        std::optional<qint64> length;
        bool chunked = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                bool ok = false;
                const qint64 n = value.toLongLong(&ok);
                // Repeated Content-Length headers must agree, and a non-number or negative length
                // is refused with 400.
                if (!ok || n < 0 || (length && *length != n)) {
                    answer(pairingNotFoundPage(400));
                    return;
                }
                length = n;
            } else if (name == "transfer-encoding") {
                // Any Transfer-Encoding counts as chunked, and only POST /add refuses it, with
                // 411.
                chunked = true;
            }
        }
        if (m_method == "GET" && path == "/") {
            answer(pairingFormPage());
        } else if (m_method == "POST" && path == "/add") {
            // The lock is tested, and a try reserved, before any of the body is read.
            if (!m_session->reserveTry()) {
                answer(pairingLockedPage());
                return;
            }
            m_reserved = true;
            if (chunked) {
                answer(pairingNotFoundPage(411));
                return;
            }
            // A POST without Content-Length has an empty body, which handlePairingForm treats as a
            // missing PIN, so it counts as a wrong one.
            m_length = length.value_or(0);
            if (m_length > PairingLimits::maxBody) {
                answer(pairingTooLargePage());
                return;
            }
            m_stage = Stage::body;
        } else {
            answer(pairingNotFoundPage());
        }
    }

    void readBody() {
        if (m_buffer.size() > PairingLimits::maxBody) {
            answer(pairingTooLargePage());
            return;
        }
        if (m_buffer.size() < m_length) return;
        const QByteArray body = m_buffer.left(m_length);
        m_buffer.clear();
        // The reserved try is given back just before handlePairingForm may turn it into a wrong
        // PIN, so tries made plus pending count it only once.
        release();
        if (m_session->locked()) {
            answer(pairingLockedPage());
            return;
        }
        PairingFormResult result = handlePairingForm(body, m_session->pin(), m_session->m_wrongPins);
        answer(result.answer);
        if (result.source) m_session->deliver(*result.source);
    }

    void answer(const PairingAnswer &a) {
        release();
        m_stage = Stage::answered;
        const QByteArray body = renderPairingPage(a);
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
        out += "Content-Type: text/html; charset=utf-8\r\n";
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
        // A HEAD request gets the head alone, with the Content-Length of the body it would have
        // had.
        if (m_method != "HEAD") out += body;
        m_socket->write(out);
        // A lingering close: once the answer is written, only our side is shut, and what the
        // client still sends (the rest of a body too large to read) is read and dropped until it
        // closes too (or stays silent too long), so that the answer is not lost to a reset.
        connect(m_socket, &QTcpSocket::bytesWritten, this, &PairingConnection::shutOurSide);
        shutOurSide();
    }

    void shutOurSide() {
        if (m_shut || m_dropped || m_socket->bytesToWrite() > 0) return;
        m_shut = true;
#ifdef Q_OS_UNIX
        // On Unix only the sending half is shut and the idle timer restarts for kLinger, after
        // which drop closes the socket. Elsewhere, or when shutdown fails, disconnectFromHost
        // closes after pending writes.
        if (::shutdown(int(m_socket->socketDescriptor()), SHUT_WR) == 0) {
            m_idle.start(kLinger);
            return;
        }
#endif
        m_socket->disconnectFromHost();
    }

    QTcpSocket *m_socket;
    QPointer<PairingSession> m_session;
    QTimer m_idle;
    QByteArray m_buffer, m_method;
    qint64 m_length = 0;
    Stage m_stage = Stage::head;
    bool m_reserved = false;
    bool m_dropped = false;
    bool m_shut = false;
};

PairingSession::PairingSession(QString pin, std::chrono::milliseconds lifetime)
    : m_pin(std::move(pin)), m_deadline(lifetime) {
    m_expiry = new QTimer(this);
    m_expiry->setSingleShot(true);
    m_expiry->setInterval(lifetime);
    // On expiry the session is marked expired before close(), which emits closed.
    connect(m_expiry, &QTimer::timeout, this, [this] {
        m_expired = true;
        close();
    });
}

PairingSession::~PairingSession() {
    // Signals are blocked so that closed() is not emitted from a session being destroyed.
    const QSignalBlocker quiet(this);
    close();
}

void PairingSession::listen(const QString &host) {
    const QHostAddress address(host);
    if (address.isNull()) throw AppError(u"Not an address to listen on: " + host);
    m_server = new QTcpServer(this);
    // Port 0 lets the system pick a free port, which is read back after listening.
    if (!m_server->listen(address, 0))
        throw AppError(u"The pairing page could not start: " + m_server->errorString());
    m_port = m_server->serverPort();
    m_address = u"http://" + address.toString() + u':' + QString::number(m_port);
    connect(m_server, &QTcpServer::newConnection, this, &PairingSession::accept);
    m_expiry->start();
    qCInfo(lcNet) << "pairing page open on port" << m_port;
}

void PairingSession::accept() {
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        // Connections past the eighth, or arriving after close, are aborted at once; the loop
        // still takes them off the queue.
        if (m_closed || m_connections.size() >= PairingLimits::maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connections.insert(new PairingConnection(socket, this));
    }
}

void PairingSession::forget(PairingConnection *connection) { m_connections.remove(connection); }

bool PairingSession::reserveTry() {
    // Example: 3 wrong PINs and 2 pending tries make 5, so another overlapping form is refused
    // with the lock page.
    if (m_wrongPins + m_pendingTries >= kPairingMaxTries) return false;
    ++m_pendingTries;
    return true;
}

void PairingSession::releaseTry() { --m_pendingTries; }

void PairingSession::deliver(const Source &source) {
    QMetaObject::invokeMethod(
        this,
        [this, source] {
            // m_closed is tested when the queued call runs, so a source accepted just before
            // close() is not emitted.
            if (!m_closed) Q_EMIT sources(source);
        },
        Qt::QueuedConnection);
}

void PairingSession::close() {
    if (m_closed) return;
    m_closed = true;
    m_expiry->stop();
    if (m_server) m_server->close();
    // The set is copied because drop removes each connection from m_connections through forget.
    const QSet<PairingConnection *> open = m_connections;
    for (PairingConnection *c : open) c->drop();
    m_connections.clear();
    qCInfo(lcNet) << "pairing page closed" << (m_expired ? "(time ran out)" : "");
    Q_EMIT closed();
}

QCoro::Task<std::shared_ptr<PairingSession>> startPairing(std::optional<QString> host,
                                                          std::chrono::milliseconds lifetime) {
    const std::optional<QString> chosen = host ? host : localPairingAddress();
    if (!chosen) co_return std::shared_ptr<PairingSession>();
    std::shared_ptr<PairingSession> session(new PairingSession(newPairingPin(), lifetime),
                                            [](PairingSession *s) {
                                                s->close();
                                                s->deleteLater();
                                            });
    // When listen throws, the session is released through the deleter, which closes it, and the
    // error reaches the caller.
    session->listen(*chosen);
    co_return session;
}

} // namespace kv
