// The real application, started as its own process on a virtual display with an empty profile
// (settings, data, cache and runtime folders of its own), driven by keys through its drive link
// (KV_DRIVE): onboarding shows first, an M3U source served by a loopback server is added on the
// setup screen, and the shell comes with the playlist's channels; on the Live tab OK on a channel
// opens the watch page (the setting's default), which plays the loopback stream in its stage with
// its Play / pause button focused, and Back returns to that tile. Two such applications, each
// with folders of its own, share My list through the project's sync server: one creates the
// account from its Sync page, the other signs in from the setup screen and receives the playlist,
// and a channel added to My list on the first appears on the second after a sync.
#include "support/app_under_test.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"
#include "support/private_bus.h"
#include "support/sync_server.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

// Three channels whose streams the server sends (a short MPEG-TS clip each).
QByteArray playlist(const LoopbackServer &web) {
    QByteArray out = "#EXTM3U\n";
    for (int i = 1; i <= 3; ++i)
        out += "#EXTINF:-1 group-title=\"News\",News " + QByteArray::number(i) + "\n" +
               web.url(QStringLiteral("/live/%1.ts").arg(i)).toEncoded() + "\n";
    return out;
}

// Serves the playlist and its streams.
void servePlaylist(LoopbackServer &web) {
    web.route(QStringLiteral("/list.m3u"), Reply::text(playlist(web), "audio/x-mpegurl"));
    for (int i = 1; i <= 3; ++i)
        web.route(QStringLiteral("/live/%1.ts").arg(i), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
}

// Fills and sends the sync account dialog.
bool sendAccount(AppUnderTest &app, const QString &server, const QString &email) {
    return app.waitFor(QStringLiteral("focus syncServerField"), QStringLiteral("ok"), 10000) &&
           app.typeInto(QStringLiteral("syncServerField"), server) &&
           app.typeInto(QStringLiteral("syncEmailField"), email) &&
           app.typeInto(QStringLiteral("syncPasswordField"), QStringLiteral("correct horse 1")) &&
           app.press(QStringLiteral("submitButton"));
}

// Puts the focus on an entry of the shell's side rail. (The focus coming into the rail lands on the
// selected entry first; once there, it moves to the one asked for.)
bool enterRail(AppUnderTest &app, const QString &entry) {
    return QTest::qWaitFor(
        [&] {
            app.ask(QStringLiteral("focus ") + entry);
            return app.focused() == entry;
        },
        20000);
}

// Opens the Sync section of the Settings tab of the shell; gives the step that failed, or nothing.
QString openSyncPage(AppUnderTest &app) {
    if (!enterRail(app, QStringLiteral("rail6")) || !app.key(Qt::Key_Return))
        return QStringLiteral("no Settings entry in the rail");
    if (!app.waitFor(QStringLiteral("tab"), QStringLiteral("6"), 10000))
        return QStringLiteral("tab ") + app.ask(QStringLiteral("tab"));
    if (!app.waitFor(QStringLiteral("focus section_sync"), QStringLiteral("ok"), 10000))
        return QStringLiteral("no Sync section");
    // The section's page shows beside the list on a wide window, over it on a narrow one.
    if (!app.key(Qt::Key_Return) ||
        !QTest::qWaitFor([&] { return app.ask(QStringLiteral("where syncScreen")) != QLatin1String("missing"); }, 10000))
        return QStringLiteral("page ") + app.ask(QStringLiteral("page")) + u' ' + app.ask(QStringLiteral("focused"));
    return {};
}

// "Sync now" on the Sync page, then waits for a run newer than the last one.
bool syncNow(AppUnderTest &app) {
    const QString before = app.ask(QStringLiteral("sync"));
    if (!app.press(QStringLiteral("syncRow_syncNow"))) return false;
    return QTest::qWaitFor(
        [&] {
            const QString now = app.ask(QStringLiteral("sync"));
            return now.startsWith(QLatin1String("synced ")) && now != before;
        },
        30000);
}

} // namespace

class TstEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRunAddsAPlaylistReachesTheShellAndPlaysAChannel() {
        LoopbackServer web;
        web.route(QStringLiteral("/list.m3u"), Reply::text(playlist(web), "audio/x-mpegurl"));
        for (int i = 1; i <= 3; ++i)
            web.route(QStringLiteral("/live/%1.ts").arg(i),
                      serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        QTemporaryDir home;
        AppUnderTest app(QStringLiteral(KV_APP_PATH), home);
        QVERIFY2(app.connected(), "the application did not start");
        QVERIFY(app.waitForScreen(QStringLiteral("onboarding")));

        QVERIFY(app.press(QStringLiteral("skipButton")));
        QVERIFY(app.waitForScreen(QStringLiteral("setup")));
        QVERIFY(app.press(QStringLiteral("type_m3u")));
        QVERIFY(
            app.typeInto(QStringLiteral("addressField"), web.url(QStringLiteral("/list.m3u")).toString()));
        QVERIFY(app.press(QStringLiteral("connectButton")));
        QVERIFY2(app.waitForScreen(QStringLiteral("shell")), qPrintable(app.ask(QStringLiteral("error"))));
        QCOMPARE(app.ask(QStringLiteral("source")), QStringLiteral("My Provider"));
        QCOMPARE(app.ask(QStringLiteral("channels")), QStringLiteral("3"));
        QCOMPARE(web.requestCount(QStringLiteral("/list.m3u")), 1);

        // The Live tab by keys: left into the side rail, along it to Live, OK, right into its grid.
        QVERIFY(app.waitFor(QStringLiteral("tab"), QStringLiteral("0")));
        QVERIFY(QTest::qWaitFor([&] { return app.focused().size() > 0; }, 10000));
        QVERIFY(app.key(Qt::Key_Left));
        for (int step = 0; step < 10 && app.focused() != QLatin1String("rail1"); ++step) {
            const QString at = app.focused();
            QVERIFY2(at.startsWith(QLatin1String("rail")), qPrintable(at));
            QVERIFY(app.key(at == QLatin1String("rail0") ? Qt::Key_Down : Qt::Key_Up));
        }
        QCOMPARE(app.focused(), QStringLiteral("rail1"));
        QVERIFY(app.key(Qt::Key_Return));
        QVERIFY2(app.waitFor(QStringLiteral("tab"), QStringLiteral("1")),
                 qPrintable(app.ask(QStringLiteral("focused"))));
        // Right enters the grid once its tiles are there.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         if (app.focused() == QLatin1String("rail1")) app.key(Qt::Key_Right);
                         return app.focused().startsWith(QLatin1String("tile"));
                     },
                     30000),
                 qPrintable(app.ask(QStringLiteral("focused"))));
        const QString tile = app.focused();
        QVERIFY(app.ask(QStringLiteral("focused")).contains(QLatin1String("tabPage1")));

        // OK plays the channel on the watch page, its Play / pause button focused.
        QVERIFY(app.key(Qt::Key_Return));
        QVERIFY2(app.waitFor(QStringLiteral("page"), QStringLiteral("WatchScreen")),
                 qPrintable(app.ask(QStringLiteral("page"))));
        QVERIFY(app.waitFor(QStringLiteral("model playing"), QStringLiteral("yes"), 60000));
        // A live stream has no position to show: the stage's busy ring goes once the picture comes.
        QVERIFY2(app.waitFor(QStringLiteral("model buffering"), QStringLiteral("no"), 60000),
                 qPrintable(app.ask(QStringLiteral("model errorText"))));
        QCOMPARE(app.ask(QStringLiteral("model hasError")), QStringLiteral("no"));
        QCOMPARE(app.ask(QStringLiteral("model showBusy")), QStringLiteral("no"));
        QCOMPARE(app.ask(QStringLiteral("model live")), QStringLiteral("yes"));
        const QString title = app.ask(QStringLiteral("model heading"));
        QVERIFY2(title.startsWith(QLatin1String("News ")), qPrintable(title));
        QVERIFY(web.requestCount(QStringLiteral("/live/") + title.mid(5) + QStringLiteral(".ts")) >= 1);
        QVERIFY2(QTest::qWaitFor([&] { return app.focused() == QLatin1String("watchPlay"); }, 10000),
                 qPrintable(app.ask(QStringLiteral("focused"))));

        // Back leaves the watch page at once: the Live tab again, the focus on the same tile.
        QVERIFY(app.key(Qt::Key_Escape));
        QVERIFY(app.waitFor(QStringLiteral("page"), QString(), 10000));
        QCOMPARE(app.ask(QStringLiteral("page")), QString());
        QCOMPARE(app.ask(QStringLiteral("screen")), QStringLiteral("shell"));
        QCOMPARE(app.ask(QStringLiteral("tab")), QStringLiteral("1"));
        QVERIFY2(QTest::qWaitFor([&] { return app.focused() == tile; }, 10000),
                 qPrintable(app.ask(QStringLiteral("focused"))));
    }
    void twoApplicationsShareMyListThroughTheSyncServer() {
        SyncServerProcess syncServer;
        QVERIFY2(syncServer.running(), qPrintable(syncServer.failure()));
        // A session bus without a keychain: the sync token stays in memory, as on a desktop
        // without a Secret Service.
        PrivateBus bus;
        const QString busFailure = bus.start();
        QVERIFY2(busFailure.isEmpty(), qPrintable(busFailure));
        LoopbackServer web;
        servePlaylist(web);
        const QString email = QStringLiteral("two@example.org");

        // The first adds the playlist and creates the account from its Sync page.
        QTemporaryDir homeA;
        AppUnderTest a(QStringLiteral(KV_APP_PATH), homeA, bus.address());
        QVERIFY2(a.connected(), "the first application did not start");
        QVERIFY(a.waitForScreen(QStringLiteral("onboarding")));
        QVERIFY(a.press(QStringLiteral("skipButton")));
        QVERIFY(a.waitForScreen(QStringLiteral("setup")));
        QVERIFY(a.press(QStringLiteral("type_m3u")));
        QVERIFY(a.typeInto(QStringLiteral("addressField"), web.url(QStringLiteral("/list.m3u")).toString()));
        QVERIFY(a.press(QStringLiteral("connectButton")));
        QVERIFY2(a.waitForScreen(QStringLiteral("shell")), qPrintable(a.ask(QStringLiteral("error"))));
        QCOMPARE(openSyncPage(a), QString());
        QCOMPARE(a.ask(QStringLiteral("sync")), QStringLiteral("signed out"));
        QVERIFY(a.press(QStringLiteral("syncRow_create")));
        QVERIFY(sendAccount(a, syncServer.base(), email));
        QVERIFY2(QTest::qWaitFor([&] { return a.ask(QStringLiteral("sync")).startsWith(QLatin1String("synced ")); }, 30000),
                 qPrintable(a.ask(QStringLiteral("sync"))));

        // The second signs in from its setup screen and receives the playlist with the account.
        QTemporaryDir homeB;
        AppUnderTest b(QStringLiteral(KV_APP_PATH), homeB, bus.address());
        QVERIFY2(b.connected(), "the second application did not start");
        QVERIFY(b.waitForScreen(QStringLiteral("onboarding")));
        QVERIFY(b.press(QStringLiteral("skipButton")));
        QVERIFY(b.waitForScreen(QStringLiteral("setup")));
        QVERIFY(b.press(QStringLiteral("syncButton")));
        QVERIFY(sendAccount(b, syncServer.base(), email));
        QVERIFY2(b.waitForScreen(QStringLiteral("shell")), qPrintable(b.ask(QStringLiteral("sync"))));
        QCOMPARE(b.ask(QStringLiteral("source")), QStringLiteral("My Provider"));
        QCOMPARE(b.ask(QStringLiteral("favorites")), QStringLiteral("0"));

        // A channel joins My list on the first, from its watch page; the first syncs.
        QVERIFY(a.key(Qt::Key_Escape));
        QVERIFY(a.waitFor(QStringLiteral("page"), QString(), 10000));
        QVERIFY(enterRail(a, QStringLiteral("rail1")));
        QVERIFY(a.key(Qt::Key_Return));
        QVERIFY(a.waitFor(QStringLiteral("tab"), QStringLiteral("1")));
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         if (a.focused() == QLatin1String("rail1")) a.key(Qt::Key_Right);
                         return a.focused().startsWith(QLatin1String("tile"));
                     },
                     30000),
                 qPrintable(a.ask(QStringLiteral("focused"))));
        QVERIFY(a.key(Qt::Key_Return));
        QVERIFY(a.waitFor(QStringLiteral("page"), QStringLiteral("WatchScreen")));
        QVERIFY(a.waitFor(QStringLiteral("focus myListPill"), QStringLiteral("ok"), 10000));
        QVERIFY(a.key(Qt::Key_Return));
        QVERIFY(a.waitFor(QStringLiteral("favorites"), QStringLiteral("1"), 10000));
        QVERIFY(a.key(Qt::Key_Escape));
        QVERIFY(a.waitFor(QStringLiteral("page"), QString(), 10000));
        QCOMPARE(openSyncPage(a), QString());
        QVERIFY2(syncNow(a), qPrintable(a.ask(QStringLiteral("sync"))));

        // The second has it after its own sync.
        QCOMPARE(openSyncPage(b), QString());
        QVERIFY2(syncNow(b), qPrintable(b.ask(QStringLiteral("sync"))));
        QCOMPARE(b.ask(QStringLiteral("favorites")), QStringLiteral("1"));
    }
};

QTEST_MAIN(TstEndToEnd)
#include "tst_end_to_end.moc"
