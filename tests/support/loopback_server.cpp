/*
 * Serves scripted HTTP/1.1 answers on loopback sockets for tests. A Listener per address hands
 * each accepted descriptor to LoopbackServer::accept, which wraps it in a plain or TLS socket and
 * a Connection. The Connection parses requests from its buffer one at a time, records each through
 * requestStarted, and asks answer() for a Reply by exact route, then longest prefix, then
 * fallback. It then writes the head and body as the Reply's flags shape them. requestEnded
 * balances each requestStarted, so m_inFlight counts answers not yet finished. BlackholePort and
 * closedPort use raw POSIX sockets to make ports whose connects hang or are refused.
 */
#include "support/loopback_server.h"
#include "support/gzip.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kv::test {

using std::chrono::milliseconds;

namespace {

// Reason phrase for the status line; codes not listed get "Status", so a test may use any number
// and still send a well-formed line.
QByteArray reasonOf(int status) {
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}


// Names compare without regard to case, so a reply's own "content-length" stops sendHead from
// adding a second one.
bool hasHeaderIn(const kv::RawHeaders &h, QByteArrayView name) {
    return std::any_of(h.begin(), h.end(), [&](const auto &e) { return QByteArrayView(e.first).compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace

// ---- RecordedRequest -------------------------------------------------------------------------

QByteArray RecordedRequest::header(QByteArrayView name) const {
    // The first match wins when a name repeats; an absent header gives an empty array, which
    // handleNext reads as a Content-Length of 0.
    for (const auto &[n, v] : headers)
        if (QByteArrayView(n).compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

bool RecordedRequest::hasHeader(QByteArrayView name) const { return hasHeaderIn(headers, name); }

// ---- Reply -----------------------------------------------------------------------------------

Reply Reply::text(QByteArray body, QByteArray contentType, int status) {
    // No Content-Length is set here; sendHead adds it from the body size unless the reply is
    // chunked or close-delimited.
    Reply r;
    r.statusCode = status;
    r.body = std::move(body);
    r.headers.append({QByteArray("Content-Type"), std::move(contentType)});
    return r;
}

Reply Reply::json(QByteArray body, int status) { return text(std::move(body), "application/json", status); }

Reply Reply::bytes(QByteArray body, QByteArray contentType) { return text(std::move(body), std::move(contentType)); }

Reply Reply::status(int code, QByteArray body) {
    Reply r;
    r.statusCode = code;
    r.body = std::move(body);
    return r;
}

// The body stays empty, so sendHead sends Content-Length: 0 alongside Location.
Reply Reply::redirect(int code, QByteArray location) {
    Reply r;
    r.statusCode = code;
    r.headers.append({QByteArray("Location"), std::move(location)});
    return r;
}

Reply Reply::silent() {
    Reply r;
    // respond() returns at once for this reply, so the connection stays busy and reads no further
    // request until it closes.
    r.never = true;
    return r;
}

Reply Reply::dropped() {
    Reply r;
    // respond() aborts the socket before any byte of an answer is written.
    r.drop = true;
    return r;
}

Reply &Reply::withHeader(QByteArray name, QByteArray value) {
    headers.append({std::move(name), std::move(value)});
    return *this;
}

Reply &Reply::delayHead(milliseconds ms) {
    headDelay = ms;
    return *this;
}

// n counts body bytes only; the head is written in full before sendBody runs.
Reply &Reply::stallAfterBytes(qint64 n) {
    stallAfter = n;
    return *this;
}

Reply &Reply::dropAfterBytes(qint64 n) {
    dropAfter = n;
    return *this;
}

// A piece size of 0 or less sends everything up to the limit in one write.
Reply &Reply::trickle(qint64 bytesPerPiece, milliseconds pause) {
    trickleBytes = bytesPerPiece;
    trickleDelay = pause;
    return *this;
}

Reply &Reply::asChunked() {
    chunked = true;
    return *this;
}

Reply &Reply::closeDelimited() {
    closeDelim = true;
    return *this;
}

// Compresses the body as set at this call; sendHead's Content-Length then counts the compressed
// bytes.
Reply &Reply::gzipped() {
    body = test::gzip(body);
    headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
    return *this;
}

// ---- listener and connections ----------------------------------------------------------------

class LoopbackServer::Listener final : public QTcpServer {
public:
    Listener(LoopbackServer *server, QHostAddress address) : m_server(server), m_address(std::move(address)) {}
    const QHostAddress &address() const { return m_address; }

protected:
    // Taking the raw descriptor before QTcpServer wraps it lets accept() build a QSslSocket when
    // TLS is on.
    void incomingConnection(qintptr fd) override { m_server->accept(fd, m_address); }

private:
    LoopbackServer *m_server;
    QHostAddress m_address;
};

class LoopbackServer::Connection final : public QObject {
public:
    // The connection becomes the socket's parent and the server's child, so deleting a connection
    // frees its socket and a destroyed server takes its connections with it.
    Connection(LoopbackServer *server, QTcpSocket *socket, int number, bool tls)
        : QObject(server), m_server(server), m_socket(socket), m_number(number), m_tls(tls) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &Connection::onClosed);
        // A peer's ordinary close is left to the disconnected signal; any other socket error, and
        // any TLS handshake error, ends the connection at once.
        connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            if (e != QAbstractSocket::RemoteHostClosedError) onClosed();
        });
        if (auto *ssl = qobject_cast<QSslSocket *>(socket))
            connect(ssl, &QSslSocket::sslErrors, this, [this] { onClosed(); });
    }

    // onClosed is guarded by m_gone, so a disconnected signal raised by the abort does not settle
    // the request twice.
    void close() {
        m_socket->abort();
        onClosed();
    }

private:
    void onReadyRead() {
        m_buffer += m_socket->readAll();
        handleNext();
    }

    // Handles pipelined requests one after another: the loop stops while an answer is in progress
    // and resumes from finish(). A request is taken only when its head and its whole body are in
    // the buffer.
    void handleNext() {
        while (!m_busy && !m_closed) {
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                // A head that grows past 64 KiB without its blank line closes the connection
                // instead of buffering without end.
                if (m_buffer.size() > 64 * 1024) close();
                return;
            }
            RecordedRequest r;
            // Splitting on '\n' leaves the '\r' of each line, which trimmed() removes; the first
            // line is split on spaces into method and target.
            const QList<QByteArray> lines = m_buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0);
            r.target = first.value(1);
            qint64 length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0) continue;
                r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            }
            // E.g. with the blank line found at offset 100 and Content-Length: 5, the request
            // needs 109 buffered bytes, and bytes 104 to 108 are its body.
            length = r.header("Content-Length").toLongLong();
            if (m_buffer.size() < end + 4 + length) return;
            r.body = m_buffer.mid(end + 4, length);
            m_buffer.remove(0, end + 4 + length);
            // Prefixing a scheme and host lets QUrl split the target into path and query; the path
            // is decoded, the query kept encoded for QUrlQuery to decode per item.
            const QUrl target = QUrl::fromEncoded("http://x" + r.target);
            r.path = target.path(QUrl::FullyDecoded);
            r.query = QUrlQuery(target.query(QUrl::FullyEncoded));
            r.peer = m_socket->peerAddress();
            r.local = m_socket->localAddress();
            r.connection = m_number;
            r.tls = m_tls;
            // Any Connection value other than "close" keeps the connection open after the answer.
            m_keepAlive = r.header("Connection").compare("close", Qt::CaseInsensitive) != 0;
            m_head = r.method == "HEAD";
            m_busy = true;
            // Recording comes before the handler runs, so a handler that reads the server's
            // request list already sees this request.
            m_server->requestStarted(r);
            respond(m_server->answer(r));
        }
    }

    // Stored because sendHead and sendBody may run later from timers and read the reply from the
    // member.
    void respond(Reply reply) {
        m_reply = std::move(reply);
        if (m_reply.drop) {
            close();
            return;
        }
        if (m_reply.never) return; // stays busy until the connection closes
        if (m_reply.headDelay.count() > 0)
            QTimer::singleShot(m_reply.headDelay, this, [this] { sendHead(); });
        else
            sendHead();
    }

    void sendHead() {
        if (m_closed) return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_reply.statusCode) + ' ' + reasonOf(m_reply.statusCode) + "\r\n";
        for (const auto &[n, v] : m_reply.headers) head += n + ": " + v + "\r\n";
        const bool noBody = m_head || m_reply.statusCode == 204 || m_reply.statusCode == 304;
        // Chunked encoding wins over a length, except for HEAD, 204 and 304, which fall through to
        // the length branch; a close-delimited reply, or one with its own Content-Length, gets
        // none added.
        if (m_reply.chunked && !noBody)
            head += "Transfer-Encoding: chunked\r\n";
        else if (!m_reply.closeDelim && !hasHeaderIn(m_reply.headers, "Content-Length"))
            head += "Content-Length: " + QByteArray::number(m_reply.body.size()) + "\r\n";
        // A close-delimited body has no other end marker, so the head must announce the close.
        if (m_reply.closeDelim || !m_keepAlive) head += "Connection: close\r\n";
        head += "\r\n";
        m_socket->write(head);
        m_sent = 0;
        if (noBody) {
            finish();
            return;
        }
        sendBody();
    }

    // Each call writes at most one piece, then reschedules itself while bytes below the limit
    // remain. E.g. a 10-byte body with trickle(4, 50ms) goes out as 4, 4 and 2 bytes with two 50
    // ms pauses.
    void sendBody() {
        if (m_closed) return;
        const qint64 total = m_reply.body.size();
        qint64 limit = total;
        // With both set, the smaller count bounds what is sent; stallAfter 100 with dropAfter 40
        // sends 40 bytes and closes.
        if (m_reply.stallAfter >= 0) limit = std::min(limit, m_reply.stallAfter);
        if (m_reply.dropAfter >= 0) limit = std::min(limit, m_reply.dropAfter);
        qint64 piece = limit - m_sent;
        if (m_reply.trickleBytes > 0) piece = std::min(piece, m_reply.trickleBytes);
        if (piece > 0) {
            const QByteArray data = m_reply.body.mid(m_sent, piece);
            if (m_reply.chunked)
                m_socket->write(QByteArray::number(piece, 16) + "\r\n" + data + "\r\n");
            else
                m_socket->write(data);
            m_sent += piece;
        }
        if (m_sent < limit) {
            QTimer::singleShot(m_reply.trickleDelay, this, [this] { sendBody(); });
            return;
        }
        // A drop or stall before the end skips finish(), so the request counts as in flight until
        // the connection closes.
        if (m_reply.dropAfter >= 0 && m_sent < total) {
            m_socket->disconnectFromHost(); // after the bytes above are out
            return;
        }
        if (m_reply.stallAfter >= 0 && m_sent < total) return; // holds the connection
        // The zero-size chunk ends a chunked body.
        if (m_reply.chunked) m_socket->write("0\r\n\r\n");
        finish();
    }

    // Ends the current answer: the in-flight count drops, then the connection either closes or
    // goes back for the next buffered request.
    void finish() {
        m_busy = false;
        m_server->requestEnded();
        // Setting m_closed stops handleNext and pending timers from starting anything while
        // disconnectFromHost flushes the answer.
        if (m_reply.closeDelim || !m_keepAlive) {
            m_closed = true;
            m_socket->disconnectFromHost();
            return;
        }
        handleNext();
    }

    // Reached from disconnected, socket errors, sslErrors and close(); m_gone makes repeat calls
    // no-ops, so requestEnded runs once per busy request and deleteLater once.
    void onClosed() {
        if (m_gone) return;
        m_gone = true;
        m_closed = true;
        if (m_busy) {
            m_busy = false;
            m_server->requestEnded();
        }
        deleteLater();
    }

    LoopbackServer *m_server;
    QTcpSocket *m_socket;
    int m_number;
    bool m_tls;
    // Bytes read but not yet consumed by a complete request.
    QByteArray m_buffer;
    // True from reading a request until its answer finishes or the connection closes; while true
    // no further request is parsed.
    bool m_busy = false;
    bool m_closed = false;
    bool m_gone = false;
    bool m_keepAlive = true;
    bool m_head = false;
    Reply m_reply;
    qint64 m_sent = 0;
};

