// The shared web client against real loopback servers: plain and verified TLS, the IPv4-first
// connect over 127.0.0.1 and ::1, redirects, time limits, dropped connections and size caps.
#include "net/http_client.h"
#include "net/http_client_io.h"
#include "net/provider_url.h"
#include "support/fake_resolver.h"
#include "support/loopback_server.h"
#include "support/task_failure.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Shorthand for failure<HttpError>: runs the task and returns the HttpError it throws.
template <typename T> HttpError failureOf(QCoro::Task<T> &&task) {
    return failure<HttpError>(std::move(task));
}

// Only the address is set; every other field keeps its default, which the first test shows is a
// GET.
HttpRequest get(const QUrl &url) {
    HttpRequest r;
    r.url = url;
    return r;
}

} // namespace

// Tests run against LoopbackServer instances on local addresses; host names go through
// FakeResolver, whose entries each test adds and whose lookups it can read back.
class TestHttp : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeResolver> m_resolver;
    // Recreated in init(), so no connection or setting carries over from one test to the next.
    std::unique_ptr<HttpClient> m_client;

private Q_SLOTS:
    // Qt calls init() before every test function and every data row, giving each a resolver with
    // no entries and a new client.
    void init() {
        m_resolver = std::make_shared<FakeResolver>();
        m_client = std::make_unique<HttpClient>();
        m_client->setResolver(m_resolver);
        // Trusts the shared test authority so TLS servers here can be verified; the plain client
        // in the TLS test lacks this.
        m_client->addTrustedCaFile(TestCa::shared().caFile());
    }

    void fetchSendsHeadersAndReadsTheAnswer() {
        LoopbackServer server;
        server.route(QStringLiteral("/a"),
                     Reply::text("hello", "text/plain; charset=utf-8").withHeader("X-Thing", "1"));
        server.route(QStringLiteral("/post"),
                     [](const RecordedRequest &r) { return Reply::text(r.method + ':' + r.body); });

        // The query holds an encoded space; x is read back below.
        HttpRequest r = get(server.url(QStringLiteral("/a?x=1&y=%20")));
        r.headers.set(QStringLiteral("Referer"), QStringLiteral("http://one/"));
        // The second set differs only in case and replaces the first, and its value hides a CR LF
        // followed by a fake header line.
        r.headers.set(QStringLiteral("referer"), QStringLiteral("http://two/\r\nInjected: yes"));
        const HttpResponse resp = waitTask(m_client->fetch(r));
        QCOMPARE(resp.status, 200);
        QCOMPARE(resp.body, QByteArray("hello"));
        QCOMPARE(resp.header("x-thing"), QByteArray("1"));
        // The charset parameter after ";" is dropped.
        QCOMPARE(resp.mimeType(), QStringLiteral("text/plain"));
        QCOMPARE(resp.finalUrl, r.url);

        const RecordedRequest seen = server.lastRequest();
        QCOMPARE(seen.method, QByteArray("GET"));
        QCOMPARE(seen.queryItem(QStringLiteral("x")), QStringLiteral("1"));
        // one header, the later value, with the line break taken out
        QCOMPARE(seen.header("Referer"), QByteArray("http://two/Injected: yes"));
        // With the line break stripped, no header named Injected reaches the server.
        QVERIFY(!seen.hasHeader("Injected"));
        QCOMPARE(seen.header("User-Agent"), HttpClient::defaultUserAgent());

        HttpRequest post = get(server.url(QStringLiteral("/post")));
        post.method = "POST";
        post.body = "a=1&b=2";
        QCOMPARE(waitTask(m_client->fetch(post)).body, QByteArray("POST:a=1&b=2"));

        // an international host name is looked up and sent in its ASCII form
        m_resolver->add(QStringLiteral("xn--bcher-kva.test"), {QStringLiteral("127.0.0.1")});
        // The host is given as bücher.test, while the resolver only knows the ASCII form added
        // above, so the fetch succeeds only if that form is looked up.
        QCOMPARE(
            waitTask(m_client->fetch(get(server.url(QStringLiteral("/a"), QStringLiteral("bücher.test")))))
                .body,
            QByteArray("hello"));
        // The Host header carries the ASCII form and the port.
        QCOMPARE(server.lastRequest().header("Host"),
                 "xn--bcher-kva.test:" + QByteArray::number(server.port()));

        // an error status is an answer, not a failure
        QCOMPARE(waitTask(m_client->fetch(get(server.url(QStringLiteral("/missing"))))).status, 404);
    }

    void tlsIsVerifiedAgainstTheHostName_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("trustCa");
        QTest::addColumn<bool>("ok");
        QTest::newRow("trusted, name matches") << "dual.test" << true << true;
        // v6.test resolves only to ::1, so verification works over IPv6 too.
        QTest::newRow("trusted, IPv6-only host") << "v6.test" << true << true;
        // The plain client lacks the test authority, so the certificate chain is unknown to it.
        QTest::newRow("unknown authority") << "dual.test" << false << false;
        // other.test resolves to the same server, but its name is not in the certificate.
        QTest::newRow("name not in certificate") << "other.test" << true << false;
    }
    void tlsIsVerifiedAgainstTheHostName() {
        QFETCH(QString, host);
        QFETCH(bool, trustCa);
        QFETCH(bool, ok);
        // Family::Both listens on both IPv4 and IPv6 loopback, so every row can reach it.
        LoopbackServer server(LoopbackServer::Family::Both);
        server.enableTls();
        server.route(QStringLiteral("/"), Reply::text("secure"));
        m_resolver->add(QStringLiteral("dual.test"), {QStringLiteral("127.0.0.1")}, {QStringLiteral("::1")});
        m_resolver->add(QStringLiteral("v6.test"), {}, {QStringLiteral("::1")});
        m_resolver->add(QStringLiteral("other.test"), {QStringLiteral("127.0.0.1")});
        // Same resolver as the main client, but without the test authority.
        HttpClient plain;
        plain.setResolver(m_resolver);
        HttpClient &client = trustCa ? *m_client : plain;
        if (ok) {
            QCOMPARE(waitTask(client.fetch(get(server.url(QStringLiteral("/"), host)))).body,
                     QByteArray("secure"));
            QVERIFY(server.lastRequest().tls);
        } else {
            const HttpError e = failureOf(client.fetch(get(server.url(QStringLiteral("/"), host))));
            QCOMPARE(e.kind(), HttpError::Kind::Tls);
            // A failed handshake means no request reaches the server's routes.
            QCOMPARE(server.requestCount(), 0);
        }
    }

    // Credentials (Authorization, Cookie, Api-Key) go only to the scheme, host and port they were
    // meant for; a request carrying them is never led from https to http.
    void redirectsKeepCredentialsWithTheirServer_data() {
        // Rows say whether each hop is https, whether the redirect changes host or port, and what
        // becomes of the credentials.
        QTest::addColumn<bool>("secureFirst");
        QTest::addColumn<bool>("secureNext");
        QTest::addColumn<bool>("otherHost");
        QTest::addColumn<bool>("otherPort");
        QTest::addColumn<QString>("outcome"); // "kept", "dropped" or "refused"
        QTest::newRow("same server") << false << false << false << false << "kept";
        QTest::newRow("same host, other port") << false << false << false << true << "dropped";
        QTest::newRow("other host, same port") << false << false << true << false << "dropped";
        // Two servers always have different ports, so a scheme change here also changes the port.
        QTest::newRow("http to https, same host") << false << true << false << true << "dropped";
        // https to http fails the whole fetch instead of just dropping the credentials.
        QTest::newRow("https to http, same host") << true << false << false << true << "refused";
        QTest::newRow("https to https, other port") << true << true << false << true << "dropped";
    }
    void redirectsKeepCredentialsWithTheirServer() {
        QFETCH(bool, secureFirst);
        QFETCH(bool, secureNext);
        QFETCH(bool, otherHost);
        QFETCH(bool, otherPort);
        QFETCH(QString, outcome);
        m_resolver->add(QStringLiteral("dual.test"), {QStringLiteral("127.0.0.1")});
        m_resolver->add(QStringLiteral("other.test"), {QStringLiteral("127.0.0.1")});
        LoopbackServer first, second;
        if (secureFirst) first.enableTls();
        if (secureNext) second.enableTls();
        // Echoes the three credential headers joined by "|"; absent headers are empty, giving "||"
        // when all are dropped.
        const auto echo = [](const RecordedRequest &r) {
            return Reply::text(r.header("Authorization") + '|' + r.header("Cookie") + '|' +
                               r.header("Api-Key"));
        };
        first.route(QStringLiteral("/end"), echo);
        second.route(QStringLiteral("/end"), echo);
        // A redirect to another port has to target the second server.
        LoopbackServer &target = otherPort ? second : first;
        const QUrl end = target.url(QStringLiteral("/end"),
                                    otherHost ? QStringLiteral("other.test") : QStringLiteral("dual.test"));
        first.route(QStringLiteral("/start"), Reply::redirect(302, end.toEncoded()));

        HttpRequest r = get(first.url(QStringLiteral("/start"), QStringLiteral("dual.test")));
        r.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer t"));
        r.headers.set(QStringLiteral("Cookie"), QStringLiteral("c=1"));
        r.headers.set(QStringLiteral("Api-Key"), QStringLiteral("k"));
        if (outcome == u"refused") {
            const HttpError e = failureOf(m_client->fetch(r));
            // The refusal text mentions "insecure", and the http server is never contacted.
            QVERIFY2(e.text().contains(QStringLiteral("insecure")), qPrintable(e.text()));
            QCOMPARE(second.requestCount(), 0);
            return;
        }
        const HttpResponse resp = waitTask(m_client->fetch(r));
        QCOMPARE(resp.finalUrl, end);
        // In every row except refused the redirect is followed, and either all three credentials
        // arrive or none does.
        QCOMPARE(resp.body, outcome == u"kept" ? QByteArray("Bearer t|c=1|k") : QByteArray("||"));
    }

    void connectsOverIpv4First_data() {
        QTest::addColumn<QStringList>("v4");
        QTest::addColumn<QStringList>("v6");
        QTest::addColumn<QString>("expectedLocal");
        QTest::newRow("dual-stack uses IPv4")
            << QStringList{"127.0.0.1"} << QStringList{"::1"} << "127.0.0.1";
        // With no IPv4 address, the client leaves the connect to ::1 to the system.
        QTest::newRow("IPv6 only falls back to the system connect")
            << QStringList{} << QStringList{"::1"} << "::1";
        QTest::newRow("dead IPv4 addresses are skipped in order")
            << QStringList{"127.0.0.2", "127.0.0.3", "127.0.0.1"} << QStringList{"::1"} << "127.0.0.1";
    }
    void connectsOverIpv4First() {
        QFETCH(QStringList, v4);
        QFETCH(QStringList, v6);
        QFETCH(QString, expectedLocal);
        LoopbackServer server(LoopbackServer::Family::Both);
        server.route(QStringLiteral("/"), Reply::text("ok"));
        m_resolver->add(QStringLiteral("host.test"), v4, v6);
        QCOMPARE(
            waitTask(m_client->fetch(get(server.url(QStringLiteral("/"), QStringLiteral("host.test"))))).body,
            QByteArray("ok"));
        // local is the server-side address of the connection, showing which family was used.
        QCOMPARE(server.lastRequest().local, QHostAddress(expectedLocal));
        QCOMPARE(server.lastRequest().header("Host"),
                 QByteArray("host.test:") + QByteArray::number(server.port()));
        // Exactly one lookup: the address list is not resolved again per attempt.
        QCOMPARE(m_resolver->lookups(), QStringList{QStringLiteral("host.test")});
    }

    // Two servers listen on the same port at different loopback addresses, so only the order of
    // the looked-up addresses decides which one answers.
    void addressesAreTriedInLookUpOrder() {
        LoopbackServer first(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        LoopbackServer second(QHostAddress(QStringLiteral("127.0.0.5")), first.port());
        first.route(QStringLiteral("/"), Reply::text("first"));
        second.route(QStringLiteral("/"), Reply::text("second"));
        m_resolver->add(QStringLiteral("a.test"), {QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.1")});
        m_resolver->add(QStringLiteral("b.test"), {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.5")});
        QCOMPARE(
            waitTask(m_client->fetch(get(first.url(QStringLiteral("/"), QStringLiteral("a.test"))))).body,
            QByteArray("second"));
        QCOMPARE(
            waitTask(m_client->fetch(get(first.url(QStringLiteral("/"), QStringLiteral("b.test"))))).body,
            QByteArray("first"));
    }

    // The server listens only on ::1; dual.test's IPv4 address is refused, and its ::1 address is
    // not tried.
    void anIpv4HostNeverFallsBackToIpv6() {
        LoopbackServer server(LoopbackServer::Family::V6);
        m_resolver->add(QStringLiteral("dual.test"), {QStringLiteral("127.0.0.1")}, {QStringLiteral("::1")});
        const HttpError e =
            failureOf(m_client->fetch(get(server.url(QStringLiteral("/"), QStringLiteral("dual.test")))));
        QCOMPARE(e.kind(), HttpError::Kind::Refused);
        QCOMPARE(server.requestCount(), 0);
    }

    void theFirstFailureIsReported() {
        const quint16 port = closedPort();
        m_resolver->add(
            QStringLiteral("dead.test"),
            {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")});
        const HttpError e =
            failureOf(m_client->fetch(get(QUrl(QStringLiteral("http://dead.test:%1/").arg(port)))));
        QCOMPARE(e.kind(), HttpError::Kind::Refused);
        QCOMPARE(e.text(), QStringLiteral("Connection refused (address = 127.0.0.2, port = %1)").arg(port));
        QCOMPARE(friendlyError(e.text()),
                 QStringLiteral("The server didn't answer. Check the address, port and your connection."));
    }

    void anUnreachableNetworkNamesErrnoAndAddress() {
        // Linux refuses a TCP connect to a multicast address with ENETUNREACH.
        m_resolver->add(QStringLiteral("unreachable.test"),
                        {QStringLiteral("224.0.0.1"), QStringLiteral("224.0.0.2")});
        // Both multicast addresses fail; as with refusals, the error names the first, with the
        // errno text and the port.
        const HttpError e =
            failureOf(m_client->fetch(get(QUrl(QStringLiteral("http://unreachable.test:8080/")))));
        QCOMPARE(e.kind(), HttpError::Kind::Unreachable);
        QCOMPARE(e.text(), QStringLiteral("Network is unreachable (OS Error: Network is unreachable, errno = "
                                          "101), address = 224.0.0.1, port = 8080"));
        QCOMPARE(friendlyError(e.text()),
                 QStringLiteral("This device can't reach '224.0.0.1'. Check that you are online and that a "
                                "VPN, firewall or content "
                                "filter isn't blocking Kestrovane, then try again."));
    }

    void eachAddressHasItsOwnConnectLimit() {
        BlackholePort hole;
        LoopbackServer alive(QHostAddress(QStringLiteral("127.0.0.5")), hole.port());
        alive.route(QStringLiteral("/"), Reply::text("alive"));
        m_resolver->add(QStringLiteral("slow.test"),
                        {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.5")});
        m_resolver->add(QStringLiteral("hole.test"),
                        {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1")});
        HttpRequest r = get(QUrl(QStringLiteral("http://slow.test:%1/").arg(hole.port())));
        r.connectTimeout = 300ms;
        QElapsedTimer t;
        t.start();
        QCOMPARE(waitTask(m_client->fetch(r)).body, QByteArray("alive"));
        QVERIFY2(t.elapsed() >= 250, qPrintable(QString::number(t.elapsed())));

        r.url.setHost(QStringLiteral("hole.test"));
        t.restart();
        // hole.test lists the dead address twice; each try gets its own 300 ms, so the failure
        // comes after at least about 550 ms rather than 300.
        const HttpError e = failureOf(m_client->fetch(r));
        QVERIFY(t.elapsed() >= 550);
        QVERIFY(e.isTimeout());
        // The timeout message names the address and port of the first try.
        QCOMPARE(e.text(),
                 QStringLiteral("Connection timed out (address = 127.0.0.1, port = %1)").arg(hole.port()));
        QCOMPARE(friendlyError(e.text()),
                 QStringLiteral("The server didn't answer. Check the address, port and your connection."));
    }

    void aFailedLookUpNamesTheHost() {
        // The resolver has no entry for nowhere.test, so the lookup fails.
        const HttpError e = failureOf(m_client->fetch(get(QUrl(QStringLiteral("http://nowhere.test/x")))));
        QCOMPARE(e.kind(), HttpError::Kind::Lookup);
        QCOMPARE(e.text(), QStringLiteral("Failed host lookup: 'nowhere.test'"));
        QVERIFY(friendlyError(e.text()).startsWith(QStringLiteral("Couldn't look up 'nowhere.test'.")));
    }

    void theSystemResolverFindsLoopbackNames() {
        SystemResolver system;
        const Resolver::Result r = waitTask(system.resolve(QStringLiteral("localhost")));
        // Either loopback family is accepted, since a machine may map localhost to only one.
        QVERIFY(r.v4.contains(QStringLiteral("127.0.0.1")) || r.v6.contains(QStringLiteral("::1")));
        // The .invalid top-level name is reserved and never resolves.
        const HttpError e = failureOf(system.resolve(QStringLiteral("no-such-host.invalid")));
        QCOMPARE(e.kind(), HttpError::Kind::Lookup);
    }

    // a.test is IPv4 and b.test IPv6 only: /r0 to /r3 each redirect to the next path, alternating
    // 301 and 302, and /r4 sends a 307 to b.
    void redirectsAreFollowedHostByHost() {
        LoopbackServer a, b(LoopbackServer::Family::V6);
        m_resolver->add(QStringLiteral("a.test"), {QStringLiteral("127.0.0.1")});
        m_resolver->add(QStringLiteral("b.test"), {}, {QStringLiteral("::1")});
        for (int i = 0; i < 4; ++i)
            a.route(QStringLiteral("/r%1").arg(i),
                    Reply::redirect(i % 2 ? 302 : 301, QStringLiteral("/r%1").arg(i + 1).toUtf8()));
        a.route(QStringLiteral("/r4"),
                Reply::redirect(307, b.url(QStringLiteral("/end"), QStringLiteral("b.test")).toEncoded()));
        b.route(QStringLiteral("/end"),
                [](const RecordedRequest &r) { return Reply::text("end:" + r.header("Authorization")); });

        HttpRequest r = get(a.url(QStringLiteral("/r0"), QStringLiteral("a.test")));
        r.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer secret"));
        r.headers.set(QStringLiteral("X-Kept"), QStringLiteral("yes"));
        const HttpResponse resp = waitTask(m_client->fetch(r));
        QCOMPARE(resp.status, 200);
        // Authorization is dropped on the move to b.test, while X-Kept is passed on.
        QCOMPARE(resp.body, QByteArray("end:")); // credentials stay with the first host
        QCOMPARE(b.lastRequest().header("X-Kept"), QByteArray("yes"));
        QCOMPARE(resp.finalUrl, b.url(QStringLiteral("/end"), QStringLiteral("b.test")));
        // One request each for /r0 to /r4.
        QCOMPARE(a.requestCount(), 5);
        // b.test is looked up once, on the one hop that reaches it.
        QCOMPARE(m_resolver->lookups().count(QStringLiteral("b.test")), 1);

        // six hops are one too many
        a.route(QStringLiteral("/r4"), Reply::redirect(302, "/r5"));
        // With /r4 and /r5 now redirecting, /r0 leads to six redirects in a row, one more than the
        // five the first chain needed.
        a.route(QStringLiteral("/r5"), Reply::redirect(302, "/r6"));
        const HttpError e =
            failureOf(m_client->fetch(get(a.url(QStringLiteral("/r0"), QStringLiteral("a.test")))));
        QVERIFY(e.text().startsWith(QStringLiteral("Redirect limit exceeded")));

        // only GET follows
        HttpRequest post = get(a.url(QStringLiteral("/r0")));
        // The POST meets the 301 at /r0 and gets that answer back instead of following it.
        post.method = "POST";
        QCOMPARE(waitTask(m_client->fetch(post)).status, 301);
    }

    // Three separate limits: headTimeout for the start of the answer, idleTimeout for a gap
    // between body bytes, and totalTimeout for the whole transfer.
    void timeLimits() {
        LoopbackServer server;
        server.route(QStringLiteral("/slow"), Reply::text("late").delayHead(3s));
        // Sends 100 of 1000 bytes and then stops without closing.
        server.route(QStringLiteral("/stall"), Reply::bytes(QByteArray(1000, 'x')).stallAfterBytes(100));
        server.route(QStringLiteral("/trickle"), Reply::bytes(QByteArray(40, 'y')).trickle(10, 100ms));

        HttpRequest head = get(server.url(QStringLiteral("/slow")));
        head.headTimeout = 200ms;
        HttpError e = failureOf(m_client->fetch(head));
        QVERIFY(e.isTimeout());
        // The text names the limit and the address that didn't answer.
        QCOMPARE(e.text(), QStringLiteral("TimeoutException after 200 ms: no answer from 127.0.0.1"));

        HttpRequest idle = get(server.url(QStringLiteral("/stall")));
        idle.idleTimeout = 300ms;
        e = failureOf(m_client->fetch(idle));
        QVERIFY(e.isTimeout());

        // a trickling body keeps an idle limit happy but not a total one
        HttpRequest trickle = get(server.url(QStringLiteral("/trickle")));
        trickle.idleTimeout = 1s;
        // With only a 1 s idle limit the whole trickled body arrives.
        QCOMPARE(waitTask(m_client->fetch(trickle)).body, QByteArray(40, 'y'));
        trickle.totalTimeout = 150ms;
        // Adding a 150 ms total limit ends the same transfer.
        QVERIFY(failureOf(m_client->fetch(trickle)).isTimeout());
        // QTRY_COMPARE waits until the server sees every timed-out connection closed.
        QTRY_COMPARE(server.inFlight(), 0);
    }

    void droppedConnections() {
        LoopbackServer server;
        server.route(QStringLiteral("/drop"), Reply::dropped());
        server.route(QStringLiteral("/half"), Reply::bytes(QByteArray(1000, 'z')).dropAfterBytes(100));
        HttpError e = failureOf(m_client->fetch(get(server.url(QStringLiteral("/drop")))));
        // A dropped connection is Kind::Other, not Refused or Timeout.
        QCOMPARE(e.kind(), HttpError::Kind::Other);
        QVERIFY(e.text().startsWith(QStringLiteral("Connection closed before full header was received")));
        e = failureOf(m_client->fetch(get(server.url(QStringLiteral("/half")))));
        QVERIFY(e.text().startsWith(QStringLiteral("Connection closed while receiving data")));
    }

    void bodiesOverTheCapAreRefused_data() {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("announced length") << false;
        QTest::newRow("chunked") << true;
    }
    // A 3 MiB body (3 << 20) against a 2 MiB cap (2 << 20, shown as "2 MB").
    void bodiesOverTheCapAreRefused() {
        QFETCH(bool, chunked);
        LoopbackServer server;
        Reply big = Reply::bytes(QByteArray(3 << 20, 'b'));
        // Chunked, in 256 KiB pieces, there is no length up front, so the cap has to be applied
        // while reading.
        if (chunked) big.asChunked().trickle(256 * 1024, 0ms);
        server.route(QStringLiteral("/big"), big);
        HttpRequest r = get(server.url(QStringLiteral("/big")));
        r.maxBodyBytes = 2 << 20;
        const HttpError e = failureOf(m_client->fetch(r));
        QCOMPARE(e.kind(), HttpError::Kind::TooLarge);
        QCOMPARE(e.text(), QStringLiteral("The download is larger than 2 MB."));
        r.maxBodyBytes = 3 << 20;
        // A cap equal to the body size lets it through.
        QCOMPARE(waitTask(m_client->fetch(r)).body.size(), 3 << 20);
    }

    void streamsAreReadChunkByChunk() {
        LoopbackServer server;
        // 24 MiB of eight-digit counters, so a lost, repeated or reordered chunk changes the
        // content.
        QByteArray body;
        for (int i = 0; i < (24 << 20) / 8; ++i)
            body += QByteArray::number(i % 10000000).rightJustified(8, '0');
        server.route(QStringLiteral("/big"), Reply::bytes(body));
        server.route(QStringLiteral("/gz"), Reply::text(body.left(1 << 20)).gzipped());

        auto stream = waitTask(m_client->open(get(server.url(QStringLiteral("/big")))));
        QCOMPARE(stream->status(), 200);
        // the reader is slow: the transfer pauses instead of buffering without end
        QTest::qWait(300);
        QByteArray got;
        int chunks = 0;
        for (;;) {
            // Chunks come back until an empty one marks the end.
            QByteArray c = waitTask(stream->nextChunk());
            if (c.isEmpty()) break;
            QVERIFY(c.size() <= (16 << 20));
            got += c;
            ++chunks;
        }
        QCOMPARE(got.size(), body.size());
        QVERIFY(got == body);
        // More than one chunk: the 24 MiB body was not delivered whole.
        QVERIFY(chunks > 1);

        // compressed answers arrive decompressed
        QVERIFY(waitTask(m_client->fetch(get(server.url(QStringLiteral("/gz"))))).body == body.left(1 << 20));

        // aborting ends the transfer at once
        auto s2 = waitTask(m_client->open(get(server.url(QStringLiteral("/big")))));
        // Aborted before reading: the next chunk is empty at once, and the server sees the
        // connection close.
        s2->abort();
        QCOMPARE(waitTask(s2->nextChunk()), QByteArray());
        QTRY_COMPARE(server.inFlight(), 0);
    }

    // Twelve requests, each held for 300 ms; a peak of twelve in flight shows none waited for
    // another.
    void requestsRunInParallel() {
        LoopbackServer server;
        server.route(QStringLiteral("/wait"), Reply::text("done").delayHead(300ms));
        std::vector<QCoro::Task<HttpResponse>> tasks;
        for (int i = 0; i < 12; ++i)
            tasks.push_back(m_client->fetch(get(server.url(QStringLiteral("/wait")))));
        for (auto &t : tasks)
            QCOMPARE(waitTask(std::move(t)).body, QByteArray("done"));
        QCOMPARE(server.maxInFlight(), 12);
    }

    // Many small streamed downloads at once, as the picture loader does: sockets close and their
    // numbers come back for new connections all the time. Every transfer ends on its own; none may
    // wait for its idle limit.
    void manyParallelStreamsAllFinish_data() {
        // Rows set whether each request asks for its connection to close, whether the body is
        // chunked, the base body size, a pause after each chunk and the number of downloads.
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<int>("total");
        QTest::newRow("kept alive") << false << false << 2048 << 0 << 600;
        QTest::newRow("closed after each") << true << false << 2048 << 0 << 600;
        QTest::newRow("chunked, closed after each") << true << true << 2048 << 0 << 600;
        QTest::newRow("slow readers, kept alive") << false << false << 4096 << 5 << 600;
        QTest::newRow("larger than curl's buffer, slow readers") << false << false << 600000 << 5 << 200;
        QTest::newRow("larger than curl's buffer, closed") << true << false << 600000 << 5 << 200;
        // readers slow enough that transfers pause and resume
        QTest::newRow("paused and resumed") << false << false << (9 << 20) << 40 << 16;
    }
    void manyParallelStreamsAllFinish() {
        QFETCH(bool, close);
        QFETCH(bool, chunked);
        QFETCH(int, size);
        QFETCH(int, pauseMs);
        QFETCH(int, total);
        // The server answers from a thread of its own, as a real one would: its answers are
        // on the wire before the client gets round to them.
        QThread serverThread;
        serverThread.start();
        // A plain QObject moved to serverThread; lambdas invoked on it run on that thread, so the
        // server and its sockets are created, used and deleted there.
        auto *home = new QObject;
        home->moveToThread(&serverThread);
        LoopbackServer *server = nullptr;
        // BlockingQueuedConnection waits until the lambda has run, so server is set before the
        // client uses it.
        QMetaObject::invokeMethod(
            home,
            [&] {
                server = new LoopbackServer;
                server->routePrefix(QStringLiteral("/img/"), [chunked, size](const RecordedRequest &r) {
                    // Each body is the base size plus 37 bytes per character of the path, so
                    // responses differ in length and the check below can tell them apart.
                    Reply reply = Reply::bytes(QByteArray(size + int(r.path.size()) * 37, 'x'), "image/png");
                    if (chunked) reply.asChunked();
                    return reply;
                });
            },
            Qt::BlockingQueuedConnection);
        // Runs on every exit, including an early QCOMPARE failure: the server is deleted on its
        // own thread before the thread stops.
        const auto stopServer = qScopeGuard([&] {
            QMetaObject::invokeMethod(
                home,
                [&] {
                    delete server;
                    delete home;
                },
                Qt::BlockingQueuedConnection);
            serverThread.quit();
            serverThread.wait();
        });
        // Forty coroutines share next, each taking the following index until total downloads have
        // started.
        constexpr int lanes = 40;
        int next = 0, done = 0, timedOut = 0, otherFailures = 0;
        // Each lane fetches one download after another, reading every chunk and sleeping pauseMs
        // after each when it is set.
        auto lane = [&]() -> QCoro::Task<> {
            while (next < total) {
                const int i = next++;
                HttpRequest r = get(server->url(QStringLiteral("/img/%1").arg(i)));
                r.idleTimeout = 3s;
                if (close) r.headers.set(QStringLiteral("Connection"), QStringLiteral("close"));
                try {
                    auto open = m_client->open(r);
                    std::unique_ptr<HttpStream> stream = co_await open;
                    qsizetype got = 0;
                    for (;;) {
                        auto chunk = stream->nextChunk();
                        const QByteArray c = co_await chunk;
                        if (c.isEmpty()) break;
                        got += c.size();
                        if (pauseMs > 0) {
                            auto slept = QCoro::sleepFor(std::chrono::milliseconds(pauseMs));
                            co_await slept;
                        }
                    }
                    // A download counts only if it delivered exactly its expected size.
                    if (got == size + QStringLiteral("/img/%1").arg(i).size() * 37)
                        ++done;
                    else
                        ++otherFailures;
                } catch (const HttpError &e) {
                    // Timeouts are counted apart, so a transfer left waiting for its 3 s idle
                    // limit shows up in timedOut.
                    ++(e.kind() == HttpError::Kind::Timeout ? timedOut : otherFailures);
                }
            }
        };
        std::vector<QCoro::Task<>> tasks;
        for (int i = 0; i < lanes; ++i)
            tasks.push_back(lane());
        // QCoro tasks start when created, so all forty lanes are already running; waiting on each
        // in turn only collects them.
        for (auto &t : tasks)
            waitTask(std::move(t));
        QCOMPARE(timedOut, 0);
        QCOMPARE(otherFailures, 0);
        // Every download ended by itself, with nothing left to a time limit.
        QCOMPARE(done, total);
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
