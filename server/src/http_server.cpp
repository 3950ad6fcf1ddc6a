#include "http_server.h"

#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcHttp, "kv.sync.http", QtInfoMsg)

namespace kvsync {

namespace {

constexpr qint64 kSocketReadBuffer = 64 * 1024;
constexpr qint64 kMaxUnreadAnswers = 256 * 1024; // answers the client has not read yet
constexpr int kMaxHeaders = 100;
constexpr int kCloseTimeoutMs = 10000;

QHostAddress plainAddress(const QHostAddress &a) {
    bool isV4 = false;
    const quint32 v4 = a.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : QHostAddress(a.toString());
}

bool isToken(QByteArrayView s) {
    if (s.isEmpty()) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok) return false;
    }
    return true;
}

} // namespace

QByteArray HttpRequest::header(const QByteArray &lowerName) const {
    for (const auto &[name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

QByteArray statusText(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

// An answer as it goes on the wire; `close` ends the connection after it, `http10` keeps an
// HTTP/1.0 client's connection open explicitly.
QByteArray serialize(const HttpResponse &r, bool close, bool http10) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + statusText(r.status) + "\r\n";
    if (r.status != 204) {
        out += "Content-Type: application/json; charset=utf-8\r\n";
        out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    }
    out += "Cache-Control: no-store\r\n";
    for (const auto &[name, value] : r.headers) out += name + ": " + value + "\r\n";
    if (close) out += "Connection: close\r\n";
    else if (http10) out += "Connection: keep-alive\r\n";
    out += "\r\n";
    if (r.status != 204) out += r.body;
    return out;
}

HttpResponse errorResponse(int status, const QString &text) {
    return {status, QJsonDocument(QJsonObject{{QStringLiteral("error"), text}}).toJson(QJsonDocument::Compact), {}};
}

// One client connection: reads requests one at a time, hands each to the handler and writes its
// answer before reading the next.
class HttpConnection : public QObject {
public:
    HttpConnection(HttpServer *server, QTcpSocket *socket, const QHostAddress &peer)
        : QObject(server), m_server(server), m_socket(socket), m_peer(peer) {
        m_socket->setParent(this);
        m_socket->setReadBufferSize(kSocketReadBuffer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &HttpConnection::timedOut);
        connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::pump);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::written);
        connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::gone);
        connect(&m_watcher, &QFutureWatcher<HttpResponse>::finished, this, &HttpConnection::answered);
        m_trustedPeer = m_server->isTrustedProxy(peer);
        pump();
    }
    ~HttpConnection() override { m_server->released(m_peer); }

private:
    enum class State { Head, Body, ChunkSize, ChunkData, Trailers, Working, Closing };
    enum class Timer { None, Idle, Request, Close };

    const HttpLimits &limits() const { return m_server->m_limits; }

    void pump() {
        while (m_state != State::Working && m_state != State::Closing) {
            if (m_state == State::Head && m_socket->bytesToWrite() > kMaxUnreadAnswers)
                return; // the client does not read its answers: wait for it (written() resumes)
            if (m_socket->bytesAvailable() > 0) m_buf += m_socket->readAll();
            if (!step()) return;
        }
    }

    // One parsing step; false when more bytes are needed or the connection is done.
    bool step() {
        switch (m_state) {
        case State::Head: {
            while (m_buf.startsWith("\r\n")) m_buf.remove(0, 2);
            if (m_buf.isEmpty()) {
                armTimer(Timer::Idle);
                return false;
            }
            if (m_timerKind != Timer::Request) armTimer(Timer::Request);
            const qsizetype end = m_buf.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buf.size() > limits().maxHead)
                    fail(431, QStringLiteral("The request's headers are too large."));
                return false;
            }
            if (end + 4 > limits().maxHead)
                return fail(431, QStringLiteral("The request's headers are too large.")), false;
            const QByteArray head = m_buf.left(end);
            m_buf.remove(0, end + 4);
            return parseHead(head);
        }
        case State::Body:
            if (m_buf.size() < m_need) return false;
            m_req.body = m_buf.left(m_need);
            m_buf.remove(0, m_need);
            dispatch();
            return false;
        case State::ChunkSize: {
            const qsizetype end = m_buf.indexOf("\r\n");
            if (end < 0) {
                if (m_buf.size() > 1024) fail(400, QStringLiteral("The request's body is not well formed."));
                return false;
            }
            QByteArray line = m_buf.left(end);
            m_buf.remove(0, end + 2);
            if (const qsizetype semi = line.indexOf(';'); semi >= 0) line.truncate(semi);
            line = line.trimmed();
            bool ok = false;
            const qint64 size = line.size() <= 15 ? line.toLongLong(&ok, 16) : -1;
            if (!ok || size < 0 || line.startsWith('-') || line.startsWith('+'))
                return fail(400, QStringLiteral("The request's body is not well formed.")), false;
            if (size == 0) {
                m_state = State::Trailers;
                return true;
            }
            if (m_req.body.size() + size > limits().maxBody) return tooLarge(), false;
            m_need = size;
            m_state = State::ChunkData;
            return true;
        }
        case State::ChunkData:
            if (m_buf.size() < m_need + 2) return false;
            if (m_buf.mid(m_need, 2) != "\r\n")
                return fail(400, QStringLiteral("The request's body is not well formed.")), false;
            m_req.body += m_buf.left(m_need);
            m_buf.remove(0, m_need + 2);
            m_state = State::ChunkSize;
            return true;
        case State::Trailers: {
            const qsizetype end = m_buf.indexOf("\r\n");
            if (end < 0) {
                if (m_buf.size() > limits().maxHead)
                    fail(431, QStringLiteral("The request's headers are too large."));
                return false;
            }
            m_buf.remove(0, end + 2);
            if (end == 0) {
                dispatch();
                return false;
            }
            m_trailerBytes += end;
            if (m_trailerBytes > limits().maxHead)
                return fail(431, QStringLiteral("The request's headers are too large.")), false;
            return true;
        }
        case State::Working:
        case State::Closing: return false;
        }
        return false;
    }

    bool parseHead(const QByteArray &head) {
        const QList<QByteArray> lines = head.split('\n');
        QList<QByteArray> parts = lines.constFirst().chopped(lines.constFirst().endsWith('\r') ? 1 : 0).split(' ');
        if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/'))
            return fail(400, QStringLiteral("The request is not well formed.")), false;
        if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")
            return fail(505, QStringLiteral("Only HTTP/1.1 and HTTP/1.0 are spoken here.")), false;
        m_req = {};
        m_req.method = parts[0];
        const qsizetype query = parts[1].indexOf('?');
        m_req.path = query >= 0 ? parts[1].left(query) : parts[1];
        const bool http10 = parts[2] == "HTTP/1.0";
        if (lines.size() - 1 > kMaxHeaders)
            return fail(431, QStringLiteral("The request has too many headers.")), false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (line.endsWith('\r')) line.chop(1);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
                return fail(400, QStringLiteral("The request's headers are not well formed.")), false;
            m_req.headers.append({line.left(colon).toLower(), line.mid(colon + 1).trimmed()});
        }

        const QByteArray connection = m_req.header("connection").toLower();
        m_closeAfter = http10 ? !connection.contains("keep-alive") : connection.contains("close");
        m_http10 = http10;

        // Body framing. Both a length and chunked coding, or differing lengths, could be read one way
        // here and another way by a proxy in front: refused.
        QList<QByteArray> lengths;
        QByteArray coding;
        for (const auto &[name, value] : std::as_const(m_req.headers)) {
            if (name == "content-length") lengths << value;
            else if (name == "transfer-encoding") coding += (coding.isEmpty() ? "" : ",") + value.toLower();
        }
        m_req.client = m_peer;
        if (m_trustedPeer) {
            const QByteArray forwarded = m_req.header("x-forwarded-for");
            if (!forwarded.isEmpty()) {
                QHostAddress client;
                if (client.setAddress(QString::fromLatin1(forwarded.split(',').constLast().trimmed())))
                    m_req.client = plainAddress(client);
            }
        }
        if (!coding.isEmpty()) {
            if (!lengths.isEmpty() || http10)
                return fail(400, QStringLiteral("The request's body is not well formed.")), false;
            if (coding != "chunked")
                return fail(501, QStringLiteral("Only chunked transfer coding is understood.")), false;
            m_trailerBytes = 0;
            m_state = State::ChunkSize;
            maybeContinue();
            return true;
        }
        if (!lengths.isEmpty()) {
            for (const QByteArray &l : std::as_const(lengths))
                if (l != lengths.constFirst())
                    return fail(400, QStringLiteral("The request's body is not well formed.")), false;
            bool ok = false;
            const QByteArray &l = lengths.constFirst();
            const qint64 length = (l.size() <= 18 && !l.isEmpty() && std::all_of(l.begin(), l.end(), [](char c) {
                                      return c >= '0' && c <= '9';
                                  }))
                                      ? l.toLongLong(&ok)
                                      : -1;
            if (!ok || length < 0) return fail(400, QStringLiteral("The request's body is not well formed.")), false;
            if (length > limits().maxBody) return tooLarge(), false;
            if (length > 0) {
                m_need = length;
                m_state = State::Body;
                maybeContinue();
                return true;
            }
        }
        dispatch();
        return false;
    }

    void maybeContinue() {
        if (!m_http10 && m_buf.isEmpty() && m_req.header("expect").toLower() == "100-continue")
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    }

    void tooLarge() {
        fail(413, QStringLiteral("The request is too large (at most %1 bytes).").arg(limits().maxBody));
    }

    void dispatch() {
        m_state = State::Working;
        armTimer(Timer::None);
        m_method = m_req.method;
        m_path = m_req.path;
        m_client = m_req.client;
        m_watcher.setFuture(m_server->m_handler(std::move(m_req)));
        m_req = {};
    }

    void answered() {
        if (m_state != State::Working) return;
        HttpResponse r;
        try {
            if (m_watcher.future().resultCount() < 1) throw std::runtime_error("no answer");
            r = m_watcher.result();
        } catch (...) {
            qCWarning(lcHttp) << "a request failed unexpectedly";
            r = errorResponse(500, QStringLiteral("The server could not complete the request."));
        }
        qCDebug(lcHttp).noquote() << m_client.toString() << m_method << m_path << r.status;
        send(r, m_closeAfter);
        if (m_state == State::Head) pump();
    }

    void send(const HttpResponse &r, bool close) {
        m_socket->write(serialize(r, close, m_http10));
        if (close) {
            m_state = State::Closing;
            armTimer(Timer::Close);
            m_socket->disconnectFromHost();
        } else {
            m_state = State::Head;
        }
    }

    // Answers with an error and closes: the rest of the stream cannot be read reliably.
    void fail(int status, const QString &text) {
        qCDebug(lcHttp).noquote() << m_peer.toString() << "refused:" << status << text;
        send(errorResponse(status, text), true);
    }

    void close() {
        m_state = State::Closing;
        armTimer(Timer::Close);
        m_socket->disconnectFromHost();
    }

    void armTimer(Timer kind) {
        m_timerKind = kind;
        switch (kind) {
        case Timer::None: m_timer.stop(); break;
        case Timer::Idle: m_timer.start(limits().idleTimeoutMs); break;
        case Timer::Request: m_timer.start(limits().requestTimeoutMs); break;
        case Timer::Close: m_timer.start(kCloseTimeoutMs); break;
        }
    }

    void timedOut() {
        switch (m_timerKind) {
        case Timer::Idle: close(); break;
        case Timer::Request: fail(408, QStringLiteral("The request took too long to arrive.")); break;
        case Timer::Close: m_socket->abort(); break;
        case Timer::None: break;
        }
    }

    void written() {
        if (m_state == State::Head && m_socket->bytesToWrite() <= kMaxUnreadAnswers) pump();
    }

    void gone() {
        m_state = State::Closing;
        m_timer.stop();
        deleteLater(); // a running request's answer is dropped with the watcher
    }

    HttpServer *m_server;
    QTcpSocket *m_socket;
    QHostAddress m_peer;
    bool m_trustedPeer = false;
    QTimer m_timer;
    Timer m_timerKind = Timer::None;
    State m_state = State::Head;
    QByteArray m_buf;
    qint64 m_need = 0;
    qint64 m_trailerBytes = 0;
    HttpRequest m_req;
    QByteArray m_method;
    QByteArray m_path;
    QHostAddress m_client;
    bool m_closeAfter = false;
    bool m_http10 = false;
    QFutureWatcher<HttpResponse> m_watcher;
};

