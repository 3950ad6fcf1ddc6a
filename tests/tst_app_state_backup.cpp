// Backup export and import of the application state: a round trip into a fresh device, the
// merging rules, no secret in a backup (no password in any line of a source address, recently
// played items without their address and request headers), restored sources without a password,
// and a damaged backup that changes nothing.
#include "../fuzz/backup_target.h"
#include "app_state_fixture.h"
#include "support/fuzz_corpus.h"
#include "util/clock.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"

#include <QTest>
#include <QTimeZone>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kNow = test::kEvening;
constexpr qint64 kMin = 60'000;

MediaItemPtr item(MediaKind kind, const QString &id, const QString &url, const Headers &headers = {}) {
    MediaItem m;
    m.id = id;
    m.name = u"Item " + id;
    m.kind = kind;
    m.url = url;
    if (!headers.isEmpty()) m.hdr = headers;
    return makeItem(std::move(m));
}

// The two providers of a filled device (a source is kept once it has loaded).
struct Providers {
    test::FakeXtream acc{QStringLiteral("alice"), QStringLiteral("xpass")};
    test::FakeXtream list{QStringLiteral("bob"), QStringLiteral("qpass")};
};

// Fills a device with one of everything; its sources load from the loopback providers.
void fill(StateFixture &f, const Providers &p) {
    AppState &app = *f.app;
    waitTask(app.addSource(test::makeSource(QStringLiteral("Acc"), SourceType::xtream, p.acc.serverAddress(),
                                            QStringLiteral("alice"), QStringLiteral("xpass"))));
    waitTask(app.addSource(
        test::makeSource(QStringLiteral("List"), SourceType::m3u,
                         QString(p.list.serverAddress())
                                 .replace(QStringLiteral("http://"), QStringLiteral("http://bob:upass@")) +
                             QStringLiteral("/get.php?username=bob&password=qpass"))));
    QCOMPARE(app.sourceNames(), (QStringList{"Acc", "List"}));
    Headers token;
    token.set(QStringLiteral("Authorization"), QStringLiteral("Bearer hdrsecret"));
    const MediaItemPtr film =
        item(MediaKind::movie, QStringLiteral("5"), QStringLiteral("http://v.test/f.mp4?sig=urlsecret"), token);
    const MediaItemPtr live = item(MediaKind::live, QStringLiteral("7"),
                                   QStringLiteral("http://127.0.0.1:9/live/alice/xpass/7.m3u8"));
    app.toggleFavorite(*film);
    app.toggleFavorite(*live);
    app.savePosition(*film, 120s, 3600s);
    app.setWatched({item(MediaKind::movie, QStringLiteral("9"), QString())}, true);
    waitTask(
        app.addReminder(*live, Programme{QStringLiteral("News"), kNow + 30 * kMin, kNow + 60 * kMin, {}}));
    app.markWatched(live);
    app.markWatched(film);
    QVERIFY(app.createCollection(QStringLiteral("Mine")));
    app.toggleInCollection(QStringLiteral("Mine"), *film);
    app.renameChannel(*live, QStringLiteral("Seven"));
    app.pinChannel(*live);
}

QString text(const Json &j) {
    return QString::fromUtf8(dumpJson(j));
}

} // namespace

class TstAppStateBackup : public QObject {
    Q_OBJECT