// ---- LoopbackServer ---------------------------------------------------------------------------

LoopbackServer::LoopbackServer(Family family, QObject *parent) : QObject(parent), m_family(family) {
    QList<QHostAddress> addresses;
    if (family != Family::V6) addresses << QHostAddress(QHostAddress::LocalHost);
    if (family != Family::V4) addresses << QHostAddress(QHostAddress::LocalHostIPv6);
    m_defaultHost = family == Family::V6 ? QStringLiteral("[::1]") : QStringLiteral("127.0.0.1");
    listenOn(addresses, 0);
}

LoopbackServer::LoopbackServer(const QHostAddress &address, quint16 port, QObject *parent)
    : QObject(parent), m_family(address.protocol() == QAbstractSocket::IPv6Protocol ? Family::V6 : Family::V4) {
    // An IPv6 literal needs brackets in the authority part of a URL.
    m_defaultHost = m_family == Family::V6 ? u'[' + address.toString() + u']' : address.toString();
    listenOn({address}, port);
}

// The first address gets a port (a free one when wanted is 0) and every later address must bind
// the same number; if any bind fails the whole set is dropped and retried, up to 50 times. With a
// fixed port one failure ends the tries, and the process aborts.
void LoopbackServer::listenOn(const QList<QHostAddress> &addresses, quint16 wanted) {
    // Set here so both constructors answer 404 before any route exists.
    m_fallback = [](const RecordedRequest &) { return Reply::status(404, "not found"); };
    for (int attempt = 0; attempt < 50 && m_listeners.isEmpty(); ++attempt) {
        quint16 port = wanted;
        bool ok = true;
        QList<Listener *> made;
        for (const QHostAddress &a : addresses) {
            auto *l = new Listener(this, a);
            made << l;
            if (!l->listen(a, port)) {
                ok = false;
                break;
            }
            // After the first bind, port holds the number actually bound, so the remaining
            // addresses listen on that same number.
            port = l->serverPort();
        }
        if (ok) {
            m_listeners = made;
            m_port = port;
        } else {
            qDeleteAll(made);
            if (wanted != 0) break;
        }
    }
    if (m_listeners.isEmpty()) qFatal("LoopbackServer: cannot listen on the port asked for");
}

