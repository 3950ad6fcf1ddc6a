// Stream probes, the parallel dead-stream scan and the connection report, against loopback servers.
#include "net/http_client.h"
#include "net/http_client_io.h"
#include "net/net_config.h"
#include "net/stream_check.h"
#include "support/fake_resolver.h"
#include "support/loopback_server.h"
#include "support/task_failure.h"

#include <QRegularExpression>
#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Builds a channel whose name equals its id. The address may be absent, which the "no address" row
// relies on. Headers are assigned only when some are given, so an item built without them keeps
// the default header field.
MediaItemPtr channel(const QString &id, std::optional<QString> url, Headers hdr = {}) {
    MediaItem m;
    m.id = id;
    m.name = id;
    m.url = std::move(url);
    if (!hdr.isEmpty()) m.hdr = hdr;
    return makeItem(std::move(m));
}

// A four-byte header followed by 184 bytes of 0xff makes one 188-byte packet. repeated(20) in the
// first row gives 3760 bytes, more than the 2048 a probe asks for.
const QByteArray kTsPacket = QByteArray("\x47\x40\x00\x10", 4) + QByteArray(184, '\xff');

} // namespace

// Runs the stream probes, the parallel scan and the connection report against loopback servers.
// Host names resolve through the shared fake resolver, which tests may extend with further names.
class TestStreamCheck : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeResolver> m_resolver = std::make_shared<FakeResolver>();

