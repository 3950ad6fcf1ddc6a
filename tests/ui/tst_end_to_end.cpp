// The real application, started as its own process on a virtual display with an empty profile
// (settings, data, cache and runtime folders of its own), driven by keys through its drive link
// (KV_DRIVE): onboarding shows first, an M3U source served by a loopback server is added on the
// setup screen, and the shell comes with the playlist's channels; on the Live tab OK on a channel
// opens the watch page (the setting's default), which plays the loopback stream in its stage with
// its Play / pause button focused, and Back returns to that tile. Two such applications, each
// with folders of its own, share My list through the project's sync server: one creates the
// account from its Sync page, the other signs in from the setup screen and receives the playlist,
// and a channel added to My list on the first appears on the second after a sync.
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

// The application under test and the line protocol of its drive link.
class AppUnderTest {
public:
    // `bus`: the session bus to use (a private one); without it the application has none.
    explicit AppUnderTest(const QTemporaryDir &home, const QString &bus = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *dir : {"config", "data", "cache", "runtime", "drive"})
            QDir(home.path()).mkpath(QString::fromLatin1(dir));
        for (const char *dir : {"runtime", "drive"})
            QFile::setPermissions(home.filePath(QString::fromLatin1(dir)),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The link's socket: an absolute path in a folder of ours alone (the application refuses
        // anything else).
        const QString name = home.filePath(QStringLiteral("drive/link"));
        m_server.listen(name);
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("KV_DRIVE"), name);
        env.remove(QStringLiteral("KV_SHOTS"));
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));         // the video needs the OpenGL scene graph
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // never the desktop's own keychain
        if (!bus.isEmpty()) env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(KV_APP_PATH), {});
    }
    ~AppUnderTest() {
        if (m_link) m_link->disconnectFromServer(); // the application quits when its link goes
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool connected(int ms = 60000) {
        if (!m_server.waitForNewConnection(ms)) return false;
        m_link.reset(m_server.nextPendingConnection());
        return m_link != nullptr;
    }
    QString ask(const QString &command) {
        if (!m_link) return {};
        m_link->write(command.toUtf8() + '\n');
        m_link->flush();
        while (!m_link->canReadLine())
            if (!m_link->waitForReadyRead(10000)) return QStringLiteral("<no answer>");
        return QString::fromUtf8(m_link->readLine()).chopped(1);
    }
    // Presses the named control: the focus on it, then OK.
    bool press(const QString &name) {
        if (ask(QStringLiteral("focus ") + name) != QLatin1String("ok")) return false;
        return ask(QStringLiteral("key %1").arg(int(Qt::Key_Return))) == QLatin1String("ok");
    }
    bool typeInto(const QString &name, const QString &text) {
        if (ask(QStringLiteral("focus ") + name) != QLatin1String("ok")) return false;
        return ask(QStringLiteral("type ") + text) == QLatin1String("ok");
    }
    bool key(Qt::Key code) { return ask(QStringLiteral("key %1").arg(int(code))) == QLatin1String("ok"); }
    bool waitFor(const QString &command, const QString &answer, int ms = 30000) {
        return QTest::qWaitFor([&] { return ask(command) == answer; }, ms);
    }
    bool waitForScreen(const QString &screen, int ms = 30000) {
        return waitFor(QStringLiteral("screen"), screen, ms);
    }
    // The innermost named item holding the focus.
    QString focused() { return ask(QStringLiteral("focused")).section(u' ', 0, 0); }

private:
    QLocalServer m_server;
    std::unique_ptr<QLocalSocket> m_link;
    QProcess m_process;
};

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

// Opens the Sync page from the Settings tab of the shell; gives the step that failed, or nothing.
QString openSyncPage(AppUnderTest &app) {
    if (!enterRail(app, QStringLiteral("rail6")) || !app.key(Qt::Key_Return))
        return QStringLiteral("no Settings entry in the rail");
    if (!app.waitFor(QStringLiteral("tab"), QStringLiteral("6"), 10000))
        return QStringLiteral("tab ") + app.ask(QStringLiteral("tab"));
    if (!app.waitFor(QStringLiteral("focus syncEntry"), QStringLiteral("ok"), 10000))
        return QStringLiteral("no Sync row");
    if (!app.key(Qt::Key_Return) || !app.waitFor(QStringLiteral("page"), QStringLiteral("SyncScreen"), 10000))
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
        AppUnderTest app(home);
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
        AppUnderTest a(homeA, bus.address());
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
        AppUnderTest b(homeB, bus.address());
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