    ManualClock m_clock{kNow};

private Q_SLOTS:
    void roundTrip() {
        ScopedClock use(m_clock);
        Providers providers;
        StateFixture a;
        fill(a, providers);
        const Json backup = a.app->exportData();
        const QString all = text(backup);
        for (const char *secret : {"xpass", "qpass", "upass", "alice/", "hdrsecret", "urlsecret", "v.test"})
            QVERIFY2(!all.contains(QLatin1String(secret)), qPrintable(all));
        QVERIFY(Json::parse(text(backup).toStdString()) == backup);
        QStringList members;
        for (auto it = backup.begin(); it != backup.end(); ++it) members << fromStd(it.key());
        QCOMPARE(members, (QStringList{"sources", "favorites", "positions", "watched", "reminders", "recents",
                                       "collections", "channelEdits"}));
        QStringList sourceMembers;
        for (auto it = backup["sources"][1].begin(); it != backup["sources"][1].end(); ++it)
            sourceMembers << fromStd(it.key());
        QCOMPARE(sourceMembers, (QStringList{"name", "type", "url", "user", "pass"}));
        QVERIFY(backup["sources"][0]["pass"] == Json(""));
        QVERIFY(backup["sources"][0]["user"] == Json("alice"));
        // The playlist address keeps its places for the passwords, empty.
        QVERIFY2(fromStd(backup["sources"][1]["url"].get<std::string>()).endsWith(u"username=bob&password="),
                 qPrintable(all));
        for (const Json &r : backup["recents"]) {
            QVERIFY(r["url"].is_null());
            QVERIFY(!r.contains("hdr"));
            QVERIFY(r["name"].is_string()); // the rest of the item stays
        }

        StateFixture b;
        b.app->importData(backup);
        QCOMPARE(b.app->sourceNames(), (QStringList{"Acc", "List"}));
        QVERIFY(b.app->sourceNeedsPassword(b.app->sources().at(0)));
        QVERIFY(b.app->sourceNeedsPassword(b.app->sources().at(1)));
        QCOMPARE(b.app->favorites().list(), a.app->favorites().list());
        QCOMPARE(b.app->positions().keys(), a.app->positions().keys());
        QCOMPARE(b.app->watched().list(), a.app->watched().list());
        QCOMPARE(b.app->reminders().size(), 1);
        QCOMPARE(b.app->recents().size(), 2);
        QCOMPARE(b.app->collections().keys(), QStringList{"Mine"});
        QCOMPARE(b.app->edits().pins, a.app->edits().pins);
        QCOMPARE(b.app->edits().edits.find(QStringLiteral("live:7"))->name, QStringLiteral("Seven"));
        // Stored on the new device too.
        b.restart();
        QCOMPARE(b.app->sourceNames(), (QStringList{"Acc", "List"}));
        QCOMPARE(b.app->favorites().size(), 2);
        QCOMPARE(b.app->edits().pins.size(), 1);

        // The same backup again changes nothing.
        const QString before = text(b.app->exportData());
        b.app->importData(backup);
        QCOMPARE(text(b.app->exportData()), before);
    }

    void mergingRules() {
        ScopedClock use(m_clock);
        test::FakeXtream xt(QStringLiteral("me"), QStringLiteral("mine"));
        StateFixture f;
        AppState &app = *f.app;
        waitTask(app.addSource(test::makeSource(QStringLiteral("Acc"), SourceType::xtream, xt.serverAddress(),
                                                QStringLiteral("me"), QStringLiteral("mine"))));
        for (int i = 0; i < 10; ++i)
            app.markWatched(item(MediaKind::movie, QString::number(i), QString()));
        app.renameChannel(*item(MediaKind::live, QStringLiteral("1"), QString()), QStringLiteral("Mine"));
        app.pinChannel(*item(MediaKind::live, QStringLiteral("1"), QString()));

        Json backup = Json::object();
        backup["sources"] =
            Json::array({Json::parse("{\"name\":\"Acc\",\"type\":\"xtream\",\"url\":\"http://other\"}")});
        Json recents = Json::array();
        for (int i = 5; i < 20; ++i)
            recents.push_back(item(MediaKind::series, QString::number(i), QString())->toJson());
        backup["recents"] = recents;
        backup["reminders"] = Json::array({Json::parse(
            "{\"ch\":\"live:1\",\"title\":\"Gone\",\"at\":" + std::to_string(kNow - 60 * kMin) + "}")});
        backup["positions"] = Json::parse("{\"movie:1\": 5000.9}");
        backup["channelEdits"] =
            Json::parse("{\"edits\":{\"live:1\":{\"o\":\"x\",\"n\":\"Theirs\"},"
                        "\"live:2\":{\"o\":\"y\",\"h\":1}},\"pins\":[\"live:2\",\"live:1\"]}");
        const int version = app.editVersion();
        app.importData(backup);

        QCOMPARE(app.sources().size(), 1);
        QCOMPARE(app.sources().first().pass, QStringLiteral("mine")); // the device's source stays
        QCOMPARE(app.sources().first().url, xt.serverAddress());
        QCOMPARE(app.recents().size(), 25);
        QVERIFY(app.reminders().isEmpty()); // it started an hour ago
        QCOMPARE(*app.positions().find(QStringLiteral("movie:1")), 5000);
        QCOMPARE(app.edits().edits.find(QStringLiteral("live:1"))->name, QStringLiteral("Mine"));
        QVERIFY(app.edits().edits.find(QStringLiteral("live:2"))->hidden);
        QCOMPARE(app.edits().pins, (QStringList{"live:1", "live:2"}));
        QVERIFY(app.editVersion() > version);
    }