private Q_SLOTS:
    void initTestCase() {
        // Probes make clients of their own, configured like the shared one.
        appHttp().setResolver(m_resolver);
        appHttp().addTrustedCaFile(TestCa::shared().caFile());
        // dual.test has one IPv4 and one IPv6 address, so the connection report shows both
        // families and the probe rows reach the loopback server by name.
        m_resolver->add(QStringLiteral("dual.test"), {QStringLiteral("127.0.0.1")}, {QStringLiteral("::1")});
        // dead.test points at a second loopback address that the refused row pairs with a closed
        // port.
        m_resolver->add(QStringLiteral("dead.test"), {QStringLiteral("127.0.0.2")});
    }

    // probesSendTheItemsHeadersLast sets the global user agent. Resetting it here keeps that value
    // out of later tests even when that test fails midway.
    void cleanup() { NetConfig::userAgent.clear(); }

    // Each row pairs the answer at /stream with the expected problem text. An empty string means
    // the probe found the stream alive: streamProblem yields no value, and value_or turns that
    // into an empty QString.
    void probeOutcomes_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("problem");
        QTest::newRow("stream") << Reply::bytes(kTsPacket.repeated(20), "video/mp2t").withHeader("X", "y")
                                << QString();
        // A ranged answer whose Content-Range total (9999) exceeds the one packet sent still
        // counts as a live stream.
        QTest::newRow("partial content")
            << Reply::bytes(kTsPacket, "video/mp2t").withHeader("Content-Range", "bytes 0-187/9999")
            << QString();
        // 429 is treated as a live but busy stream. Other error statuses, as in the next two rows,
        // become "HTTP <code>".
        QTest::newRow("429 is alive") << Reply::status(429, "slow down") << QString();
        QTest::newRow("403") << Reply::status(403, "no") << QStringLiteral("HTTP 403");
        QTest::newRow("404") << Reply::status(404) << QStringLiteral("HTTP 404");
        // Leading blanks and line breaks before the doctype still mark the body as HTML, even with
        // no content type given.
        QTest::newRow("html page") << Reply::bytes(" \r\n\t<!DOCTYPE html><html><body>gone</body></html>")
                                   << QStringLiteral("not a stream");
        // The body is checked on its own: an upper-case tag is caught although the type claims
        // binary data.
        QTest::newRow("html tag") << Reply::bytes("<HTML><body>login</body></HTML>",
                                                  "application/octet-stream")
                                  << QStringLiteral("not a stream");
        // The type is checked on its own too: an HTML type fails even when the body is a valid
        // packet.
        QTest::newRow("html type") << Reply::bytes(kTsPacket, "text/html; charset=utf-8")
                                   << QStringLiteral("not a stream");
        QTest::newRow("empty body") << Reply::bytes({}, "video/mp2t") << QStringLiteral("no data");
        // The head arrives but no body byte follows within the limit, which reports "no data"
        // rather than "timed out".
        QTest::newRow("no first bytes in time")
            << Reply::bytes(kTsPacket, "video/mp2t").stallAfterBytes(0) << QStringLiteral("no data");
        QTest::newRow("no answer") << Reply::silent() << QStringLiteral("timed out");
        // A head delayed 2 s is well past the 300 ms limit used below, so it times out just like a
        // server that never answers.
        QTest::newRow("slow head") << Reply::bytes(kTsPacket).delayHead(2s) << QStringLiteral("timed out");
        QTest::newRow("dropped") << Reply::dropped() << QStringLiteral("unreachable");
        // The redirect target /live.ts is routed in probeOutcomes, so a followed redirect to a
        // real stream counts as alive.
        QTest::newRow("redirected stream") << Reply::redirect(302, "/live.ts") << QString();
    }
    // Every row runs twice, over plain HTTP and over TLS with the test CA. The 300 ms limit is
    // long enough for the healthy rows and short enough for the timeout rows.
    void probeOutcomes() {
        QFETCH(Reply, reply);
        QFETCH(QString, problem);
        for (const bool tls : {false, true}) {
            LoopbackServer server;
            if (tls) server.enableTls();
            server.route(QStringLiteral("/stream"), reply);
            server.route(QStringLiteral("/live.ts"), Reply::bytes(kTsPacket, "video/mp2t"));
            const auto item =
                channel(QStringLiteral("c"),
                        server.url(QStringLiteral("/stream"), QStringLiteral("dual.test")).toString());
            const std::optional<QString> got = waitTask(streamProblem(item, 300ms));
            QCOMPARE(got.value_or(QString()), problem);
            // Every row, the failing ones included, expects the first recorded request to ask for
            // bytes 0 to 2047, that is 2048 bytes.
            QCOMPARE(server.requests().value(0).header("Range"), QByteArray("bytes=0-2047"));
        }
    }

    // An item without an address yields no problem. An address with no scheme, no host or no
    // parseable form is "bad address". An address that parses but cannot be reached (unknown name,
    // closed port, a scheme other than http or https) is "unreachable".
    void addressesThatCannotBeProbed_data() {
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no address") << std::optional<QString>() << QString();
        QTest::newRow("no scheme") << std::optional<QString>(QStringLiteral("/live/1.ts"))
                                   << QStringLiteral("bad address");
        QTest::newRow("no host") << std::optional<QString>(QStringLiteral("http:///1.ts"))
                                 << QStringLiteral("bad address");
        QTest::newRow("not an address")
            << std::optional<QString>(QStringLiteral("::::")) << QStringLiteral("bad address");
        QTest::newRow("unknown host") << std::optional<QString>(QStringLiteral("http://nowhere.test/1.ts"))
                                      << QStringLiteral("unreachable");
        QTest::newRow("refused") << std::optional<QString>(
                                        QStringLiteral("http://dead.test:%1/1.ts").arg(closedPort()))
                                 << QStringLiteral("unreachable");
        QTest::newRow("other scheme") << std::optional<QString>(QStringLiteral("rtmp://dual.test/live"))
                                      << QStringLiteral("unreachable");
    }
    // Uses the same 300 ms limit as probeOutcomes, so the unreachable rows must fail before it
    // runs out rather than time out.
    void addressesThatCannotBeProbed() {
        QFETCH(std::optional<QString>, url);
        QFETCH(QString, problem);
        QCOMPARE(waitTask(streamProblem(channel(QStringLiteral("c"), url), 300ms)).value_or(QString()),
                 problem);
    }

    // The item's own headers are applied after the global configuration. Its lower-case
    // "user-agent" still replaces the global "Custom/1", and the probe's Range header survives
    // alongside them.
    void probesSendTheItemsHeadersLast() {
        LoopbackServer server;
        server.route(QStringLiteral("/s"), Reply::bytes(kTsPacket, "video/mp2t"));
        NetConfig::userAgent = QStringLiteral("Custom/1");
        Headers hdr;
        hdr.set(QStringLiteral("user-agent"), QStringLiteral("ItemAgent/2"));
        hdr.set(QStringLiteral("Referer"), QStringLiteral("http://portal.example/"));
        QVERIFY(!waitTask(
            streamProblem(channel(QStringLiteral("c"), server.url(QStringLiteral("/s")).toString(), hdr))));
        const RecordedRequest r = server.lastRequest();
        QCOMPARE(r.header("User-Agent"), QByteArray("ItemAgent/2"));
        QCOMPARE(r.header("Referer"), QByteArray("http://portal.example/"));
        QCOMPARE(r.header("Range"), QByteArray("bytes=0-2047"));

        // With the global agent cleared and no global headers left, a probe of an item without
        // headers falls back to the client's default user agent.
        NetConfig::userAgent.clear();
        QVERIFY(NetConfig::headers().isEmpty());
        QVERIFY(!waitTask(
            streamProblem(channel(QStringLiteral("c"), server.url(QStringLiteral("/s")).toString()))));
        QCOMPARE(server.lastRequest().header("User-Agent"), HttpClient::defaultUserAgent());
    }

    // The peek lower-cases the content type and drops its parameters, turning "Video/MP2T;
    // charset=x" into "video/mp2t". It returns 1000 bytes of the 5000 the server trickles, so it
    // does not wait for the whole body.
    void peekGivesStatusTypeAndFirstBytes() {
        LoopbackServer server;
        server.route(QStringLiteral("/p"),
                     Reply::bytes(QByteArray(5000, 'a'), "Video/MP2T; charset=x").trickle(1000, 50ms));
        const UrlPeek peek = waitTask(peekUrl(server.url(QStringLiteral("/p")), {}, 2s));
        QCOMPARE(peek.status, 200);
        QCOMPARE(peek.type, QStringLiteral("video/mp2t"));
        QCOMPARE(peek.bytes, QByteArray(1000, 'a'));
        // the probe does not read on: the server sees the connection go
        QTRY_COMPARE(server.inFlight(), 0);
        // peekUrl reports failures as an HttpError, whose kind for an unresolved name is Lookup.
        // streamProblem instead maps failures to short texts.
        QVERIFY(failure<HttpError>(
                    peekUrl(server.url(QStringLiteral("/p"), QStringLiteral("nowhere.test")), {}, 1s))
                    .kind() == HttpError::Kind::Lookup);
    }

    // The limit caps the whole connect of a probe: a host whose first addresses are dead fails
    // when the limit runs out, and never reaches a later address after it.
    void theLimitCapsTheWholeConnect() {
        BlackholePort first;
        BlackholePort second(QHostAddress(QStringLiteral("127.0.0.2")), first.port());
        LoopbackServer alive(QHostAddress(QStringLiteral("127.0.0.3")), first.port());
        alive.route(QStringLiteral("/s"), Reply::bytes(kTsPacket, "video/mp2t"));
        m_resolver->add(
            QStringLiteral("many.test"),
            {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")});
        QUrl url(QStringLiteral("http://many.test:%1/s").arg(first.port()));

        // Both the peek and the probe use 400 ms. The first expects a timeout error, the second
        // the text "timed out".
        const HttpError e = failure<HttpError>(peekUrl(url, {}, 400ms));
        QVERIFY2(e.isTimeout(), qPrintable(e.text()));
        QCOMPARE(waitTask(streamProblem(channel(QStringLiteral("c"), url.toString()), 400ms)),
                 std::optional<QString>(u"timed out"_qs));
        // No request at the live third address shows the time limit ran out before the connect
        // moved past the dead ones.
        QCOMPARE(alive.requestCount(), 0);

        // The same host with the live address first is probed as usual.
        m_resolver->add(QStringLiteral("first.test"),
                        {QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.1")});
        // Only the host changes, so the same port now reaches the live listener at the first
        // address tried.
        url.setHost(QStringLiteral("first.test"));
        QCOMPARE(waitTask(peekUrl(url, {}, 400ms)).status, 200);
    }

    // A worker count of 0 still runs one probe at a time, and 100 is capped at 32.
    void workerCounts_data() {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("parallel");
        QTest::newRow("0 runs one") << 0 << 1;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("100 runs 32") << 100 << 32;
    }
    // Item count is 4 for one worker, otherwise workers plus 8 (3 gives 11, 32 gives 40), so there
    // is always more work than workers. The 150 ms head delay keeps probes open long enough to
    // overlap, so maxInFlight reaches the cap.
    void workerCounts() {
        QFETCH(int, workers);
        QFETCH(int, parallel);
        LoopbackServer server;
        server.route(QStringLiteral("/ok"), Reply::bytes(kTsPacket, "video/mp2t").delayHead(150ms));
        server.route(QStringLiteral("/bad"), Reply::status(403).delayHead(150ms));
        QList<MediaItemPtr> list;
        const int count = parallel == 1 ? 4 : parallel + 8;
        for (int i = 0; i < count; ++i)
            list << channel(
                QString::number(i),
                server.url(i % 4 == 3 ? QStringLiteral("/bad") : QStringLiteral("/ok")).toString());
        // An item without an address is still reported, as alive, and never reaches the server.
        list << channel(QStringLiteral("none"), std::nullopt);
        QHash<QString, QString> results;
        QList<int> finishedCounts;
        // The arguments are the items, a stop check that never asks to stop, a callback per
        // finished item with the running count of finished items, and the worker count.
        waitTask(checkStreams(
            ItemList(ItemList::Vector(list.begin(), list.end())), [] { return false; },
            [&](const MediaItemPtr &item, const std::optional<QString> &problem, int finished) {
                results.insert(item->id, problem.value_or(QStringLiteral("alive")));
                finishedCounts << finished;
            },
            workers));
        QCOMPARE(results.size(), list.size());
        for (int i = 0; i < count; ++i)
            QCOMPARE(results.value(QString::number(i)),
                     i % 4 == 3 ? QStringLiteral("HTTP 403") : QStringLiteral("alive"));
        QCOMPARE(results.value(QStringLiteral("none")), QStringLiteral("alive"));
        // Each item is reported exactly once, and the count grows by one per report: the first
        // carries 1, the last the list size.
        for (int i = 0; i < finishedCounts.size(); ++i)
            QCOMPARE(finishedCounts.at(i), i + 1);
        // The exact peak also shows the scan never runs fewer probes at once than allowed while
        // work remains.
        QCOMPARE(server.maxInFlight(), parallel);
    }

    // With 40 slow items and 4 workers, the callback sets stop at the sixth report. The check
    // inside the callback fails if any report arrives after that.
    void stoppingEndsTheScanWithoutReportingProbesUnderWay() {
        LoopbackServer server;
        server.route(QStringLiteral("/ok"), Reply::bytes(kTsPacket, "video/mp2t").delayHead(100ms));
        ItemList::Vector list;
        for (int i = 0; i < 40; ++i)
            list.push_back(channel(QString::number(i), server.url(QStringLiteral("/ok")).toString()));
        bool stop = false;
        int reported = 0;
        waitTask(checkStreams(
            ItemList(list), [&] { return stop; },
            [&](const MediaItemPtr &, const std::optional<QString> &, int finished) {
                QVERIFY(!stop);
                reported = finished;
                if (finished == 6) stop = true;
            },
            4));
        // Six finished probes plus at most four under way make ten requests, so staying under 12
        // shows no further batch of probes was started after stop.
        QCOMPARE(reported, 6);
        QVERIFY(server.requestCount() < 12); // the probes under way finished, no new ones began
        QTRY_COMPARE(server.inFlight(), 0);
    }

    // The server listens on both families, and dual.test resolves to one address of each. The
    // report therefore has six lines: host, two DNS lines, one Connect line per address, and the
    // GET. Connect times vary, so those lines are matched by pattern.
    void connectionReportOfAWorkingServer() {
        LoopbackServer server(LoopbackServer::Family::Both);
        server.route(QStringLiteral("/"), Reply::text("home"));
        const QString report = waitTask(diagnoseConnection(
            QStringLiteral("http://dual.test:%1/player_api.php?username=joe&password=secret")
                .arg(server.port()),
            appHttp()));
        const QStringList lines = report.split(u'\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(0), QStringLiteral("Host: dual.test:%1").arg(server.port()));
        QCOMPARE(lines.at(1), QStringLiteral("DNS IPv4: 127.0.0.1"));
        QCOMPARE(lines.at(2), QStringLiteral("DNS IPv6: ::1"));
        QVERIFY2(QRegularExpression(QStringLiteral("^Connect 127\\.0\\.0\\.1: ok in \\d+ ms$"))
                     .match(lines.at(3))
                     .hasMatch(),
                 qPrintable(lines.at(3)));
        QVERIFY2(
            QRegularExpression(QStringLiteral("^Connect ::1: ok in \\d+ ms$")).match(lines.at(4)).hasMatch(),
            qPrintable(lines.at(4)));
        QCOMPARE(lines.at(5), QStringLiteral("HTTP GET /: 200"));
        // The GET goes to "/", not to the path given. Neither the query string nor its password
        // appears in the report.
        QCOMPARE(server.lastRequest().target, QByteArray("/"));
        QVERIFY(!report.contains(QStringLiteral("secret")));
    }

    void connectionReportOfFailures() {
        // https without a port reports 443; a failed look-up shows on both families and the GET
        QString report =
            waitTask(diagnoseConnection(QStringLiteral("https://nowhere.test/x?password=secret"), appHttp()));
        // When the lookup fails, no Connect lines appear, so the report has only these four lines.
        QCOMPARE(report, QStringLiteral("Host: nowhere.test:443\n"
                                        "DNS IPv4: Failed host lookup: 'nowhere.test'\n"
                                        "DNS IPv6: Failed host lookup: 'nowhere.test'\n"
                                        "HTTP GET /: failed, Failed host lookup: 'nowhere.test'"));

        // Three IPv4 addresses and no IPv6 ones give an empty IPv6 list. The six-line count shows
        // only the first two addresses get a Connect line.
        const quint16 port = closedPort();
        m_resolver->add(
            QStringLiteral("three.test"),
            {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")});
        report = waitTask(diagnoseConnection(QStringLiteral("http://three.test:%1").arg(port), appHttp()));
        const QStringList lines = report.split(u'\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(1), QStringLiteral("DNS IPv4: 127.0.0.2, 127.0.0.3, 127.0.0.4"));
        QCOMPARE(lines.at(2), QStringLiteral("DNS IPv6: "));
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^Connect 127\\.0\\.0\\.2: failed after \\d+ ms, Connection refused "
                                    "\\(OS Error: Connection refused, errno = 111\\)$"))
                     .match(lines.at(3))
                     .hasMatch(),
                 qPrintable(lines.at(3)));
        QVERIFY(lines.at(4).startsWith(QStringLiteral("Connect 127.0.0.3: failed")));
        // The GET failure names the first address and the port it tried.
        QCOMPARE(lines.at(5),
                 QStringLiteral("HTTP GET /: failed, Connection refused (address = 127.0.0.2, port = %1)")
                     .arg(port));
    }
};

// Runs without a GUI; waitTask relies on the Qt event loop started here.
QTEST_GUILESS_MAIN(TestStreamCheck)
#include "tst_stream_check.moc"
