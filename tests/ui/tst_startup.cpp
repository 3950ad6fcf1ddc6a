// The start-up order: every step in its documented place, recorded through doubles of the
// platform, the application state, the notifier and the sync session; and the two error hooks
// writing to a real playback journal.
#include "app_state_double.h"
#include "error_hooks.h"
#include "guide/reminders.h"
#include "net/net_config.h"
#include "playback/crash_journal.h"
#include "startup.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "state/sync_state.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "support/failures.h"
#include "util/error.h"
#include "util/unhandled.h"
#include "util/wait.h"

#include <QCoro/QCoroTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <thread>

using namespace kv;
using namespace kv::test;
using kv::test::RecordingAppState;

namespace {

class RecordingNotifier final : public ReminderNotifier {
public:
    bool supported() const override { return true; }
    QCoro::Task<bool> ensurePermission() override { co_return true; }
    QCoro::Task<> schedule(Reminder, QDateTime, QString) override { co_return; }
    QCoro::Task<> cancel(int) override { co_return; }
    QCoro::Task<> cancelAll() override { co_return; }
};

class RecordingSession final : public SyncSession {
public:
    RecordingSession(QStringList *log, bool writesKeys) : m_log(log), m_writesKeys(writesKeys) {}
    QCoro::Task<SyncReport> run(SyncRunHooks hooks) override {
        m_log->append(QStringLiteral("sync run"));
        if (m_writesKeys) hooks.applied();
        co_return SyncReport{};
    }
    QCoro::Task<> signOut() override { co_return; }
    QCoro::Task<> deleteAccount(QString) override { co_return; }
    QCoro::Task<> changePassword(QString, QString) override { co_return; }
    QString server() const override { return QStringLiteral("https://sync.example.org"); }
    QString token() const override { return QStringLiteral("t0ken"); }

private:
    QStringList *m_log;
    bool m_writesKeys;
};

class RecordingConnector final : public SyncConnector {
public:
    RecordingConnector(QStringList *log, const bool *writesKeys) : m_log(log), m_writesKeys(writesKeys) {}
    std::shared_ptr<SyncSession> resume(QString, QString, QString) override {
        return std::make_shared<RecordingSession>(m_log, *m_writesKeys);
    }
    QCoro::Task<SyncSignedIn> signIn(QString, QString email, QString, bool, QString) override {
        co_return SyncSignedIn{std::make_shared<RecordingSession>(m_log, *m_writesKeys), email};
    }

private:
    QStringList *m_log;
    const bool *m_writesKeys;
};

// Records every step and does the real work against a store in a temporary folder.
class RecordingPlatform final : public StartupPlatform {
public:
    explicit RecordingPlatform(const QString &dir) : store(dir + QStringLiteral("/preferences.json")) {}

    void resetPerformanceMarks() override { log << QStringLiteral("perf reset"); }
    void performanceMark(const QString &label) override { log << QStringLiteral("mark ") + label; }
    void initToolkit() override { log << QStringLiteral("toolkit"); }
    void limitImageCache(const ImageCacheLimits &l) override {
        log << QStringLiteral("image cache %1 images %2 bytes").arg(l.maxImages).arg(l.maxBytes);
    }
    void installToolkitErrorHook() override { log << QStringLiteral("toolkit error hook"); }
    void installAsyncErrorHook() override { log << QStringLiteral("async error hook"); }
    bool initPlayerEngine() override {
        log << QStringLiteral("player engine");
        return engineWorks;
    }
    void setLivePreviewReady() override { log << QStringLiteral("live previews"); }
    void initCrashJournal() override { log << QStringLiteral("crash journal"); }
    QCoro::Task<> initDeviceInfo() override {
        log << QStringLiteral("device info");
        co_return;
    }
    QCoro::Task<> loadSettings(SettingsState &s) override {
        log << QStringLiteral("settings");
        auto init = s.init(&store, &secrets);
        co_await init;
    }
    QCoro::Task<> loadProfiles(ProfilesState &p) override {
        log << QStringLiteral("profiles");
        auto init = p.init(&store);
        co_await init;
    }
    std::unique_ptr<IAppStateStartup> createAppState() override {
        log << QStringLiteral("app create");
        auto app = std::make_unique<RecordingAppState>(&log);
        app->sources = sources;
        appState = app.get();
        return app;
    }
    QCoro::Task<> loadSync(SyncState &s) override {
        log << QStringLiteral("sync");
        s.setConnector(std::make_shared<RecordingConnector>(&log, &syncWritesKeys));
        auto init = s.init(&store, &secrets);
        co_await init;
    }
    void restoreDockIcon(AppIcon icon) override { log << QStringLiteral("dock icon ") + icon.key(); }
    ReminderNotifier *createNotifier(std::function<void(const QString &)> onTapped) override {
        log << QStringLiteral("notifier create");
        tap = std::move(onTapped);
        return &notifier;
    }
    QCoro::Task<std::optional<QString>> initNotifier() override {
        log << QStringLiteral("notifier init");
        co_return launchPayload;
    }
    void afterFirstFrame(std::function<void()> callback) override {
        log << QStringLiteral("first frame callback");
        firstFrame = std::move(callback);
    }
    void runRootView(const StartupStates &s) override {
        log << QStringLiteral("root view");
        shown = s;
    }