// Connections are closed first so each busy answer is settled through requestEnded before the
// listeners go.
LoopbackServer::~LoopbackServer() {
    closeAllConnections();
    for (Listener *l : std::as_const(m_listeners)) l->close();
    qDeleteAll(m_listeners); // they have no parent
    m_listeners.clear();
}

void LoopbackServer::enableTls(const TestCertificate &cert) { m_cert = cert; }

QString LoopbackServer::base(const QString &host) const {
    QString h = host;
    if (h.isEmpty()) h = m_defaultHost;
    return (tls() ? QStringLiteral("https://") : QStringLiteral("http://")) + h + u':' + QString::number(m_port);
}

QUrl LoopbackServer::url(const QString &pathAndQuery, const QString &host) const {
    return QUrl(base(host) + pathAndQuery);
}

// QHash::insert replaces an existing handler for the same path.
void LoopbackServer::route(const QString &path, Handler handler) { m_routes.insert(path, std::move(handler)); }

void LoopbackServer::route(const QString &path, Reply reply) {
    // The reply is captured by value, so every request gets its own copy of the same scripted
    // answer.
    route(path, [reply](const RecordedRequest &) { return reply; });
}

void LoopbackServer::routePrefix(const QString &prefix, Handler handler) {
    m_prefixes.append({prefix, std::move(handler)});
    // Longer prefixes come first so answer() picks the most specific, e.g. "/a/b" before "/a"; the
    // stable sort keeps insertion order among prefixes of equal length.
    std::stable_sort(m_prefixes.begin(), m_prefixes.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
}

void LoopbackServer::setFallback(Handler handler) { m_fallback = std::move(handler); }

int LoopbackServer::requestCount(const QString &path) const {
    return int(std::count_if(m_requests.begin(), m_requests.end(), [&](const RecordedRequest &r) { return r.path == path; }));
}

// A QPointer turns null once its connection deletes itself, so only live connections count even
// while m_open still holds nulls.
int LoopbackServer::openConnections() const {
    return int(std::count_if(m_open.begin(), m_open.end(), [](const QPointer<Connection> &c) { return !c.isNull(); }));
}

void LoopbackServer::closeAllConnections() {
    const auto open = m_open;
    for (const QPointer<Connection> &c : open)
        if (c) c->close();
    m_open.clear();
}

// A descriptor the new socket cannot take is dropped without a Connection, and the connection
// count is not raised.
void LoopbackServer::accept(qintptr fd, const QHostAddress &) {
    QTcpSocket *socket = nullptr;
    if (m_cert) {
        auto *ssl = new QSslSocket;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        QFile key(m_cert->keyFile);
        key.open(QIODevice::ReadOnly);
        // QSslKey reads the file as an EC private key in its default PEM encoding.
        conf.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        conf.setLocalCertificate(QSslCertificate::fromPath(m_cert->certFile).value(0));
        // VerifyNone means the server does not ask the client for a certificate.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(conf);
        if (!ssl->setSocketDescriptor(fd)) {
            delete ssl;
            return;
        }
        // The handshake runs asynchronously; readyRead fires only for decrypted data once it
        // completes.
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket;
        if (!socket->setSocketDescriptor(fd)) {
            delete socket;
            return;
        }
    }
    // Prunes entries whose connections have deleted themselves, so m_open does not grow with every
    // connection a test opens.
    m_open.removeIf([](const QPointer<Connection> &c) { return c.isNull(); });
    // Connection numbers start at 1 and are not reused during the server's life.
    m_open.append(new Connection(this, socket, ++m_connections, m_cert.has_value()));
}

// The query plays no part in the choice: with route("/a") and routePrefix("/"), "/a?x=1" goes to
// the exact route and "/b" to the prefix.
Reply LoopbackServer::answer(const RecordedRequest &r) {
    if (auto it = m_routes.constFind(r.path); it != m_routes.constEnd()) return (*it)(r);
    for (const auto &[prefix, handler] : std::as_const(m_prefixes))
        if (r.path.startsWith(prefix)) return handler(r);
    return m_fallback(r);
}

void LoopbackServer::requestStarted(const RecordedRequest &r) {
    m_requests.append(r);
    ++m_inFlight;
    // Each connection has at most one busy request, so a peak of 3 means three connections were
    // being answered at once.
    m_maxInFlight = std::max(m_maxInFlight, m_inFlight);
}

void LoopbackServer::requestEnded() { --m_inFlight; }

// ---- ports that misbehave ----------------------------------------------------------------------

BlackholePort::BlackholePort() : BlackholePort(QHostAddress(QHostAddress::LocalHost), 0) {}

BlackholePort::BlackholePort(const QHostAddress &address, quint16 port) {
    // Loopback only: a test never sends anything to a real network address.
    if (!address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
        qFatal("BlackholePort: %s is not an IPv4 loopback address", qPrintable(address.toString()));
    // Raw POSIX sockets rather than QTcpServer, because this socket must never accept; the
    // kernel's backlog alone decides what connects do.
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address.toIPv4Address());
    // Port 0 lets bind pick a free port; getsockname below reads back which one.
    a.sin_port = htons(port);
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
        qFatal("BlackholePort: cannot bind %s:%u", qPrintable(address.toString()), unsigned(port));
    ::listen(m_listen, 0);
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
    // Fill the accept queue: these connects complete (or hang), and every later one hangs.
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, so connect returns at once instead of waiting for a queue slot.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
        // The fillers stay open until the destructor, so the queue stays full for the object's
        // life.
        m_fillers << fd;
    }
}

BlackholePort::~BlackholePort() {
    for (int fd : std::as_const(m_fillers)) ::close(fd);
    ::close(m_listen);
}

// Binding to port 0 makes the system choose a port; getsockname reads it back before the socket is
// closed, so it is a number nothing held at that moment.
quint16 closedPort() {
    // Bind a port, then let it go: nothing listens there afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

} // namespace kv::test
