// The shared web client. One libcurl multi handle per client, driven by the Qt event loop: a socket
// notifier per curl socket and one timer for curl's own time-outs. Each request is one or more
// easy handles ("transfers"): one per address tried and one per redirect hop. Curl's callbacks only
// record what happened; the coroutine waiting on a transfer is resumed later from the event loop, so
// no coroutine code ever runs inside curl.
#include "net/http_client.h"

#include "net/http_client_io.h"

#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <coroutine>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <optional>

namespace kv {

using namespace std::chrono;
using std::chrono::milliseconds;

namespace {

void curlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A point in time after which a wait gives up; "never" when the limit is 0.
struct Deadline {
    std::optional<steady_clock::time_point> at;
    milliseconds limit{0};

    static Deadline after(milliseconds ms) {
        Deadline d;
        if (ms.count() > 0) {
            d.at = steady_clock::now() + ms;
            d.limit = ms;
        }
        return d;
    }
    bool expired() const { return at && steady_clock::now() >= *at; }
    // Time left, at least 1 ms while not expired; 0 means "no limit".
    milliseconds remaining() const {
        if (!at) return milliseconds{0};
        auto left = duration_cast<milliseconds>(*at - steady_clock::now());
        return std::max(left, milliseconds{1});
    }
    // The earlier of the two.
    Deadline min(const Deadline &o) const {
        if (!at) return o;
        if (!o.at) return *this;
        return *at <= *o.at ? *this : o;
    }
};

QString timeoutText(const Deadline &d, const QString &what) {
    return QStringLiteral("TimeoutException after %1 ms: %2").arg(d.limit.count()).arg(what);
}

class CurlMulti;

// One easy handle and everything its callbacks learn.
class Transfer final : public QObject {
public:
    explicit Transfer(std::shared_ptr<CurlMulti> multi);
    ~Transfer() override;

    void start();
    // Takes the handle out of the multi; the connection is closed unless it finished cleanly.
    void stop();
    void resumeIfPaused();
    // The failure of a finished transfer.
    HttpError error() const;

    // Waits until the transfer reports anything new or `limit` runs out (0 = no limit); gives
    // false on time-out. Spurious wake-ups happen: callers re-check their condition.
    struct Awaiter {
        Transfer *t;
        milliseconds limit;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) {
            t->m_waiter = h;
            t->m_timedOut = false;
            if (limit.count() > 0) t->m_waitTimer.start(limit);
        }
        bool await_resume() const noexcept { return !t->m_timedOut; }
    };
    Awaiter change(milliseconds limit) { return Awaiter{this, limit}; }

    // Called by the multi when curl is done with the handle.
    void onDone(CURLcode rc) {
        finished = true;
        result = rc;
        notify();
    }

    CURL *easy = nullptr;
    // what it connects to
    QString host;
    QString pinnedIp; // the one address this attempt may use; empty for the system connect
    int port = 0;
    qint64 maxBody = DownloadLimits::body;
    qint64 highWater = qint64(8) << 20; // pause the transfer when this much is waiting unread
    // what happened
    bool connected = false;
    bool headDone = false;
    bool finished = false;
    bool paused = false;
    bool tooLarge = false;
    bool cancelled = false;
    CURLcode result = CURLE_OK;
    int status = 0;
    RawHeaders headers;
    QByteArray pending;
    qint64 bodyBytes = 0;
    char errbuf[CURL_ERROR_SIZE] = {};
    // request data that curl reads later
    curl_slist *headerList = nullptr;
    curl_slist *connectTo = nullptr;
    curl_slist *resolveList = nullptr;
    QByteArray body;

private:
    static size_t onHeader(char *buf, size_t size, size_t n, void *ud);
    static size_t onWrite(char *buf, size_t size, size_t n, void *ud);
    static int onPrereq(void *ud, char *, char *, int, int);
    void notify();
    void resumeNow();