    void signInToSync(bool autoSync) {
        store.setString(QStringLiteral("syncServer"), QStringLiteral("https://sync.example.org"));
        store.setBool(QStringLiteral("syncAuto"), autoSync);
        waitTask(secrets.write(QStringLiteral("sync:token"), QStringLiteral("t0ken")));
    }

    QStringList log;
    PrefsStore store;
    MemorySecretStore secrets;
    RecordingNotifier notifier;
    RecordingAppState *appState = nullptr;
    std::function<void(const QString &)> tap;
    std::function<void()> firstFrame;
    std::optional<QString> launchPayload;
    StartupStates shown;
    int sources = 0;
    bool engineWorks = true;
    bool syncWritesKeys = false;
};

// Runs the start-up, then lets the sync run it started end (it waits for the preferences to be
// written): the objects of a test go at its end, and no run may be left waiting on them.
bool runStartup(Startup &startup) {
    waitTask(startup.run());
    const SyncState *sync = startup.states().sync;
    return sync && QTest::qWaitFor([sync] { return !sync->busy(); });
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }

    void runsEveryStepInOrder() {
        QTemporaryDir dir;
        RecordingPlatform p(dir.path());
        p.signInToSync(true);
        p.launchPayload = QStringLiteral("live:7");
        Startup startup(p);
        QSignalSpy done(&startup, &Startup::done);
        QVERIFY(runStartup(startup));

        const QStringList expected = {
            QStringLiteral("perf reset"),
            QStringLiteral("toolkit"),
            QStringLiteral("image cache 300 images 50331648 bytes"),
            QStringLiteral("toolkit error hook"),
            QStringLiteral("async error hook"),
            QStringLiteral("player engine"),
            QStringLiteral("live previews"),
            QStringLiteral("crash journal"),
            QStringLiteral("device info"),
            QStringLiteral("settings"),
            QStringLiteral("profiles"),
            QStringLiteral("app create"),
            QStringLiteral("app bindSettings"),
            QStringLiteral("app bindProfiles"),
            QStringLiteral("mark settings ready"),
            QStringLiteral("app init"),
            QStringLiteral("mark state ready"),
            QStringLiteral("dock icon crown"),
            QStringLiteral("notifier create"),
            QStringLiteral("notifier init"),
            QStringLiteral("app attachNotifier"),
            QStringLiteral("app setPendingOpen live:7"),
            QStringLiteral("app startReminderWatch"),
            QStringLiteral("sync"),
            QStringLiteral("sync run"),
            QStringLiteral("first frame callback"),
            QStringLiteral("root view"),
        };
        QCOMPARE(p.log, expected);
        QCOMPARE(done.count(), 1);
        QVERIFY(startup.finished());

        // The links made on the way: the application state holds the settings, the profiles and
        // the notifier; the settings follow the profiles; the view gets the very same objects.
        const StartupStates s = startup.states();
        QCOMPARE(p.appState->settings, s.settings);
        QCOMPARE(p.appState->profiles, s.profiles);
        QCOMPARE(p.appState->notifier, &p.notifier);
        QCOMPARE(p.shown.app, s.app);
        QCOMPARE(p.shown.sync, s.sync);
        QVERIFY(s.sync->signedIn());
        QTRY_VERIFY(s.sync->lastSync().isValid());

        // The first drawn frame records its mark.
        QVERIFY(p.firstFrame);
        p.firstFrame();
        QCOMPARE(p.log.last(), QStringLiteral("mark first frame"));

        // A second run does nothing.
        p.log.clear();
        QVERIFY(runStartup(startup));
        QVERIFY(p.log.isEmpty());
    }

