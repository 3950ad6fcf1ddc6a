// The sync state's start-up surface: what init reads, when the device counts as signed in, the
// change timer that runs once 45 seconds after the first change, and the outcome of a run.
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "state/sync_state.h"
#include "util/error.h"
#include "util/wait.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

using namespace kv;

namespace {

// A session whose runs do what the test says.
class FakeSession final : public SyncSession {
public:
    // The plan is shared by the fixture and every session the connector creates, so a test can
    // change it after the state exists and the next run sees the change. The sessions only hold a
    // pointer to it, so it must outlive them.
    struct Plan {
        int runs = 0;
        bool writeKeys = false;
        std::function<void()> fail; // throws when set
        bool hold = false;          // waits for `release` before finishing
        // Not owned. The tests point it at a local single-shot QTimer and start that timer only
        // after they have checked the state of the held run.
        QTimer *release = nullptr;
    };
    explicit FakeSession(Plan *plan) : m_plan(plan) {}
    // The call is counted before anything else, so held runs and failing runs count too. If `fail`
    // throws, the exception leaves the coroutine before `applied` is reached, and the run never
    // reports applied values.
    QCoro::Task<SyncReport> run(SyncRunHooks hooks) override {
        ++m_plan->runs;
        if (m_plan->hold) {
            // The timer's signal is watched by a slot without arguments: awaiting it directly would
            // bind its private-signal tag to a null reference.
            bool fired = false;
            // The lambda only sets a flag, so the timer's private-signal tag is never taken. The
            // connection is removed before the coroutine returns, because the lambda refers to a
            // local that dies with the frame.
            const auto watch = QObject::connect(m_plan->release, &QTimer::timeout, [&fired] { fired = true; });
            // The loop polls every 5 ms, so the coroutine keeps yielding to the event loop. This
            // lets the test call `release.start(0)` and the timer fire while `run` is suspended.
            while (!fired) {
                auto pause = QCoro::sleepFor(std::chrono::milliseconds(5));
                co_await pause;
            }
            QObject::disconnect(watch);
        }
        if (m_plan->fail) m_plan->fail();
        // Values are applied only when the plan asks for it. A `current` hook, when set, can veto
        // the apply by returning false.
        if (m_plan->writeKeys && (!hooks.current || hooks.current())) hooks.applied();
        co_return SyncReport{};
    }
    // Account operations finish at once and do nothing. The server and token are fixed.
    QCoro::Task<> signOut() override { co_return; }
    QCoro::Task<> deleteAccount(QString) override { co_return; }
    QCoro::Task<> changePassword(QString, QString) override { co_return; }
    QString server() const override { return QStringLiteral("https://sync.example.org"); }
    QString token() const override { return QStringLiteral("tok"); }

private:
    Plan *m_plan;
};

class FakeConnector final : public SyncConnector {
public:
    explicit FakeConnector(FakeSession::Plan *plan) : m_plan(plan) {}
    // No session comes back when the server or token is empty. The second argument is ignored.
    std::shared_ptr<SyncSession> resume(QString server, QString, QString token) override {
        if (server.isEmpty() || token.isEmpty()) return nullptr;
        return std::make_shared<FakeSession>(m_plan);
    }
    // Sign-in always succeeds and echoes the given email, with a session bound to the same plan.
    QCoro::Task<SyncSignedIn> signIn(QString, QString email, QString, bool, QString) override {
        co_return SyncSignedIn{std::make_shared<FakeSession>(m_plan), email};
    }

private:
    FakeSession::Plan *m_plan;
};

} // namespace

