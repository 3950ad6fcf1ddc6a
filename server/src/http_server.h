#pragma once
// A small HTTP/1.1 server over QTcpServer or QSslServer: persistent connections, pipelined
// requests answered in order, Content-Length and chunked bodies, "Expect: 100-continue", and
// strict limits (head size, body size, time to send a request, idle time, connections per address).
// Each complete request goes to the handler, which answers through a QFuture (work runs on other
// threads; the answer is written back on this object's thread).
#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <functional>
#include <optional>
#include <utility>

class QTcpServer;

namespace kvsync {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QByteArray path;     // the target without its query, still percent-encoded
    HeaderList headers;  // names in lower case
    QByteArray body;
    QHostAddress client; // the peer, or the client that a trusted proxy names
    QByteArray header(const QByteArray &lowerName) const;
};

struct HttpResponse {
    int status = 200;
    QByteArray body; // JSON; nothing for 204
    HeaderList headers;
};

struct HttpLimits {
    qint64 maxBody = 4 * 1024 * 1024;
    int maxHead = 16 * 1024;            // request line and headers
    int maxConnectionsPerAddress = 128; // trusted proxies are not limited
    int maxConnections = 4096;
    int requestTimeoutMs = 30000;       // from a request's first byte to its last
    int idleTimeoutMs = 60000;          // a kept-alive connection with no request
    QList<QPair<QHostAddress, int>> trustedProxies; // addresses or subnets
};

using HttpHandler = std::function<QFuture<HttpResponse>(HttpRequest)>;

// The reason phrase of a status.
QByteArray statusText(int status);
// A JSON answer {"error": text}.
HttpResponse errorResponse(int status, const QString &text);

class HttpServer : public QObject {
    Q_OBJECT
public:
    HttpServer(HttpLimits limits, HttpHandler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // Listens with TLS when `tls` is given. False with a message when the address cannot be bound.
    bool listen(const QHostAddress &address, quint16 port, const std::optional<QSslConfiguration> &tls,
                QString &error);
    quint16 port() const;
    // Stops accepting; connections close after their current answer.
    void stop();

private:
    friend class HttpConnection;
    void accept();
    void released(const QHostAddress &peer);
    bool isTrustedProxy(const QHostAddress &a) const;

    HttpLimits m_limits;
    HttpHandler m_handler;
    QTcpServer *m_server = nullptr;
    QHash<QHostAddress, int> m_perAddress;
    int m_connections = 0;
};

} // namespace kvsync