    void livePreviewsWaitForAWorkingEngine() {
        QTemporaryDir dir;
        RecordingPlatform p(dir.path());
        p.engineWorks = false;
        Startup startup(p);
        QVERIFY(runStartup(startup));
        QVERIFY(p.log.contains(QStringLiteral("player engine")));
        QVERIFY(!p.log.contains(QStringLiteral("live previews")));
        QCOMPARE(p.log.last(), QStringLiteral("root view"));
        // Signed out: the start-up sync has nothing to do.
        QVERIFY(!p.log.contains(QStringLiteral("sync run")));
        QVERIFY(!startup.states().sync->signedIn());
    }

    void onboardingAndDockIconFromTheStore_data() {
        QTest::addColumn<int>("sources");
        QTest::addColumn<bool>("storedOnboarded");
        QTest::addColumn<QString>("storedIcon");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QString>("icon");
        QTest::newRow("older installation with sources") << 2 << false << "bold" << true << "bold";
        QTest::newRow("first launch") << 0 << false << "" << false << "crown";
        QTest::newRow("onboarded, unknown icon") << 1 << true << "sparkle" << true << "crown";
        QTest::newRow("onboarded without sources") << 0 << true << "screen" << true << "screen";
    }
    void onboardingAndDockIconFromTheStore() {
        QFETCH(int, sources);
        QFETCH(bool, storedOnboarded);
        QFETCH(QString, storedIcon);
        QFETCH(bool, onboarded);
        QFETCH(QString, icon);
        QTemporaryDir dir;
        RecordingPlatform p(dir.path());
        p.sources = sources;
        p.store.setBool(QStringLiteral("onboarded"), storedOnboarded);
        if (!storedIcon.isEmpty()) p.store.setString(QStringLiteral("appIcon"), storedIcon);
        Startup startup(p);
        QVERIFY(runStartup(startup));
        QCOMPARE(startup.states().settings->onboarded(), onboarded);
        QCOMPARE(p.store.getBool(QStringLiteral("onboarded")).value_or(false), onboarded);
        QVERIFY2(p.log.contains(QStringLiteral("dock icon ") + icon), qPrintable(p.log.join(u'|')));
        // Marked before the icon and the notifier.
        QVERIFY(p.log.indexOf(QStringLiteral("mark state ready")) <
                p.log.indexOf(QStringLiteral("dock icon ") + icon));
    }

    void notificationsReachTheApplicationState() {
        QTemporaryDir dir;
        RecordingPlatform p(dir.path());
        Startup startup(p);
        QVERIFY(runStartup(startup));
        // No launch payload: nothing waits.
        QVERIFY(!p.appState->pendingOpen);
        QVERIFY(!p.log.join(u'|').contains(QStringLiteral("setPendingOpen")));
        // A tap while running goes through openFromNotification, which notifies.
        QSignalSpy changed(p.appState, &RecordingAppState::changed);
        QVERIFY(p.tap);
        p.tap(QStringLiteral("live:42"));
        QCOMPARE(p.appState->pendingOpen, std::optional<QString>(QStringLiteral("live:42")));
        QCOMPARE(p.log.last(), QStringLiteral("app openFromNotification live:42"));
        QCOMPARE(changed.count(), 1);
    }

