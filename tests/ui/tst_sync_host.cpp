// Sync at the edges of the application's life, against the project's sync server: the window going
// away (minimised or hidden) and coming back from there each start one quiet run, a window that
// only loses the focus starts none, and the last run before quitting is waited for (joined when
// one is already under way).
#include "app_state_fixture.h"
#include "platform/app_lifecycle.h"
#include "state/sync_state.h"
#include "support/sync_server.h"
#include "sync/sync_session.h"
#include "sync_host.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// One installation for these tests: a state fixture and a sync state whose connector talks to real
// servers through the fixture's store and keychain.
struct Device {
    StateFixture f;
    SyncState sync;

    Device() {
        sync.setConnector(std::make_shared<ServerConnector>(f.store.get(), &f.secrets));
        waitTask(sync.init(f.store.get(), &f.secrets));
        // After a run applies remote data, profiles, settings and app preferences are reloaded
        // from the store. This is how device b in quittingWaitsForTheLastRun comes to report the
        // language "it".
        sync.onApplied = [this] {
            f.profiles->reload();
            f.settings->reloadFromPrefs();
            f.app->reloadFromPrefs();
        };
    }
};

} // namespace

class TestSyncHost : public QObject {
    Q_OBJECT

    std::unique_ptr<SyncServerProcess> m_server;
    int m_accounts = 0;

    void signIn(Device &d) {
        // Passing true creates the account. An empty optional means success; otherwise it holds
        // the message that fails the test.
        const auto failed = waitTask(d.sync.signIn(m_server->base(), QStringLiteral("host%1@example.org").arg(++m_accounts),
                                                   QStringLiteral("correct horse 1"), true));
        QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
    }

private Q_SLOTS:
    void initTestCase() {
        // One server process serves every test in the class. If it did not start, its failure text
        // is shown and the whole class stops.
        m_server = std::make_unique<SyncServerProcess>();
        QVERIFY2(m_server->running(), qPrintable(m_server->failure()));
    }

    void windowComingAndGoing_data() {
        QTest::addColumn<QList<Lifecycle>>("states");
        QTest::addColumn<bool>("autoSync");
        QTest::addColumn<int>("runs");
        using L = Lifecycle;
        // The runs column counts runEnded signals. Inactive then resumed gives 0, so getting the
        // focus back starts nothing. Hidden then resumed gives 2, one run on each step.
        QTest::newRow("focus lost and back") << QList<L>{L::inactive, L::resumed} << true << 0;
        QTest::newRow("minimised") << QList<L>{L::inactive, L::hidden} << true << 1;
        QTest::newRow("minimised and restored") << QList<L>{L::hidden, L::resumed} << true << 2;
        QTest::newRow("paused, hidden, back") << QList<L>{L::paused, L::hidden, L::resumed} << true << 2;
        QTest::newRow("automatic sync off") << QList<L>{L::hidden, L::resumed} << false << 0;
    }
    void windowComingAndGoing() {
        QFETCH(QList<Lifecycle>, states);
        QFETCH(bool, autoSync);
        QFETCH(int, runs);
        Device d;
        signIn(d);
        d.sync.setAuto(autoSync);
        AppLifecycle lifecycle;
        SyncHost host(d.sync, lifecycle);
        QSignalSpy ended(&d.sync, &SyncState::runEnded);
        for (Lifecycle state : states) {
            lifecycle.setState(state);
            // Each run is waited out before the next state is set, so runs never overlap and each
            // counts once.
            QTRY_VERIFY(!d.sync.busy());
        }
        QCOMPARE(ended.count(), runs);
        QVERIFY2(d.sync.error().isEmpty(), qPrintable(d.sync.error()));
    }

    // The last run before quitting reaches the server: another device sees the change.
    void quittingWaitsForTheLastRun() {
        Device a, b;
        signIn(a);
        // The second device signs in to the same account without creating it. The negated result
        // means no error was returned.
        QVERIFY(!waitTask(b.sync.signIn(m_server->base(), a.sync.email(), QStringLiteral("correct horse 1"), false)));
        AppLifecycle lifecycle;
        SyncHost host(a.sync, lifecycle);
        a.f.settings->set(QStringLiteral("language"), Json("it"));
        QSignalSpy ended(&a.sync, &SyncState::runEnded);
        host.beforeQuit(std::chrono::seconds(20));
        // The count is checked with no waiting, so beforeQuit has returned only after the run
        // ended.
        QCOMPARE(ended.count(), 1);
        QVERIFY(!a.sync.busy());
        QVERIFY2(a.sync.error().isEmpty(), qPrintable(a.sync.error()));

        // This non-quiet run pulls the change from the server; onApplied then reloads the settings
        // that are compared below.
        waitTask(b.sync.syncNow(false));
        QVERIFY2(b.sync.error().isEmpty(), qPrintable(b.sync.error()));
        QCOMPARE(b.f.settings->language(), QStringLiteral("it"));
    }

    void quittingJoinsARunUnderWay() {
        Device d;
        signIn(d);
        AppLifecycle lifecycle;
        SyncHost host(d.sync, lifecycle);
        QSignalSpy ended(&d.sync, &SyncState::runEnded);
        auto running = d.sync.syncNow(true);
        QVERIFY(d.sync.busy());
        // A quiet run is already under way here. Quitting joins it instead of starting a second
        // one, so exactly one run ends.
        host.beforeQuit(std::chrono::seconds(20));
        QVERIFY(!d.sync.busy());
        QCOMPARE(ended.count(), 1);
        waitTask(std::move(running));
    }

    void quittingSignedOutOrByHandDoesNothing() {
        Device out;
        AppLifecycle lifecycle;
        SyncHost idle(out.sync, lifecycle);
        QSignalSpy none(&out.sync, &SyncState::runEnded);
        // A device that never signed in gets no run on quit, using the default wait.
        idle.beforeQuit();
        QCOMPARE(none.count(), 0);

        Device byHand;
        signIn(byHand);
        // Signed in but with automatic sync off, quitting starts no run either.
        byHand.sync.setAuto(false);
        SyncHost host(byHand.sync, lifecycle);
        QSignalSpy ended(&byHand.sync, &SyncState::runEnded);
        host.beforeQuit();
        QCOMPARE(ended.count(), 0);
    }
};

QTEST_MAIN(TestSyncHost)
#include "tst_sync_host.moc"
