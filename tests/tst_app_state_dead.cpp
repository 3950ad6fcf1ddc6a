// The dead-stream check of the application state against loopback streams: what is found and kept
// per source, the number of parallel probes, cancelling, and the stored results.
#include "app_state_fixture.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"

#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

const QByteArray kTs = QByteArray("\x47\x40\x00\x10", 4).repeated(64);

// Channels /ch/<n>.ts; the listed ones are dead.
QByteArray playlist(const LoopbackServer &web, int count) {
    QByteArray out = "#EXTM3U\n";
    for (int i = 0; i < count; ++i)
        out += "#EXTINF:-1,Channel " + QByteArray::number(i) + '\n' + web.base().toUtf8() + "/ch/" +
               QByteArray::number(i) + ".ts\n";
    return out;
}

void serveStreams(LoopbackServer &web, QSet<int> dead, std::chrono::milliseconds delay = 0ms) {
    web.routePrefix(QStringLiteral("/ch/"), [dead, delay](const RecordedRequest &r) {
        const int n = r.path.section(u'/', 2).section(u'.', 0, 0).toInt();
        Reply reply = dead.contains(n) ? Reply::status(404) : Reply::bytes(kTs, "video/mp2t");
        reply.delayHead(delay);
        return reply;
    });
}

struct Checked {
    LoopbackServer web;
    StateFixture f;
    explicit Checked(int channels, const QByteArray &storedDead = {}) : f(false) {
        web.route(QStringLiteral("/lib.m3u"), Reply::text(playlist(web, channels)));
        if (!storedDead.isEmpty())
            f.store->setString(QStringLiteral("deadStreams"), QString::fromUtf8(storedDead));
        f.start();
        Source s;
        s.name = QStringLiteral("Lib");
        s.type = SourceType::m3u;
        s.url = web.url(QStringLiteral("/lib.m3u")).toString();
        waitTask(f.app->addSource(s));
    }
};

} // namespace

class TstAppStateDead : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsDeadChannels() {
        Checked c(4, "{\"Lib\":{\"dead\":[\"live:gone\"],\"n\":1}}");
        serveStreams(c.web, {1, 3});
        AppState &app = *c.f.app;
        QCOMPARE(app.deadKeys(), QSet<QString>{QStringLiteral("live:gone")});
        QVERIFY(app.canCheck());
        const int version = app.editVersion();
        waitTask(app.checkLive());
        // A complete check replaces what was known, also for channels no longer in the library.
        QCOMPARE(app.deadKeys(), (QSet<QString>{QStringLiteral("live:1"), QStringLiteral("live:3")}));
        QCOMPARE(app.checkedCount(), 4);
        QCOMPARE(app.checkDone(), 4);
        QCOMPARE(app.checkDead(), 2);
        QCOMPARE(app.checking(), false);
        QVERIFY(app.editVersion() > version);
        QVERIFY(app.isDead(*app.catalog()->live.at(1)));

        c.f.settings->set(QStringLiteral("hideDead"), Json(true));
        QCOMPARE(app.shown()->live.size(), 2);