HttpServer::HttpServer(HttpLimits limits, HttpHandler handler, QObject *parent)
    : QObject(parent), m_limits(std::move(limits)), m_handler(std::move(handler)) {}

HttpServer::~HttpServer() {
    // Connections first: they report their end to the bookkeeping below, which must still exist.
    const QObjectList children = this->children();
    qDeleteAll(children);
}

bool HttpServer::listen(const QHostAddress &address, quint16 port, const std::optional<QSslConfiguration> &tls,
                        QString &error) {
    if (tls) {
        auto *ssl = new QSslServer(this);
        ssl->setSslConfiguration(*tls);
        ssl->setHandshakeTimeout(10000);
        connect(ssl, &QSslServer::errorOccurred, this, [](QSslSocket *socket, QAbstractSocket::SocketError) {
            qCDebug(lcHttp).noquote() << "TLS connection failed:" << socket->errorString();
        });
        m_server = ssl;
    } else {
        m_server = new QTcpServer(this);
    }
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpServer::accept);
    if (!m_server->listen(address, port)) {
        error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 HttpServer::port() const { return m_server ? m_server->serverPort() : 0; }

void HttpServer::stop() {
    if (m_server) m_server->close();
}

bool HttpServer::isTrustedProxy(const QHostAddress &a) const {
    return std::any_of(m_limits.trustedProxies.begin(), m_limits.trustedProxies.end(),
                       [&](const QPair<QHostAddress, int> &subnet) { return a.isInSubnet(subnet); });
}

void HttpServer::accept() {
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        const QHostAddress peer = plainAddress(socket->peerAddress());
        int &count = m_perAddress[peer];
        const bool full = m_connections >= m_limits.maxConnections ||
                          (count >= m_limits.maxConnectionsPerAddress && !isTrustedProxy(peer));
        if (full) {
            if (count == 0) m_perAddress.remove(peer);
            socket->write(serialize(errorResponse(503, QStringLiteral("Too many connections.")), true, false));
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(kCloseTimeoutMs, socket, &QTcpSocket::abort);
            socket->disconnectFromHost();
            qCWarning(lcHttp).noquote() << "refused a connection from" << peer.toString() << "(too many)";
            continue;
        }
        ++count;
        ++m_connections;
        new HttpConnection(this, socket, peer);
    }
}

void HttpServer::released(const QHostAddress &peer) {
    --m_connections;
    auto it = m_perAddress.find(peer);
    if (it != m_perAddress.end() && --it.value() <= 0) m_perAddress.erase(it);
}

} // namespace kvsync