    // A source of several playlist addresses leaves with every line's passwords taken out; a backup
    // source that still holds passwords (in its "pass" or its address lines) comes in without them,
    // nothing of them reaches the keychain, and the source asks for its password.
    void sourcePasswordsOnEveryLine() {
        test::LoopbackServer web;
        web.route(u"/a.m3u"_qs, test::Reply::text("#EXTM3U\n#EXTINF:-1,A\nhttp://l.test/a.ts\n"));
        web.route(u"/b.m3u"_qs, test::Reply::text("#EXTM3U\n#EXTINF:-1,B\nhttp://l.test/b.ts\n"));
        const QString host = web.base().mid(int(qstrlen("http://")));
        StateFixture f;
        waitTask(f.app->addSource(test::m3uSource(
            u"Two"_qs, u"http://me:first@"_qs + host + u"/a.m3u\n"_qs + web.base() + u"/b.m3u?password=second"_qs)));
        QCOMPARE(f.app->sourceNames(), QStringList{"Two"});
        const Json backup = f.app->exportData();
        const QString url = fromStd(backup["sources"][0]["url"].get<std::string>());
        QCOMPARE(url, u"http://me@"_qs + host + u"/a.m3u\n"_qs + web.base() + u"/b.m3u?password="_qs);

        StateFixture g;
        Json in = Json::object();
        in["sources"] = Json::array(
            {Json{{"name", "Lists"}, {"type", "m3u"}, {"url", toStd(u"http://x.test/a.m3u?password=third\n"
                                                               u"http://me:fourth@y.test/b.m3u"_qs)},
                  {"user", ""}, {"pass", ""}},
             Json{{"name", "Acc"}, {"type", "xtream"}, {"url", "http://z.test"}, {"user", "me"}, {"pass", "fifth"}}});
        g.app->importData(in);
        QCOMPARE(g.app->sourceNames(), (QStringList{"Lists", "Acc"}));
        QCOMPARE(g.app->sources().at(0).url, u"http://x.test/a.m3u?password=\nhttp://me@y.test/b.m3u"_qs);
        QVERIFY(g.app->sources().at(1).pass.isEmpty());
        QVERIFY(g.app->sourceNeedsPassword(g.app->sources().at(0)));
        QVERIFY(g.app->sourceNeedsPassword(g.app->sources().at(1)));
        g.drain();
        QVERIFY(!waitTask(g.secrets.read(u"pass:Lists"_qs)));
        QVERIFY(!waitTask(g.secrets.read(u"pass:Acc"_qs)));
        for (const char *secret : {"third", "fourth", "fifth"})
            QVERIFY(!text(g.app->exportData()).contains(QLatin1String(secret)));
    }

    // A damaged channel-edits member is skipped; the rest is imported.
    void damagedChannelEditsAreSkipped() {
        StateFixture f;
        Json backup = Json::object();
        backup["favorites"] = Json::array({"movie:1", 2});
        backup["channelEdits"] = Json::parse("{\"edits\":[1,2]}");
        const int version = f.app->editVersion();
        f.app->importData(backup);
        QCOMPARE(f.app->favorites().list(), (QStringList{"movie:1", "2"}));
        QCOMPARE(f.app->editVersion(), version);
    }

    void badBackupChangesNothing_data() {
        QTest::addColumn<QString>("backup");
        QTest::newRow("not an object") << "[1,2]";
        QTest::newRow("sources not a list") << "{\"favorites\":[\"movie:1\"],\"sources\":{}}";
        QTest::newRow("a source without a name") << "{\"sources\":[{\"type\":\"m3u\"}]}";
        QTest::newRow("position not a number")
            << "{\"favorites\":[\"movie:1\"],\"positions\":{\"movie:1\":\"x\"}}";
        QTest::newRow("recent not an item") << "{\"watched\":[\"movie:3\"],\"recents\":[{\"id\":\"1\"}]}";
        QTest::newRow("collection not a list") << "{\"collections\":{\"A\":\"movie:1\"}}";
        QTest::newRow("reminders not a list") << "{\"favorites\":[\"movie:1\"],\"reminders\":7}";
        QTest::newRow("a favourite nested 100,000 deep")
            << "{\"favorites\":[" + QString(100000, u'[') + QString(100000, u']') + "]}";
    }
    void badBackupChangesNothing() {
        QFETCH(QString, backup);
        ScopedClock use(m_clock);
        Providers providers;
        StateFixture f;
        fill(f, providers);
        QVERIFY(waitTask(f.store->flush()));
        const QString before = text(f.app->exportData());
        const int notifications = f.notifications;
        QFile file(f.store->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        file.close();

        try {
            f.app->importData(Json::parse(backup.toStdString()));
            QFAIL("a damaged backup was taken");
        } catch (const FormatError &e) {
            QVERIFY(e.text().contains(u"Nothing was changed."));
        }
        QCOMPARE(text(f.app->exportData()), before);
        QCOMPARE(f.notifications, notifications);
        QVERIFY(waitTask(f.store->flush()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
    }

    // Every seed of the fuzz target (deep nesting, huge numbers, CR-only lines...) and every input
    // that once broke it goes through the same entry point again.
    void fuzzCorpus() { QVERIFY(kv::test::replayFuzzCorpus(QStringLiteral("backup"), kvFuzzBackup) > 0); }
};

QTEST_GUILESS_MAIN(TstAppStateBackup)
#include "tst_app_state_backup.moc"