        c.f.restart();
        QCOMPARE(c.f.app->deadKeys().size(), 2);
        QCOMPARE(c.f.app->checkedCount(), 4);
        c.f.app->forgetCheck();
        QVERIFY(c.f.app->deadKeys().isEmpty());
        QCOMPARE(c.f.store->getString(QStringLiteral("deadStreams")), QStringLiteral("{}"));
    }

    void workers_data() {
        QTest::addColumn<bool>("xtream");
        QTest::addColumn<int>("parallel");
        QTest::newRow("plain playlist") << false << 10;
        QTest::newRow("xtream account") << true << 2;
    }
    void workers() {
        QFETCH(bool, xtream);
        QFETCH(int, parallel);
        StateFixture f;
        if (xtream) {
            FakeXtream xt(QStringLiteral("u"), QStringLiteral("p"));
            QByteArray list = "[";
            for (int i = 0; i < 6; ++i)
                list += (i ? "," : "") + QByteArray("{\"stream_id\":") + QByteArray::number(i) + "}";
            xt.setList(XtreamList::Live, list + "]");
            xt.server.routePrefix(QStringLiteral("/live/"), [](const RecordedRequest &) {
                return Reply::bytes(kTs, "video/mp2t").delayHead(150ms);
            });
            Source s;
            s.name = QStringLiteral("X");
            s.type = SourceType::xtream;
            s.url = xt.serverAddress();
            s.user = QStringLiteral("u");
            s.pass = QStringLiteral("p");
            waitTask(f.app->addSource(s));
            xt.server.resetMaxInFlight();
            waitTask(f.app->checkLive());
            QCOMPARE(xt.server.maxInFlight(), parallel);
            QCOMPARE(f.app->checkedCount(), 6);
        } else {
            LoopbackServer web;
            web.route(QStringLiteral("/lib.m3u"), Reply::text(playlist(web, 14)));
            serveStreams(web, {}, 150ms);
            Source s;
            s.name = QStringLiteral("Lib");
            s.type = SourceType::m3u;
            s.url = web.url(QStringLiteral("/lib.m3u")).toString();
            waitTask(f.app->addSource(s));
            web.resetMaxInFlight();
            waitTask(f.app->checkLive());
            QCOMPARE(web.maxInFlight(), parallel);
            QCOMPARE(f.app->checkedCount(), 14);
            QVERIFY(f.app->deadKeys().isEmpty());
        }
    }

    // Cancelling keeps what was known, adds what was found, and records how far it came.
    void cancelling() {
        Checked c(40, "{\"Lib\":{\"dead\":[\"live:old\"],\"n\":1}}");
        QSet<int> all;
        for (int i = 0; i < 40; ++i)
            all.insert(i);
        serveStreams(c.web, all, 100ms);
        AppState &app = *c.f.app;
        QCoro::Task<> running = app.checkLive();
        QVERIFY(app.checking());
        QCOMPARE(app.checkTotal(), 40);
        QVERIFY(QTest::qWaitFor([&] { return app.checkDone() >= 10; }, 10000));
        waitTask(app.checkLive()); // a second check while one runs does nothing
        app.cancelCheck();
        waitTask(std::move(running));
        QCOMPARE(app.checking(), false);
        const int done = app.checkDone();
        QVERIFY(done >= 10 && done < 40);
        QCOMPARE(app.checkedCount(), done);
        QCOMPARE(int(app.deadKeys().size()), done + 1);
        QVERIFY(app.deadKeys().contains(QStringLiteral("live:old")));
    }

    void nothingToCheck() {
        StateFixture f;
        waitTask(f.app->checkLive());
        QCOMPARE(f.app->checking(), false);
        QVERIFY(!f.app->canCheck());
        const int before = f.notifications;
        f.app->forgetCheck();
        QCOMPARE(f.notifications, before);
    }

    // A stored value of the wrong shape stops the reading; what was read before it stays.
    void storedResultsOfTheWrongShape() {
        StateFixture f(false);
        f.store->setString(QStringLiteral("deadStreams"),
                           QStringLiteral("{\"A\":{\"dead\":[\"live:1\",2],\"n\":2.7},\"B\":{\"dead\":\"x\"},"
                                          "\"C\":{\"dead\":[],\"n\":1}}"));
        f.start();
        QCOMPARE(f.app->deadBySource().keys(), QStringList{"A"});
        QCOMPARE(*f.app->deadBySource().find(QStringLiteral("A")), (QSet<QString>{"live:1", "2"}));
        QCOMPARE(f.app->checkedBySource().value(QStringLiteral("A")), 2);
    }
};

QTEST_GUILESS_MAIN(TstAppStateDead)
#include "tst_app_state_dead.moc"