    std::shared_ptr<CurlMulti> m_multi;
    bool m_started = false;
    std::coroutine_handle<> m_waiter;
    QTimer m_waitTimer;
    bool m_timedOut = false;
    bool m_resumeQueued = false;
};

// The multi handle and its event-loop plumbing.
class CurlMulti final : public QObject {
public:
    CurlMulti() {
        curlGlobalInit();
        m_multi = curl_multi_init();
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlMulti::onSocket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlMulti::onTimer);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
        m_timer.setSingleShot(true);
        // A coarse timer may fire a little early; curl then has nothing due and does not ask again.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { action(CURL_SOCKET_TIMEOUT, 0); });
    }
    ~CurlMulti() override {
        for (auto it = m_transfers.begin(); it != m_transfers.end(); ++it)
            curl_multi_remove_handle(m_multi, it.key());
        curl_multi_cleanup(m_multi);
        for (Watch *w : std::as_const(m_watches)) {
            delete w->read;
            delete w->write;
            delete w;
        }
    }

    // Drives the multi again soon from the event loop. Needed after anything curl does outside a
    // socket or timer call, such as lifting a pause: what curl kept back is only handed over while
    // the multi is driven, and no socket may become readable again for it.
    void kick() { m_timer.start(0); }

    // Sets the timer to curl's own next deadline. Curl calls the timer function only when that
    // deadline changes, so a timer that fired before anything was due (or was started early by
    // kick()) would otherwise never be set again and the transfers waiting on it would stall.
    void syncTimer() {
        long ms = -1;
        curl_multi_timeout(m_multi, &ms);
        if (ms < 0)
            m_timer.stop();
        else
            m_timer.start(int(std::min<long>(ms, 24L * 3600 * 1000)));
    }

    void add(Transfer *t) {
        m_transfers.insert(t->easy, t);
        curl_multi_add_handle(m_multi, t->easy);
    }
    void remove(Transfer *t) {
        if (m_transfers.remove(t->easy)) curl_multi_remove_handle(m_multi, t->easy);
    }
    void resume(Transfer *t) {
        curl_easy_pause(t->easy, CURLPAUSE_CONT);
        kick();
    }

private:
    struct Watch {
        curl_socket_t fd = CURL_SOCKET_BAD;
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    // The watches are kept by socket number, which is what the event loop knows a socket by: curl
    // may remove a socket and add a new one with the same number in one call, or forget a watch it
    // was handed (its socket closed with no removal), and a number has at most one live watch.
    static int onSocket(CURL *, curl_socket_t s, int what, void *userp, void *) {
        auto *self = static_cast<CurlMulti *>(userp);
        Watch *w = self->m_watches.value(s);
        if (what == CURL_POLL_REMOVE) {
            if (w) self->drop(w);
            return 0;
        }
        if (!w) {
            w = new Watch;
            w->fd = s;
            self->m_watches.insert(s, w);
        }
        self->arm(w->read, s, QSocketNotifier::Read, what & CURL_POLL_IN);
        self->arm(w->write, s, QSocketNotifier::Write, what & CURL_POLL_OUT);
        return 0;
    }

    static int onTimer(CURLM *, long ms, void *userp) {
        auto *self = static_cast<CurlMulti *>(userp);
        if (ms < 0)
            self->m_timer.stop();
        else
            self->m_timer.start(int(std::min<long>(ms, 24L * 3600 * 1000)));
        return 0;
    }

    void arm(QSocketNotifier *&n, curl_socket_t fd, QSocketNotifier::Type type, bool on) {
        if (!on) {
            if (n) n->setEnabled(false);
            return;
        }
        if (!n) {
            n = new QSocketNotifier(qintptr(fd), type, this);
            const int ev = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
            connect(n, &QSocketNotifier::activated, this, [this, fd, ev] { action(fd, ev); });
        }
        n->setEnabled(true);
    }

    void drop(Watch *w) {
        // The notifier may be the one whose signal is being delivered right now.
        for (QSocketNotifier *n : {w->read, w->write}) {
            if (!n) continue;
            n->setEnabled(false);
            n->deleteLater();
        }
        m_watches.remove(w->fd);
        delete w;
    }

