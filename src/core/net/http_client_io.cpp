/*
 * Supplies the address side of the web client: look-ups run getaddrinfo on a dedicated thread pool
 * and are awaited from coroutines, ipv4FirstConnect turns a host into an ordered ConnectPlan, and
 * tcpProbe makes bare non-blocking connects awaited through NotifierWait. peekUrl and
 * diagnoseConnection build on these: the first opens a stream on a fresh client and reads one
 * chunk, the second combines the resolver, the probes and a GET of "/" into a report of one line
 * per step. Look-up failures on every path are raised with the same lookupError text that
 * friendlyError matches.
 */
#include "net/http_client_io.h"

#include "net/provider_url.h"

#include <QCoroFuture>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <arpa/inet.h>
#include <cerrno>
#include <coroutine>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kv {

using namespace std::chrono;
using std::chrono::milliseconds;

namespace {

// Look-ups block in getaddrinfo; they get threads of their own so that they never wait behind
// parse jobs on the global pool.
QThreadPool &lookupPool() {
    // Made once on first call and never deleted; at most eight look-ups run at a time, and an idle
    // thread exits after 30 seconds.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(8);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return *pool;
}

// A failed look-up is only a flag here; resolve turns it into lookupError on the awaiting side.
struct LookupOutcome {
    Resolver::Result result;
    bool failed = false;
};

LookupOutcome systemLookup(QString host) {
    LookupOutcome out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo *list = nullptr;
    // When toAce gives nothing, the name is passed as plain UTF-8.
    const QByteArray name = QUrl::toAce(host).isEmpty() ? host.toUtf8() : QUrl::toAce(host);
    int rc = getaddrinfo(name.constData(), nullptr, &hints, &list);
    // The retry without AI_ADDRCONFIG happens on EAI_BADFLAGS and on any error other than
    // EAI_NONAME, EAI_AGAIN and EAI_FAIL, which are reported at once.
    if (rc == EAI_BADFLAGS || (rc != 0 && rc != EAI_NONAME && rc != EAI_AGAIN && rc != EAI_FAIL)) {
        hints.ai_flags = 0;
        rc = getaddrinfo(name.constData(), nullptr, &hints, &list);
    }
    if (rc != 0) {
        out.failed = true;
        return out;
    }
    char text[INET6_ADDRSTRLEN];
    // Addresses keep the system's order; a repeated address is kept once, at its first position.
    for (addrinfo *a = list; a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(a->ai_addr)->sin_addr, text, sizeof text);
            const QString ip = QString::fromLatin1(text);
            if (!out.result.v4.contains(ip)) out.result.v4.append(ip);
        } else if (a->ai_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(a->ai_addr)->sin6_addr, text, sizeof text);
            const QString ip = QString::fromLatin1(text);
            if (!out.result.v6.contains(ip)) out.result.v6.append(ip);
        }
    }
    freeaddrinfo(list);
    return out;
}

HttpError lookupError(const QString &host) {
    return HttpError(HttpError::Kind::Lookup, QStringLiteral("Failed host lookup: '%1'").arg(host));
}

// Waits until a socket notifier fires (true) or the limit runs out (false). The notifier's signal
// is connected to a slot without arguments: its private-signal tag is never bound to anything
// (awaiting the signal itself binds it as a null reference). The coroutine resumes from the event
// loop, never inside the notifier's own emission, and a wait whose frame goes away ends quietly.
class NotifierWait {
public:
    NotifierWait(QSocketNotifier &notifier, milliseconds limit)
        : m_notifier(&notifier), m_limit(limit), m_state(std::make_shared<State>()) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        State *st = m_state.get();
        QSocketNotifier *notifier = m_notifier;
        // Runs on whichever of the notifier or the timer comes first. Both connections go through
        // context, so disconnecting from it stops the other source from calling done a second
        // time, and the resume is queued on context rather than run here.
        const auto done = [st, notifier, h](bool fired) {
            st->fired = fired;
            notifier->disconnect(&st->context);
            st->timer.disconnect(&st->context);
            st->timer.stop();
            QMetaObject::invokeMethod(&st->context, [h] { h.resume(); }, Qt::QueuedConnection);
        };
        QObject::connect(notifier, &QSocketNotifier::activated, &st->context, [done] { done(true); });
        st->timer.setSingleShot(true);
        QObject::connect(&st->timer, &QTimer::timeout, &st->context, [done] { done(false); });
        st->timer.start(m_limit);
    }
    bool await_resume() const noexcept { return m_state->fired; }