    void localChangesArmTheSyncTimer_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("autoSync");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("armed");
        for (const char *source : {"app", "settings", "profiles"}) {
            QTest::addRow("signed in, auto, %s", source) << true << true << source << true;
            QTest::addRow("signed in, manual, %s", source) << true << false << source << false;
            QTest::addRow("signed out, %s", source) << false << true << source << false;
        }
    }
    void localChangesArmTheSyncTimer() {
        QFETCH(bool, signedIn);
        QFETCH(bool, autoSync);
        QFETCH(QString, source);
        QFETCH(bool, armed);
        QTemporaryDir dir;
        RecordingPlatform p(dir.path());
        if (signedIn) p.signInToSync(autoSync);
        Startup startup(p);
        QVERIFY(runStartup(startup));
        // The start-up run happens whenever signed in, automatic sync or not.
        QCOMPARE(p.log.contains(QStringLiteral("sync run")), signedIn);
        const StartupStates s = startup.states();
        QVERIFY(!s.sync->changeTimerPending());
        if (source == u"app")
            p.appState->change([](RecordingAppState &) {});
        else if (source == u"settings")
            s.settings->set(QStringLiteral("sortAz"), Json(true));
        else
            s.profiles->add(QStringLiteral("Kim"), false);
        QCOMPARE(s.sync->changeTimerPending(), armed);
    }

    void syncThatWroteKeysReloadsProfilesSettingsThenState() {
        QTemporaryDir dir;
        RecordingPlatform p(dir.path());
        p.signInToSync(true);
        p.syncWritesKeys = true;
        Startup startup(p);
        QVERIFY(runStartup(startup));
        // The start-up run wrote keys: the state was reloaded, and the reloads, being local
        // changes, armed the next sync.
        const qsizetype run = p.log.indexOf(QStringLiteral("sync run"));
        QVERIFY(run > 0);
        QCOMPARE(p.log.at(run + 1), QStringLiteral("app reloadFromPrefs"));
        const StartupStates s = startup.states();
        QVERIFY(s.sync->changeTimerPending());

        QStringList order;
        connect(s.profiles, &ProfilesState::changed, this, [&] { order << QStringLiteral("profiles"); });
        connect(s.settings, &SettingsState::changed, this, [&] { order << QStringLiteral("settings"); });
        connect(p.appState, &RecordingAppState::changed, this, [&] { order << QStringLiteral("app"); });
        s.sync->onApplied();
        QCOMPARE(order, (QStringList{QStringLiteral("profiles"), QStringLiteral("settings"),
                                     QStringLiteral("app")}));
    }

    void userAgentSettingReachesRequests() {
        QTemporaryDir dir;
        RecordingPlatform p(dir.path());
        p.store.setString(QStringLiteral("userAgent"), QStringLiteral("TestAgent/1"));
        Startup startup(p);
        QVERIFY(runStartup(startup));
        QCOMPARE(NetConfig::userAgent, QStringLiteral("TestAgent/1"));
        startup.states().settings->set(QStringLiteral("userAgent"), Json(""));
        QCOMPARE(NetConfig::userAgent, QString());
    }

    void errorsGoToThePlaybackLogRedacted() {
        CrashGuard::initIn(m_dir.path());
        CrashGuard::begin(QStringLiteral("live example.org"));
        installToolkitErrorHook([](const QString &entry) { CrashGuard::log(entry); });
        installAsyncErrorHook([](const QString &entry) { CrashGuard::log(entry); });

        QTest::ignoreMessage(QtWarningMsg,
                             "Image failed: http://user:secret@img.example.org:8080/p.png?token=abc");
        qWarning("Image failed: http://user:secret@img.example.org:8080/p.png?token=abc");
        qDebug("a debug line is no error");

        startDetached(failLater());
        QTRY_VERIFY(CrashGuard::lastLog().contains(QStringLiteral("unhandled")));

        // An exception out of an event handler is reported and the application goes on.
        Failing failing;
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QTRY_VERIFY(CrashGuard::lastLog().contains(QStringLiteral("handler failed")));

        removeToolkitErrorHook();
        setUnhandledErrorHook(nullptr);
        CrashGuard::end();

        const QString log = CrashGuard::lastLog();
        QVERIFY2(
            log.contains(QStringLiteral("] log interface error: Image failed: http://img.example.org:8080")),
            qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("] log unhandled refresh failed for https://provider.example")));
        QVERIFY(log.contains(QStringLiteral("] log unhandled handler failed at http://host.example:81")));
        QVERIFY(!log.contains(QStringLiteral("secret")));
        QVERIFY(!log.contains(QStringLiteral("password")));
        QVERIFY(!log.contains(QStringLiteral("token=")));
        QVERIFY(!log.contains(QStringLiteral("debug line")));
    }

    void warningsFromWorkerThreadsAreLoggedOnTheMainThread() {
        QStringList entries;
        QThread *seen = nullptr;
        installToolkitErrorHook([&](const QString &entry) {
            entries << entry;
            seen = QThread::currentThread();
        });
        QTest::ignoreMessage(QtWarningMsg, "from a worker");
        std::thread worker([] { qWarning("from a worker"); });
        worker.join();
        QTRY_COMPARE(entries, QStringList{QStringLiteral("interface error: from a worker")});
        QCOMPARE(seen, QThread::currentThread());
        removeToolkitErrorHook();
    }

private:
    QTemporaryDir m_dir;
};

int main(int argc, char **argv) {
    // The application object of the real start-up, so that failing event handlers are caught.
    KvApplication app(argc, argv);
    TestStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "moc_app_state_double.cpp"
#include "tst_startup.moc"