    void action(curl_socket_t fd, int ev) {
        int running = 0;
        curl_multi_socket_action(m_multi, fd, ev, &running);
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(m_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            if (Transfer *t = m_transfers.value(msg->easy_handle)) t->onDone(msg->data.result);
        }
        syncTimer();
    }

    CURLM *m_multi = nullptr;
    QTimer m_timer;
    QHash<CURL *, Transfer *> m_transfers;
    QHash<curl_socket_t, Watch *> m_watches;
};

Transfer::Transfer(std::shared_ptr<CurlMulti> multi) : easy(curl_easy_init()), m_multi(std::move(multi)) {
    m_waitTimer.setSingleShot(true);
    connect(&m_waitTimer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        resumeNow();
    });
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::onPrereq);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
}

Transfer::~Transfer() {
    stop();
    curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
    curl_slist_free_all(connectTo);
    curl_slist_free_all(resolveList);
}

void Transfer::start() {
    m_started = true;
    m_multi->add(this);
}

void Transfer::stop() {
    if (!m_started) return;
    m_started = false;
    if (!finished) cancelled = true;
    m_multi->remove(this);
    notify(); // a reader waiting for the next chunk sees the end
}

void Transfer::resumeIfPaused() {
    if (!paused || !m_started) return;
    paused = false;
    m_multi->resume(this);
}

void Transfer::notify() {
    if (!m_waiter || m_resumeQueued) return;
    m_resumeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resumeQueued = false;
            resumeNow();
        },
        Qt::QueuedConnection);
}

void Transfer::resumeNow() {
    m_waitTimer.stop();
    if (auto h = std::exchange(m_waiter, {})) h.resume();
}

size_t Transfer::onHeader(char *buf, size_t size, size_t n, void *ud) {
    auto *t = static_cast<Transfer *>(ud);
    const size_t len = size * n;
    QByteArrayView line(buf, qsizetype(len));
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    if (line.startsWith("HTTP/")) {
        // A new head begins (an interim 1xx answer, or the next hop of a proxy).
        t->headers.clear();
        t->status = 0;
        const auto parts = line.toByteArray().split(' ');
        if (parts.size() >= 2) t->status = parts.at(1).toInt();
    } else if (line.isEmpty()) {
        long code = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
        if (t->status >= 200 && code != 0) {
            t->headDone = true;
            t->notify();
        }
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        t->headers.append(
            {line.first(colon).trimmed().toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()});
    }
    return len;
}