class TestSyncState : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A new store is made in `init` for each test, each with its own file, so stored values never
    // carry over from one test to the next.
    std::unique_ptr<PrefsStore> m_store;
    MemorySecretStore m_secrets;
    FakeSession::Plan m_plan;

    // `withFactory == false` leaves the state without a connector, which is the "no sync client"
    // row. `init` is driven to completion here, so the store and secrets have been read before any
    // check runs.
    std::unique_ptr<SyncState> make(bool withFactory = true) {
        auto s = std::make_unique<SyncState>();
        if (withFactory) s->setConnector(std::make_shared<FakeConnector>(&m_plan));
        waitTask(s->init(m_store.get(), &m_secrets));
        return s;
    }
    // Writes the values the state reads at start-up: server, email and the automatic flag to the
    // prefs store, and the token to the secret store. It has to run before `make`.
    void signIn(bool autoSync = true) {
        m_store->setString(QStringLiteral("syncServer"), QStringLiteral("https://sync.example.org"));
        m_store->setString(QStringLiteral("syncEmail"), QStringLiteral("me@example.org"));
        m_store->setBool(QStringLiteral("syncAuto"), autoSync);
        waitTask(m_secrets.write(QStringLiteral("sync:token"), QStringLiteral("tok")));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function. The static counter gives each one a fresh
    // file, e.g. `prefs-1.json`, then `prefs-2.json`.
    void init() {
        static int n = 0;
        m_store = std::make_unique<PrefsStore>(m_dir.filePath(QStringLiteral("prefs-%1.json").arg(++n)));
        m_secrets = MemorySecretStore();
        m_plan = FakeSession::Plan();
    }

    // Signed in, but with automatic sync off. The device should count as signed in without the
    // periodic timer running.
    void initReadsTheStoreAndKeychain() {
        signIn(false);
        m_store->setInt(QStringLiteral("syncLast"), 1'700'000'000'000);
        auto s = make();
        QCOMPARE(s->server(), QStringLiteral("https://sync.example.org"));
        QCOMPARE(s->email(), QStringLiteral("me@example.org"));
        QVERIFY(!s->autoSync());
        QCOMPARE(s->lastSync().toMSecsSinceEpoch(), 1'700'000'000'000);
        QVERIFY(s->signedIn());
        QVERIFY(!s->periodicTimerRunning()); // automatic sync off
        QVERIFY(!s->busy());
    }

    // With nothing stored, automatic sync defaults to on, yet no timer runs because there is no
    // token or server.
    void defaultsOnAnEmptyStore() {
        auto s = make();
        QVERIFY(s->server().isEmpty());
        QVERIFY(s->autoSync());
        QVERIFY(!s->lastSync().isValid());
        QVERIFY(!s->signedIn());
        QVERIFY(!s->periodicTimerRunning());
    }

    // Each row removes exactly one thing sign-in needs: a readable keychain, the token, the
    // server, or a connector.
    void signedOutWithoutTokenServerOrClient_data() {
        QTest::addColumn<QString>("why");
        QTest::newRow("keychain fails") << "keychain";
        QTest::newRow("no token") << "token";
        QTest::newRow("no server") << "server";
        QTest::newRow("no sync client") << "client";
    }
    void signedOutWithoutTokenServerOrClient() {
        QFETCH(QString, why);
        signIn();
        if (why == u"keychain") m_secrets.setFailure(QStringLiteral("The keychain is locked."));
        if (why == u"token") waitTask(m_secrets.remove(QStringLiteral("sync:token")));
        if (why == u"server") m_store->remove(QStringLiteral("syncServer"));
        // The connector is left out only for the "client" row.
        auto s = make(why != u"client");
        QVERIFY(!s->signedIn());
        // While signed out, a change arms no timer and a manual sync calls no session.
        s->localChange();
        QVERIFY(!s->changeTimerPending());
        waitTask(s->syncNow());
        QCOMPARE(m_plan.runs, 0);
        QVERIFY(!s->lastSync().isValid());
    }

    void signedInWithAutoSyncRunsThePeriodicTimer() {
        signIn();
        auto s = make();
        QVERIFY(s->periodicTimerRunning());
        // `setAuto` both stops the periodic timer and persists the flag. With the flag off, a
        // local change no longer arms the change timer.
        s->setAuto(false);
        QVERIFY(!s->periodicTimerRunning());
        QCOMPARE(m_store->getBool(QStringLiteral("syncAuto")), std::optional<bool>(false));
        s->localChange();
        QVERIFY(!s->changeTimerPending());
        s->setAuto(true);
        QVERIFY(s->periodicTimerRunning());
    }

    void laterChangesDoNotMoveTheChangeTimer() {
        signIn();
        auto s = make();
        s->localChange();
        QVERIFY(s->changeTimerPending());
        const int left = s->changeTimeLeftMs();
        // Leaves 5 s of slack for start-up, so the check holds on a slow machine.
        QVERIFY(left > SyncState::changeDelayMs - 5000);
        QTest::qWait(60);
        // A change while pending does nothing: the one run stays due 45 s after the first change.
        s->localChange();
        QVERIFY(s->changeTimerPending());
        // 60 ms have passed, so the time left must have dropped by at least 50 ms. If `left` was
        // 44 990, it must now be at most 44 940. Had the second change restarted the timer, the
        // value would be back near the full delay.
        QVERIFY(s->changeTimeLeftMs() <= left - 50);
    }

    void runStoresTheTimeAndCallsApplied() {
        signIn();
        auto s = make();
        int applied = 0;
        s->onApplied = [&] { ++applied; };
        m_plan.writeKeys = true;
        // Counts `changed` notices. The run should emit exactly two: one when it becomes busy and
        // one when it finishes.
        QSignalSpy notified(s.get(), &SyncState::changed);
        waitTask(s->syncNow(true));
        QCOMPARE(m_plan.runs, 1);
        QCOMPARE(applied, 1);
        QVERIFY(s->lastSync().isValid());
        // The last-sync time is stored in milliseconds under the same key `init` reads back.
        QCOMPARE(m_store->getInt(QStringLiteral("syncLast")),
                 std::optional<qint64>(s->lastSync().toMSecsSinceEpoch()));
        QVERIFY(s->error().isEmpty());
        QCOMPARE(notified.count(), 2); // busy, then done
        QVERIFY(!s->busy());
    }

    // An `AppError` shows its own text. Any other `std::exception` is shown as "Sync stopped: "
    // followed by its `what()`, so "disk full" becomes "Sync stopped: disk full".
    void failuresBecomeTheErrorText_data() {
        QTest::addColumn<bool>("appError");
        QTest::addColumn<QString>("text");
        QTest::newRow("sync failure") << true << "The sync server rejected the request.";
        QTest::newRow("other failure") << false << "Sync stopped: disk full";
    }
    void failuresBecomeTheErrorText() {
        QFETCH(bool, appError);
        QFETCH(QString, text);
        signIn();
        auto s = make();
        m_plan.fail = [appError] {
            if (appError) throw AppError(QStringLiteral("The sync server rejected the request."));
            throw std::runtime_error("disk full");
        };
        waitTask(s->syncNow());
        QCOMPARE(s->error(), text);
        // A failed run does not record a sync time.
        QVERIFY(!s->lastSync().isValid());
        QVERIFY(!s->busy());

        // A quiet run keeps the old text while it runs; a run from the sync page clears it first.
        m_plan.fail = nullptr;
        QTimer release;
        release.setSingleShot(true);
        m_plan.hold = true;
        m_plan.release = &release;
        // The task starts at once and suspends inside the held run. The state is therefore busy
        // here while the test checks the error text.
        auto quiet = s->syncNow(true);
        QVERIFY(s->busy());
        QCOMPARE(s->error(), text);
        // A zero delay fires on the next event-loop pass. The held run then finishes without
        // failing, which clears the error.
        release.start(0);
        waitTask(std::move(quiet));
        QVERIFY(s->error().isEmpty());

        // Leaves an error in place, so the next check can show that a run started without `true`
        // clears it before the run finishes.
        m_plan.fail = [] { throw AppError(QStringLiteral("again")); };
        m_plan.hold = false;
        waitTask(s->syncNow(true));
        QCOMPARE(s->error(), QStringLiteral("again"));
        m_plan.fail = nullptr;
        m_plan.hold = true;
        auto loud = s->syncNow();
        QVERIFY(s->busy());
        QVERIFY(s->error().isEmpty());
        release.start(0);
        waitTask(std::move(loud));
        QVERIFY(s->error().isEmpty());
    }

    void oneRunAtATime() {
        signIn();
        auto s = make();
        QTimer release;
        release.setSingleShot(true);
        m_plan.hold = true;
        m_plan.release = &release;
        auto first = s->syncNow(true);
        QVERIFY(s->busy());
        // A second request while one run is held returns without starting another run.
        waitTask(s->syncNow(true)); // ignored while busy
        QCOMPARE(m_plan.runs, 1);
        release.start(0);
        waitTask(std::move(first));
        QVERIFY(!s->busy());
        QCOMPARE(m_plan.runs, 1);
    }

    // The timers, shortened: ten changes in a row make one run, after the first change; the
    // periodic timer runs on every tick; lifecycle events run only with automatic sync on.
    void changeTimerRunsOnceForManyChanges() {
        signIn();
        auto s = make();
        // Shortens only the change delay to 300 ms. The period stays at its default, so no
        // periodic run can interfere.
        s->setTimerLengths(300, SyncState::periodMs);
        // Ten changes, 10 ms apart, span about 100 ms. All of them fall inside the first 300 ms
        // window, so they should give a single run.
        for (int i = 0; i < 10; ++i) {
            s->localChange();
            QTest::qWait(10);
        }
        QTRY_COMPARE(m_plan.runs, 1);
        QTRY_VERIFY(!s->busy());
        QVERIFY(!s->changeTimerPending());
        // Waits two more delays to show the earlier changes left nothing pending.
        QTest::qWait(600);
        QCOMPARE(m_plan.runs, 1);

        // A run that wrote values here reloads the states, whose notices arm the timer again.
        m_plan.writeKeys = true;
        // Each applied run reports a change, as a reloading state would. Run 2 therefore arms the
        // timer again, and run 3 applies nothing, which stops the chain.
        s->onApplied = [&] { s->localChange(); };
        waitTask(s->syncNow(true));
        QCOMPARE(m_plan.runs, 2);
        QVERIFY(s->changeTimerPending());
        m_plan.writeKeys = false;
        QTRY_COMPARE(m_plan.runs, 3);
    }

    void periodicTimerRunsOnEveryTick() {
        signIn();
        auto s = make();
        // A 100 ms period with the change delay at its default. Two or more runs show that the
        // timer repeats.
        s->setTimerLengths(SyncState::changeDelayMs, 100);
        QTRY_VERIFY(m_plan.runs >= 2);
        s->setAuto(false);
        QTRY_VERIFY(!s->busy());
        const int runs = m_plan.runs;
        // Three periods pass with automatic sync off, and none of them may add a run.
        QTest::qWait(300);
        QCOMPARE(m_plan.runs, runs);
    }

    void lifecycleFollowsTheAutomaticFlag_data() {
        QTest::addColumn<bool>("autoSync");
        QTest::newRow("automatic") << true;
        QTest::newRow("by hand only") << false;
    }
    void lifecycleFollowsTheAutomaticFlag() {
        QFETCH(bool, autoSync);
        signIn(autoSync);
        auto s = make();
        // The start-up run happens either way.
        waitTask(s->syncNow(true));
        QCOMPARE(m_plan.runs, 1);
        QCOMPARE(s->periodicTimerRunning(), autoSync);
        s->lifecycle();
        QTRY_VERIFY(!s->busy());
        // With the flag on, `lifecycle` adds a second run. Without it, the count stays at 1.
        QCOMPARE(m_plan.runs, autoSync ? 2 : 1);
    }

    // Signing out drops a pending change timer; after a new sign-in the next change arms it again.
    void signOutCancelsThePendingChange() {
        signIn();
        auto s = make();
        s->localChange();
        QVERIFY(s->changeTimerPending());
        waitTask(s->signOut());
        QVERIFY(!s->changeTimerPending());
        QVERIFY(!s->periodicTimerRunning());
        // The email survives sign-out.
        QCOMPARE(s->email(), QStringLiteral("me@example.org"));
        // A successful sign-in gives an empty optional. Automatic sync is still on from the
        // fixture, so the periodic timer restarts.
        QVERIFY(!waitTask(s->signIn(QStringLiteral("https://sync.example.org"), QStringLiteral("me@example.org"),
                                    QStringLiteral("pw"), false))
                     .has_value());
        QVERIFY(s->periodicTimerRunning());
        s->localChange();
        QVERIFY(s->changeTimerPending());
    }
};

// The runner builds a QCoreApplication, whose event loop the timers and `qWait` need.
QTEST_GUILESS_MAIN(TestSyncState)
#include "tst_sync_state.moc"
