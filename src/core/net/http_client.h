#pragma once
// The one shared web client of the application: libcurl's multi interface driven by the Qt event
// loop and awaited from coroutines. Every connection tries the host's IPv4 addresses first, each
// with its own connect limit, and falls back to the system's connect only when the host has no
// IPv4 address. TLS is always verified. A client is used on the thread that made it (the
// interface loop for appHttp()).
//
// Failures are raised as HttpError, whose text is what friendlyError() recognises:
//   host look-up failed      "Failed host lookup: '<host>'"
//   connect refused          "Connection refused (address = <ip>, port = <port>)"
//   connect or head timeout  "Connection timed out ..." / "TimeoutException after <n> ms: <what>"
//   network unreachable      "Network is unreachable (OS Error: ..., errno = 101), address = <ip>, port = <port>"
//   body over the size cap   "The download is larger than <n> MB."
#include "models/media.h"
#include "util/error.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <qcorotask.h>

namespace kv {

class HttpError : public AppError {
public:
    enum class Kind { Lookup, Refused, Timeout, Unreachable, Tls, TooLarge, Cancelled, Other };
    HttpError(Kind kind, QString text) : AppError(std::move(text)), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    bool isTimeout() const { return m_kind == Kind::Timeout; }

private:
    Kind m_kind;
};

// Size caps of downloads, settable in one place.
struct DownloadLimits {
    static inline qint64 body = qint64(1) << 30;              // a playlist or catalogue body: 1 GiB
    static inline qint64 decompressed = qint64(2) << 30;      // a decompressed cache or guide: 2 GiB
};

using RawHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    Headers headers;            // sent as given; later entries replace earlier ones of the same name
    QByteArray body;            // for POST/PUT
    std::chrono::milliseconds connectTimeout{12000}; // per address tried
    std::chrono::milliseconds connectTotalTimeout{0}; // the look-up and every address together; 0 = no limit
    std::chrono::milliseconds headTimeout{0};        // until the answer's head; 0 = no limit
    std::chrono::milliseconds idleTimeout{0};        // longest wait without body data; 0 = no limit
    std::chrono::milliseconds totalTimeout{0};       // the whole exchange; 0 = no limit
    int maxRedirects = 5;       // GET follows up to this many redirects
    qint64 maxBodyBytes = DownloadLimits::body;
};

struct HttpResponse {
    int status = 0;
    RawHeaders headers;         // names as received
    QByteArray body;
    QUrl finalUrl;              // after redirects

    // Case-insensitive header look-up; empty when absent.
    QByteArray header(QByteArrayView name) const;
    // The MIME type of Content-Type without parameters, lower-cased; empty when absent.
    QString mimeType() const;
};

// A response whose body is read chunk by chunk.
class HttpStream {
public:
    virtual ~HttpStream() = default;
    virtual int status() const = 0;
    virtual const RawHeaders &headers() const = 0;
    virtual QUrl finalUrl() const = 0;
    // The next chunk of the body; an empty array at the end. Waits at most `limit` (0 = the
    // request's idle timeout); raises HttpError(Timeout) when it runs out.
    virtual QCoro::Task<QByteArray> nextChunk(std::chrono::milliseconds limit = std::chrono::milliseconds{0}) = 0;
    // Ends the transfer at once.
    virtual void abort() = 0;
};

// Resolves host names; replaceable so that tests can give a host only IPv4, only IPv6 or both
// families on 127.0.0.1 and ::1.
class Resolver {
public:
    virtual ~Resolver() = default;
    struct Result {
        QStringList v4;
        QStringList v6;
    };
    // Raises HttpError(Lookup) when the name cannot be looked up at all.
    virtual QCoro::Task<Result> resolve(QString host) = 0;
};

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    void setResolver(std::shared_ptr<Resolver> resolver);
    std::shared_ptr<Resolver> resolver() const;

    // Extra CA certificates (PEM) to trust besides the system's; used by tests with their own
    // certificate authority.
    void addTrustedCaFile(const QString &pemPath);
    QStringList trustedCaFiles() const;

    // The User-Agent sent when a request names none.
    static QByteArray defaultUserAgent();

    // The whole answer. Raises HttpError on network failures, time-outs and size caps; an HTTP
    // error status is not a failure here.
    QCoro::Task<HttpResponse> fetch(HttpRequest request);

    // The answer's head, with the body to be read by the caller.
    QCoro::Task<std::unique_ptr<HttpStream>> open(HttpRequest request);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The process-wide client, made on first use and never closed.
HttpClient &appHttp();

} // namespace kv