private:
    struct State {
        QObject context;
        QTimer timer;
        bool fired = false;
    };
    QSocketNotifier *m_notifier;
    milliseconds m_limit;
    std::shared_ptr<State> m_state; // shared by the copies the awaiting may make
};

// A plain TCP connect to one address, closed at once; gives the error text or none.
QCoro::Task<std::optional<QString>> tcpProbe(QString ip, int port, milliseconds limit) {
    // Text that parses as IPv6 gets its numeric scope id copied into sin6_scope_id; anything else
    // is filled in as IPv4.
    const QHostAddress addr(ip);
    sockaddr_storage ss{};
    socklen_t len = 0;
    if (addr.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *s6 = reinterpret_cast<sockaddr_in6 *>(&ss);
        s6->sin6_family = AF_INET6;
        s6->sin6_port = htons(quint16(port));
        const Q_IPV6ADDR raw = addr.toIPv6Address();
        std::memcpy(&s6->sin6_addr, raw.c, 16);
        s6->sin6_scope_id = addr.scopeId().toUInt();
        len = sizeof(sockaddr_in6);
    } else {
        auto *s4 = reinterpret_cast<sockaddr_in *>(&ss);
        s4->sin_family = AF_INET;
        s4->sin_port = htons(quint16(port));
        s4->sin_addr.s_addr = htonl(addr.toIPv4Address());
        len = sizeof(sockaddr_in);
    }
    // Both %1 take the strerror text, giving e.g. "Connection refused (OS Error: Connection
    // refused, errno = <n>)", the errno form friendlyError looks for.
    const auto osError = [](int err) {
        return QStringLiteral("%1 (OS Error: %1, errno = %2)").arg(QString::fromLocal8Bit(std::strerror(err))).arg(err);
    };
    const int fd = ::socket(ss.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) co_return osError(errno);
    int rc = ::connect(fd, reinterpret_cast<sockaddr *>(&ss), len);
    int err = rc == 0 ? 0 : errno;
    // A non-blocking connect normally answers EINPROGRESS; its outcome is read from SO_ERROR once
    // the socket turns writable. Any other immediate error skips the wait.
    if (rc != 0 && err == EINPROGRESS) {
        QSocketNotifier notifier(fd, QSocketNotifier::Write);
        NotifierWait waiting(notifier, limit);
        const bool fired = co_await waiting;
        // The timeout text carries no errno; friendlyError matches it on "Connection timed out".
        if (!fired) {
            ::close(fd);
            co_return QStringLiteral("Connection timed out");
        }
        socklen_t elen = sizeof err;
        err = 0;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &elen);
    }
    ::close(fd);
    if (err != 0) co_return osError(err);
    co_return std::nullopt;
}

} // namespace

QCoro::Task<Resolver::Result> SystemResolver::resolve(QString host) {
    // (The future is named: GCC 12 destroys a lambda temporary inside a co_await expression twice.)
    QFuture<LookupOutcome> lookup = QtConcurrent::run(&lookupPool(), systemLookup, host);
    const LookupOutcome out = co_await lookup;
    if (out.failed) throw lookupError(host);
    co_return out.result;
}

QCoro::Task<ConnectPlan> ipv4FirstConnect(Resolver &resolver, QString host) {
    ConnectPlan plan;
    plan.host = host;
    const QHostAddress literal(host);
    // An address literal skips the resolver; an IPv6 literal goes to others, leaving v4 empty so
    // the connection takes the fallback path.
    if (!literal.isNull()) {
        if (literal.protocol() == QAbstractSocket::IPv4Protocol)
            plan.v4.append(literal.toString());
        else
            plan.others.append(literal.toString());
        co_return plan;
    }
    Resolver::Result found;
    try {
        found = co_await resolver.resolve(host);
    } catch (const HttpError &e) {
        // A look-up error from any resolver is rewritten to this host's standard text; other
        // errors pass through unchanged.
        if (e.kind() == HttpError::Kind::Lookup) throw lookupError(host);
        throw;
    }
    if (found.v4.isEmpty() && found.v6.isEmpty()) throw lookupError(host);
    plan.v4 = found.v4;
    plan.others = found.v6;
    co_return plan;
}