size_t Transfer::onWrite(char *buf, size_t size, size_t n, void *ud) {
    auto *t = static_cast<Transfer *>(ud);
    const size_t len = size * n;
    if (len == 0) return 0;
    if (!t->headDone) {
        t->headDone = true;
    }
    if (t->bodyBytes + qint64(len) > t->maxBody) {
        t->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    if (t->pending.size() >= t->highWater) {
        t->paused = true;
        return CURL_WRITEFUNC_PAUSE; // curl hands the same data again after the pause
    }
    t->bodyBytes += qint64(len);
    t->pending.append(buf, qsizetype(len));
    t->notify();
    return len;
}

int Transfer::onPrereq(void *ud, char *, char *, int, int) {
    auto *t = static_cast<Transfer *>(ud);
    t->connected = true;
    t->notify();
    return CURL_PREREQFUNC_OK;
}

QString osErrorText(long err) {
    return QString::fromLocal8Bit(std::strerror(int(err)));
}

HttpError Transfer::error() const {
    long osErr = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErr);
    QString ip = pinnedIp;
    if (ip.isEmpty()) {
        char *primary = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &primary);
        ip = primary && *primary ? QString::fromLatin1(primary) : host;
    }
    const QString where = QStringLiteral("address = %1, port = %2").arg(ip).arg(port);
    const QString detail = QString::fromUtf8(errbuf).trimmed();
    using K = HttpError::Kind;

    if (cancelled || result == CURLE_ABORTED_BY_CALLBACK)
        return HttpError(K::Cancelled, QStringLiteral("Connection cancelled"));
    if (tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        return HttpError(K::TooLarge,
                         QStringLiteral("The download is larger than %1 MB.").arg(maxBody / (1024 * 1024)));
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return HttpError(K::Lookup, QStringLiteral("Failed host lookup: '%1'").arg(host));
    case CURLE_COULDNT_CONNECT:
        switch (osErr) {
        case ECONNREFUSED:
            return HttpError(K::Refused, QStringLiteral("Connection refused (%1)").arg(where));
        case ENETUNREACH:
        case ENETDOWN:
        case EHOSTUNREACH:
        case EHOSTDOWN: {
            const QString what = osErr == EHOSTUNREACH || osErr == EHOSTDOWN
                                     ? QStringLiteral("No route to host")
                                     : QStringLiteral("Network is unreachable");
            return HttpError(K::Unreachable, QStringLiteral("%1 (OS Error: %2, errno = %3), %4")
                                                 .arg(what, osErrorText(osErr))
                                                 .arg(osErr)
                                                 .arg(where));
        }
        case ETIMEDOUT:
            return HttpError(K::Timeout, QStringLiteral("Connection timed out (%1)").arg(where));
        default:
            if (osErr != 0)
                return HttpError(K::Other, QStringLiteral("Connection failed (OS Error: %1, errno = %2), %3")
                                               .arg(osErrorText(osErr))
                                               .arg(osErr)
                                               .arg(where));
            return HttpError(K::Other, QStringLiteral("Connection failed (%1)").arg(where));
        }
    case CURLE_OPERATION_TIMEDOUT:
        if (!connected) return HttpError(K::Timeout, QStringLiteral("Connection timed out (%1)").arg(where));
        return HttpError(K::Timeout, QStringLiteral("Connection timed out while talking to %1").arg(host));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
        return HttpError(
            K::Tls,
            QStringLiteral("HandshakeException: the secure connection to %1 failed (%2)")
                .arg(host, detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(result)) : detail));
    case CURLE_GOT_NOTHING:
        return HttpError(K::Other,
                         QStringLiteral("Connection closed before full header was received (%1)").arg(where));
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        if (!headDone)
            return HttpError(
                K::Other,
                QStringLiteral("Connection closed before full header was received (%1)").arg(where));
        return HttpError(K::Other, QStringLiteral("Connection closed while receiving data (%1)").arg(where));
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpError(K::Other, QStringLiteral("Unsupported address scheme (%1)").arg(host));
    case CURLE_URL_MALFORMAT:
        return HttpError(K::Other, QStringLiteral("Malformed address (%1)").arg(host));
    default:
        return HttpError(
            K::Other,
            QStringLiteral("Network error talking to %1: %2")
                .arg(host, detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(result)) : detail));
    }
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int defaultPort(const QUrl &url) {
    return url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// Headers that carry a credential of the server they were meant for.
bool isCredentialHeader(const QString &name) {
    for (const char *h : {"Authorization", "Proxy-Authorization", "Cookie", "Api-Key", "X-Api-Key"})
        if (name.compare(QLatin1String(h), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool carriesCredentials(const HttpRequest &request) {
    if (!request.url.userInfo().isEmpty()) return true;
    for (const auto &[n, v] : request.headers)
        if (isCredentialHeader(n)) return true;
    return false;
}

// The same origin: scheme, host and port.
bool sameOrigin(const QUrl &a, const QUrl &b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

// Header values travel as given, but a line break would let a value start a header or a request of
// its own: such characters are dropped.
QByteArray headerSafe(const QString &s) {
    QByteArray b = s.toUtf8();
    b.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return b;
}

QByteArray addressFor(const QString &ip) {
    return ip.contains(u':') ? '[' + ip.toLatin1() + ']' : ip.toLatin1();
}

class CurlStream final : public HttpStream {
public:
    CurlStream(std::unique_ptr<Transfer> t, QUrl url, milliseconds idle, Deadline total)
        : m_t(std::move(t)), m_url(std::move(url)), m_idle(idle), m_total(total) {}
    ~CurlStream() override { m_t->stop(); }

    int status() const override { return m_t->status; }
    const RawHeaders &headers() const override { return m_t->headers; }
    QUrl finalUrl() const override { return m_url; }
    void abort() override {
        m_aborted = true;
        m_t->stop();
    }

    QCoro::Task<QByteArray> nextChunk(milliseconds limit) override {
        const Deadline idle = Deadline::after(limit.count() > 0 ? limit : m_idle);
        const Deadline d = idle.min(m_total);
        for (;;) {
            if (m_aborted) co_return QByteArray();
            if (!m_t->pending.isEmpty()) {
                QByteArray out = std::exchange(m_t->pending, QByteArray());
                m_t->resumeIfPaused();
                co_return out;
            }
            if (m_t->finished) {
                if (m_t->result != CURLE_OK) throw m_t->error();
                co_return QByteArray();
            }
            if (d.expired()) {
                m_aborted = true;
                m_t->stop();
                throw HttpError(HttpError::Kind::Timeout,
                                timeoutText(d, QStringLiteral("no data from %1").arg(m_t->host)));
            }
            co_await m_t->change(d.remaining());
        }
    }

private:
    std::unique_ptr<Transfer> m_t;
    QUrl m_url;
    milliseconds m_idle;
    Deadline m_total;
    bool m_aborted = false;
};

HttpClient *g_app = nullptr;

} // namespace

struct HttpClient::Private {
    std::shared_ptr<CurlMulti> multi = std::make_shared<CurlMulti>();
    std::shared_ptr<Resolver> resolver = std::make_shared<SystemResolver>();
    QStringList caFiles;
    QByteArray caBlob;

    std::unique_ptr<Transfer> makeTransfer(const QUrl &url, const HttpRequest &req, const Deadline &total) {
        auto t = std::make_unique<Transfer>(multi);
        CURL *e = t->easy;
        t->host = url.host();
        t->port = defaultPort(url);
        t->maxBody = req.maxBodyBytes > 0 ? req.maxBodyBytes : DownloadLimits::body;
        curl_easy_setopt(e, CURLOPT_URL, url.toEncoded().constData());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024);
        curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->maxBody));
        milliseconds connect = req.connectTimeout;
        if (total.at && (connect.count() <= 0 || total.remaining() < connect)) connect = total.remaining();
        if (connect.count() > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(connect.count()));
        if (!caBlob.isEmpty()) {
            curl_blob blob{const_cast<char *>(caBlob.constData()), size_t(caBlob.size()), CURL_BLOB_COPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }

        bool hasRange = false, hasAgent = false, hasEncoding = false;
        // Header names are compared without case; a later entry replaces an earlier one in place.
        QList<std::pair<QByteArray, QString>> merged;
        for (const auto &[name, value] : req.headers) {
            const QByteArray n = headerSafe(name).trimmed();
            if (n.isEmpty() || n.contains(':') || n.contains(' ')) continue;
            auto same = std::find_if(merged.begin(), merged.end(), [&](const auto &e) {
                return e.first.compare(n, Qt::CaseInsensitive) == 0;
            });
            if (same != merged.end())
                same->second = value;
            else
                merged.append({n, value});
        }
        for (const auto &[n, value] : merged) {
            hasRange |= n.compare("Range", Qt::CaseInsensitive) == 0;
            hasAgent |= n.compare("User-Agent", Qt::CaseInsensitive) == 0;
            hasEncoding |= n.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
            const QByteArray v = headerSafe(value);
            const QByteArray line = v.isEmpty() ? QByteArray(n + ';') : QByteArray(n + ": " + v);
            t->headerList = curl_slist_append(t->headerList, line.constData());
        }
        if (req.method == "POST" || req.method == "PUT")
            t->headerList = curl_slist_append(t->headerList, "Expect:");
        if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
        if (!hasAgent) curl_easy_setopt(e, CURLOPT_USERAGENT, defaultUserAgent().constData());
        // Compressed answers are fine for whole documents; a range asks for exact bytes.
        if (!hasRange && !hasEncoding) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");

        if (req.method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (req.method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            t->body = req.body;
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.constData());
            if (req.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, req.method.constData());
        }
        return t;
    }

    // Starts the request on the first address that connects, IPv4 first.
    QCoro::Task<std::unique_ptr<Transfer>> connect(QUrl url, const HttpRequest &req, Deadline total) {
        // The whole connect (look-up and every address) ends by this deadline.
        const Deadline connecting = Deadline::after(req.connectTotalTimeout).min(total);
        // Curl knows the host by its ASCII form (an international name is sent as "xn--..."), and
        // that is the form looked up.
        const QByteArray hostAce = url.host(QUrl::FullyEncoded).toLatin1();
        const QString host = QString::fromLatin1(hostAce);
        ConnectPlan plan = co_await ipv4FirstConnect(*resolver, host);
        const int port = defaultPort(url);
        const bool literal = !QHostAddress(host).isNull();
        std::optional<HttpError> first;
        const auto timedOut = [&] {
            return HttpError(HttpError::Kind::Timeout,
                             timeoutText(connecting, QStringLiteral("connecting to %1").arg(host)));
        };

        auto attempt = [&](std::unique_ptr<Transfer> &t) -> QCoro::Task<bool> {
            t->start();
            while (!t->connected && !t->finished) {
                if (connecting.expired()) {
                    t->stop();
                    throw timedOut();
                }
                co_await t->change(connecting.remaining());
            }
            co_return t->connected || t->result == CURLE_OK;
        };

        for (const QString &ip : std::as_const(plan.v4)) {
            if (connecting.expired()) throw timedOut();
            auto t = makeTransfer(url, req, connecting);
            t->pinnedIp = ip;
            if (!literal) {
                const QByteArray rule = hostAce + ':' + QByteArray::number(port) + ':' + addressFor(ip) +
                                        ':' + QByteArray::number(port);
                t->connectTo = curl_slist_append(nullptr, rule.constData());
                curl_easy_setopt(t->easy, CURLOPT_CONNECT_TO, t->connectTo);
            }
            if (co_await attempt(t)) co_return t;
            if (!first) first = t->error();
        }
        if (first) throw *first;

        // No IPv4 address: the system connects to whichever of the others answers.
        if (connecting.expired()) throw timedOut();
        auto t = makeTransfer(url, req, connecting);
        if (!literal && !plan.others.isEmpty()) {
            QByteArray rule = hostAce + ':' + QByteArray::number(port) + ':';
            for (qsizetype i = 0; i < plan.others.size(); ++i)
                rule += (i ? "," : "") + addressFor(plan.others.at(i));
            t->resolveList = curl_slist_append(nullptr, rule.constData());
            curl_easy_setopt(t->easy, CURLOPT_RESOLVE, t->resolveList);
        }
        if (co_await attempt(t)) co_return t;
        throw t->error();
    }
};

QByteArray HttpResponse::header(QByteArrayView name) const {
    for (const auto &[n, v] : headers)
        if (QByteArrayView(n).compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

QString HttpResponse::mimeType() const {
    QByteArray type = header("Content-Type");
    if (const qsizetype semi = type.indexOf(';'); semi >= 0) type.truncate(semi);
    return QString::fromLatin1(type.trimmed()).toLower();
}

HttpClient::HttpClient(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::setResolver(std::shared_ptr<Resolver> resolver) {
    d->resolver = resolver ? std::move(resolver) : std::make_shared<SystemResolver>();
}

std::shared_ptr<Resolver> HttpClient::resolver() const {
    return d->resolver;
}

void HttpClient::addTrustedCaFile(const QString &pemPath) {
    QFile f(pemPath);
    if (!f.open(QIODevice::ReadOnly)) return;
    d->caFiles.append(pemPath);
    d->caBlob += f.readAll();
    d->caBlob += '\n';
}

QStringList HttpClient::trustedCaFiles() const {
    return d->caFiles;
}

QByteArray HttpClient::defaultUserAgent() {
    return QByteArrayLiteral("Kestrovane");
}

QCoro::Task<std::unique_ptr<HttpStream>> HttpClient::open(HttpRequest request) {
    const Deadline total = Deadline::after(request.totalTimeout);
    QUrl url = request.url;
    const bool credentials = carriesCredentials(request);
    int hops = 0;
    for (;;) {
        const QString scheme = url.scheme().toLower();
        if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
            throw HttpError(HttpError::Kind::Other,
                            QStringLiteral("Unsupported address: %1")
                                .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath |
                                                  QUrl::RemoveQuery | QUrl::RemoveFragment)));
        std::unique_ptr<Transfer> t = co_await d->connect(url, request, total);

        const Deadline head = Deadline::after(request.headTimeout).min(total);
        while (!t->headDone && !t->finished) {
            if (head.expired()) {
                t->stop();
                throw HttpError(HttpError::Kind::Timeout,
                                timeoutText(head, QStringLiteral("no answer from %1").arg(url.host())));
            }
            co_await t->change(head.remaining());
        }
        if (!t->headDone) {
            if (t->result != CURLE_OK) throw t->error();
            throw HttpError(
                HttpError::Kind::Other,
                QStringLiteral("Connection closed before full header was received (%1)").arg(url.host()));
        }

        if (request.method == "GET" && request.maxRedirects > 0 && isRedirect(t->status)) {
            QByteArray location;
            for (const auto &[n, v] : t->headers)
                if (n.compare("Location", Qt::CaseInsensitive) == 0) location = v;
            if (!location.isEmpty()) {
                if (hops >= request.maxRedirects)
                    throw HttpError(HttpError::Kind::Other,
                                    QStringLiteral("Redirect limit exceeded (more than %1 redirects)")
                                        .arg(request.maxRedirects));
                const QUrl next = url.resolved(QUrl::fromEncoded(location));
                // A request with credentials is never led from an encrypted connection to a plain one.
                if (credentials && url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 &&
                    next.scheme().compare(u"http", Qt::CaseInsensitive) == 0) {
                    t->stop();
                    throw HttpError(
                        HttpError::Kind::Tls,
                        QStringLiteral("Refused a redirect from a secure to an insecure address (%1)")
                            .arg(url.host()));
                }
                if (!sameOrigin(next, url)) {
                    // Credentials meant for one server (scheme, host and port) are not handed to another.
                    Headers kept;
                    for (const auto &[n, v] : request.headers)
                        if (!isCredentialHeader(n)) kept.set(n, v);
                    request.headers = kept;
                }
                t->stop();
                url = next;
                ++hops;
                continue;
            }
        }
        co_return std::make_unique<CurlStream>(std::move(t), url, request.idleTimeout, total);
    }
}

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request) {
    std::unique_ptr<HttpStream> stream = co_await open(request);
    HttpResponse r;
    r.status = stream->status();
    r.headers = stream->headers();
    r.finalUrl = stream->finalUrl();
    for (;;) {
        QByteArray chunk = co_await stream->nextChunk();
        if (chunk.isEmpty()) break;
        if (r.body.isEmpty())
            r.body = std::move(chunk);
        else
            r.body.append(chunk);
    }
    co_return r;
}

std::unique_ptr<HttpClient> makeHttpClient() {
    auto c = std::make_unique<HttpClient>();
    if (g_app) {
        c->setResolver(g_app->resolver());
        for (const QString &f : g_app->trustedCaFiles())
            c->addTrustedCaFile(f);
    }
    return c;
}

HttpClient &appHttp() {
    if (!g_app) g_app = makeHttpClient().release(); // lives as long as the process
    return *g_app;
}

} // namespace kv
