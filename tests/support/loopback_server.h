#pragma once
// The loopback fixture server: a small HTTP/1.1 (and HTTPS) server on 127.0.0.1 and/or ::1 with a
// free port, answering from scripted replies. It runs on the test's own event loop, so waiting on a
// client coroutine with kv::waitTask lets both sides work.
//
//   kv::test::LoopbackServer server;                        // 127.0.0.1, free port, plain HTTP
//   server.route("/list.m3u", Reply::text("#EXTM3U\n...", "audio/x-mpegurl"));
//   server.route("/player_api.php", [](const RecordedRequest &r) {
//       return r.queryItem("action") == "get_live_streams" ? Reply::json("[]") : Reply::status(404);
//   });
//   auto response = kv::waitTask(appHttp().fetch({.url = server.url("/list.m3u")}));
//   QCOMPARE(server.requestCount("/list.m3u"), 1);
//   QCOMPARE(server.lastRequest().header("User-Agent"), "...");
//
// HTTPS: `server.enableTls()` (certificate of TestCa::shared(); trust it in the client with
// `client.addTrustedCaFile(TestCa::shared().caFile())`), or `enableTls(cert)` with a certificate of
// your own. Dual-stack: `LoopbackServer server(Family::Both)` listens on the same port on 127.0.0.1
// and ::1; with a FakeResolver a host name can then point at either.
//
// Misbehaviour: `Reply::silent()` (never answers), `Reply::dropped()` (closes without answering),
// `.delayHead(ms)` (slow head), `.stallAfterBytes(n)` (sends n body bytes, then nothing while the
// connection stays open), `.dropAfterBytes(n)` (sends n body bytes, then closes), `.trickle(n, ms)`
// (the body in pieces of n bytes with a pause between), `.asChunked()`, `.closeDelimited()` (no
// length: the body ends when the connection closes), `.gzipped()` (Content-Encoding: gzip).
//
// Observation: every request is recorded (method, target, headers, body, the address the client
// came from and the one it connected to); `inFlight()` counts requests that have been read but
// whose answer is not finished, `maxInFlight()` the most at one time.
#include "net/http_client.h"
#include "support/test_ca.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace kv::test {

struct RecordedRequest {
    QByteArray method;
    QByteArray target;   // path and query as sent
    QString path;        // decoded path, without the query
    QUrlQuery query;
    kv::RawHeaders headers;
    QByteArray body;
    QHostAddress peer;   // where the client came from
    QHostAddress local;  // the address the client connected to
    int connection = 0;  // numbers the server's accepted connections from 1
    bool tls = false;

    // Case-insensitive; empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    QString queryItem(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
};

struct Reply {
    int statusCode = 200;
    kv::RawHeaders headers;
    QByteArray body;
    std::chrono::milliseconds headDelay{0};
    bool never = false;          // never answer; the connection stays open
    bool drop = false;           // close the connection at once, without an answer
    qint64 stallAfter = -1;      // send this many body bytes, then stall
    qint64 dropAfter = -1;       // send this many body bytes, then close
    bool chunked = false;
    bool closeDelim = false;
    qint64 trickleBytes = 0;
    std::chrono::milliseconds trickleDelay{0};

    static Reply text(QByteArray body, QByteArray contentType = "text/plain; charset=utf-8", int status = 200);
    static Reply json(QByteArray body, int status = 200);
    static Reply bytes(QByteArray body, QByteArray contentType = "application/octet-stream");
    static Reply status(int code, QByteArray body = {});
    static Reply redirect(int code, QByteArray location);
    static Reply silent();
    static Reply dropped();

    Reply &withHeader(QByteArray name, QByteArray value);
    Reply &delayHead(std::chrono::milliseconds ms);
    Reply &stallAfterBytes(qint64 n);
    Reply &dropAfterBytes(qint64 n);
    Reply &trickle(qint64 bytesPerPiece, std::chrono::milliseconds pause);
    Reply &asChunked();
    Reply &closeDelimited();
    // Compresses the body with gzip and says so in Content-Encoding.
    Reply &gzipped();
};

using Handler = std::function<Reply(const RecordedRequest &)>;

class LoopbackServer : public QObject {
    Q_OBJECT
public:
    enum class Family { V4, V6, Both };

    explicit LoopbackServer(Family family = Family::V4, QObject *parent = nullptr);
    // Listens on exactly this address and port (any 127.x address works on Linux; 0 = a free port),
    // e.g. a second server on 127.0.0.5 with the port of the first to tell which address was used.
    LoopbackServer(const QHostAddress &address, quint16 port, QObject *parent = nullptr);
    ~LoopbackServer() override;

    // Serves HTTPS from now on.
    void enableTls(const TestCertificate &cert = TestCa::shared().standard());
    bool tls() const { return m_cert.has_value(); }

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" (or "[::1]" for a V6 server, or the given host name).
    QString base(const QString &host = {}) const;
    // base(host) + pathAndQuery, e.g. url("/get.php?username=a&password=b").
    QUrl url(const QString &pathAndQuery = QStringLiteral("/"), const QString &host = {}) const;

    // Answers for an exact path (query ignored); later routes for the same path replace earlier ones.
    void route(const QString &path, Handler handler);
    void route(const QString &path, Reply reply);
    // Answers for every path that starts with the prefix (exact routes win, longest prefix first).
    void routePrefix(const QString &prefix, Handler handler);
    // Everything else; by default "404".
    void setFallback(Handler handler);

    QList<RecordedRequest> requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    int requestCount(const QString &path) const;
    RecordedRequest lastRequest() const { return m_requests.isEmpty() ? RecordedRequest{} : m_requests.last(); }
    void clearRequests() { m_requests.clear(); }

    int inFlight() const { return m_inFlight; }
    int maxInFlight() const { return m_maxInFlight; }
    void resetMaxInFlight() { m_maxInFlight = m_inFlight; }
    int connectionCount() const { return m_connections; }
    int openConnections() const;
    // Closes every open connection (stalled answers included).
    void closeAllConnections();

private:
    class Listener;
    class Connection;
    friend class Connection;

    void accept(qintptr fd, const QHostAddress &local);
    Reply answer(const RecordedRequest &r);
    void requestStarted(const RecordedRequest &r);
    void requestEnded();

    void listenOn(const QList<QHostAddress> &addresses, quint16 port);

    Family m_family;
    QString m_defaultHost;
    quint16 m_port = 0;
    std::optional<TestCertificate> m_cert;
    QList<Listener *> m_listeners;
    QList<QPointer<Connection>> m_open;
    QHash<QString, Handler> m_routes;
    QList<std::pair<QString, Handler>> m_prefixes;
    Handler m_fallback;
    QList<RecordedRequest> m_requests;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    int m_connections = 0;
};

// A port on 127.0.0.1 whose connects neither succeed nor fail: its listen queue is full, so new
// connects hang until the client gives up. For connect time-outs. The second form takes another
// loopback address (any 127.x) and a given port, e.g. the port of a first hole, so that one host
// name can have several dead addresses.
class BlackholePort {
public:
    BlackholePort();
    BlackholePort(const QHostAddress &address, quint16 port);
    ~BlackholePort();
    BlackholePort(const BlackholePort &) = delete;
    BlackholePort &operator=(const BlackholePort &) = delete;
    quint16 port() const { return m_port; }

private:
    int m_listen = -1;
    QList<int> m_fillers;
    quint16 m_port = 0;
};

// A port on 127.0.0.1 where nothing listens (connects are refused).
quint16 closedPort();

} // namespace kv::test