QCoro::Task<UrlPeek> peekUrl(QUrl address, Headers headers, milliseconds limit) {
    std::unique_ptr<HttpClient> client = makeHttpClient();
    HttpRequest req;
    req.url = address;
    req.headers = headers;
    req.connectTimeout = limit;
    req.connectTotalTimeout = limit; // however many addresses the host has
    req.headTimeout = limit;
    req.idleTimeout = limit;
    std::unique_ptr<HttpStream> stream = co_await client->open(req);
    UrlPeek peek;
    peek.status = stream->status();
    // A response built only to hold the stream's headers, so that mimeType() can be reused.
    HttpResponse head;
    head.headers = stream->headers();
    peek.type = head.mimeType();
    try {
        // Only a timeout is absorbed, leaving bytes empty; any other failure reaches the caller,
        // as do failures from open, including a head that does not come in time.
        peek.bytes = co_await stream->nextChunk(limit);
    } catch (const HttpError &e) {
        if (!e.isTimeout()) throw;
    }
    stream->abort();
    co_return peek;
}

QString _err(const std::exception &e) { return redactSecrets(errorText(e)); }

QCoro::Task<QString> diagnoseConnection(QString address, HttpClient &client) {
    QString text = address.trimmed();
    if (!text.contains(u"://")) text.prepend(u"http://");
    QUrl url(text);
    const QString host = url.host();
    const bool https = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    const int port = url.port(https ? 443 : 80);
    QStringList lines;
    lines << QStringLiteral("Host: %1:%2").arg(host).arg(port);

    Resolver::Result found;
    std::optional<QString> lookupFailure;
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        (literal.protocol() == QAbstractSocket::IPv4Protocol ? found.v4 : found.v6).append(literal.toString());
    } else {
        try {
            // An empty host, as from input QUrl cannot parse, becomes the look-up failure line
            // without asking the resolver.
            if (host.isEmpty()) throw lookupError(host);
            found = co_await client.resolver()->resolve(host);
        } catch (const std::exception &e) {
            lookupFailure = _err(e);
        }
    }
    QStringList kept;
    for (const auto &[family, list] : {std::pair{QStringLiteral("IPv4"), found.v4}, std::pair{QStringLiteral("IPv6"), found.v6}}) {
        // On a look-up failure both family lines show the same redacted error text, and no address
        // is probed.
        lines << QStringLiteral("DNS %1: %2").arg(family, lookupFailure ? *lookupFailure : list.join(u", "));
        // Only the first two addresses of each family are probed: a host with three IPv4 and one
        // IPv6 address gets three connects.
        kept += list.mid(0, 2);
    }
    for (const QString &ip : std::as_const(kept)) {
        QElapsedTimer timer;
        timer.start();
        // Probes run one after another, each allowed up to 6 s, so several slow addresses add up
        // before the GET starts.
        const std::optional<QString> failure = co_await tcpProbe(ip, port, milliseconds{6000});
        if (!failure)
            lines << QStringLiteral("Connect %1: ok in %2 ms").arg(ip).arg(timer.elapsed());
        else
            lines << QStringLiteral("Connect %1: failed after %2 ms, %3").arg(ip).arg(timer.elapsed()).arg(redactSecrets(*failure));
    }

    // The GET goes to "/" with the same scheme, host and port, with query and fragment dropped;
    // the 15 s total limit bounds it whatever the other limits are.
    QUrl root = url;
    root.setPath(QStringLiteral("/"));
    root.setQuery(QString());
    root.setFragment(QString());
    HttpRequest req;
    req.url = root;
    req.totalTimeout = milliseconds{15000};
    try {
        std::unique_ptr<HttpStream> stream = co_await client.open(req);
        lines << QStringLiteral("HTTP GET /: %1").arg(stream->status());
        stream->abort();
    } catch (const std::exception &e) {
        lines << QStringLiteral("HTTP GET /: failed, %1").arg(_err(e));
    }
    QString report = lines.join(u'\n');
    while (!report.isEmpty() && report.back().isSpace()) report.chop(1);
    co_return report;
}

} // namespace kv
