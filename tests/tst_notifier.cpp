// Reminder notifications on the Linux desktop, against a stand-in notification service on a
// private bus that this test starts itself (no activation directories, so no real notification
// service can be started by it).
#include "guide/reminders.h"
#include "platform/freedesktop_notifier.h"
#include "support/factories.h"
#include "support/private_bus.h"
#include "util/clock.h"
#include "util/wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace kv;

namespace {
// The fixed wall-clock start every test hands to its ManualClock; reminder times and show moments
// below are all offsets from it in milliseconds, so 10 * 60'000 is ten minutes after it.
constexpr qint64 kNow = test::kNoon;
// The well-known name the fake claims and the object path it exports and sends its signals from;
// the notifier under test only reaches the fake if it addresses these same two values.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// The reason text the notifier is expected to append to its error messages when nobody owns the
// service name on the bus; the tests compare it exactly, so it must match the notifier's wording.
const QString kNoService = QStringLiteral("no notification service is running.");

// Builds a reminder with a fixed name and title; the title becomes the notification's summary and
// is quoted in the failure text. Tests that need two different reminders at the same time vary the
// channel, which is also what a click hands back.
Reminder reminder(qint64 at, const QString &channel = QStringLiteral("live:17")) {
    return Reminder{channel, QStringLiteral("News One"), QStringLiteral("Evening news"), at};
}
// Turns a millisecond epoch value into the QDateTime that schedule takes as the moment to show the
// notification, which is separate from the reminder's own time.
QDateTime at(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms);
}
} // namespace

// Records what the notifier asks of the notification service and plays the service's signals.
class FakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One Notify call as the fake received it, plus the id it answered with; replaces is the id
    // the notifier asked to replace, 0 when it asks for a new notification.
    struct Shown {
        QString app;
        uint replaces;
        QString summary;
        QString body;
        QStringList actions;
        uint id;
    };

    // Opens its own named connection to the private bus, exports every public slot at kPath and
    // claims the service name. registered records whether the name was taken, so startService can
    // stop the run instead of testing against nobody. firstId is the id the first new notification
    // gets, which lets each test predict ids.
    FakeNotifications(const QString &address, const QString &connectionName, uint firstId)
        : m_bus(QDBusConnection::connectToBus(address, connectionName)), m_nextId(firstId) {
        m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(kService);
    }
    // The object is unregistered first, then the member is replaced by an empty connection before
    // disconnecting by name, because Qt only really closes a named connection once no
    // QDBusConnection still refers to it.
    ~FakeNotifications() override {
        m_bus.unregisterObject(kPath);
        const QString name = m_bus.name();
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name);
    }
    // Gives up the name while the connection stays open, so the bus announces a change of owner; a
    // new fake can then take the same name.
    void stop() { m_bus.unregisterService(kService); }

    // Broadcasts ActionInvoked for an id as a click would; the notifier is expected to react only
    // to the "default" key on its own ids.
    void click(uint id, const QString &action = QStringLiteral("default")) {
        emitSignal(QStringLiteral("ActionInvoked"), {id, action});
    }
    // Broadcasts NotificationClosed with reason 2, the reason the notification specification gives
    // for a notification dismissed by the user.
    void closedByUser(uint id) { emitSignal(QStringLiteral("NotificationClosed"), {id, 2u}); }
    // Answers the Notify calls held back so far.
    void releaseReplies() {
        // Answers go out in the order the calls arrived, each carrying the id Notify chose for
        // that call.
        for (const QDBusMessage &m : std::as_const(m_held))
            m_bus.send(m);
        // Cleared so that a second release does not send the same answers again.
        m_held.clear();
    }

    bool registered = false;
    // When set, Notify still records the call but holds its answer back until releaseReplies, so a
    // test can act while the notifier does not yet know the id.
    bool holdReplies = false;
    // Every Notify call in order of arrival, including calls whose answer is still held.
    QList<Shown> shown;
    // Ids passed to CloseNotification, duplicates kept, so a test can see that a notification was
    // closed exactly once.
    QList<uint> closed;

public Q_SLOTS:
    // Picks the id: the one to replace when it is nonzero, otherwise the next counter value. With
    // firstId 7, a new notification gets 7 and the counter moves to 8; a later call replacing 7
    // answers 7 again and leaves the counter at 8.
    uint Notify(const QString &app, uint replaces, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &, int) {
        const uint id = replaces ? replaces : m_nextId++;
        shown.append({app, replaces, summary, body, actions, id});
        if (holdReplies) {
            // With a delayed reply Qt ignores the slot's return value; the reply built here from
            // the incoming message carries the same id and waits in m_held.
            setDelayedReply(true);
            m_held.append(message().createReply(id));
        }
        return id;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // The three reference parameters are exported as extra D-Bus out arguments after the returned
    // server name.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion) {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

private:
    // The signal is sent from kPath on the service's interface over the fake's own connection, so
    // on the bus it comes from whichever connection currently owns the name.
    void emitSignal(const QString &name, const QVariantList &args) {
        QDBusMessage m = QDBusMessage::createSignal(kPath, kService, name);
        m.setArguments(args);
        m_bus.send(m);
    }

    // The fake's own connection, separate from the notifier's, so every call and signal really
    // crosses the private bus.
    QDBusConnection m_bus;
    uint m_nextId;
    // Replies held back while holdReplies is set, waiting for releaseReplies.
    QList<QDBusMessage> m_held;
};

// Each test builds its own clock, fake service and notifier; the unique_ptrs tear them down at the
// end of that test, so no connection or name carries over.
class TestNotifier : public QObject {
    Q_OBJECT

    test::PrivateBus m_bus;

    std::unique_ptr<FakeNotifications> startService(uint firstId = 41) {
        auto fake = std::make_unique<FakeNotifications>(m_bus.address(), m_bus.nextName("service"), firstId);
        // qFatal rather than QVERIFY, because QVERIFY only returns from a function returning void,
        // and this helper must return the fake.
        if (!fake->registered) qFatal("the stand-in notification service could not take its name");
        return fake;
    }

    // One round trip through the notifier's connection: every answer and signal the service sent
    // before it has reached the notifier.
    static void settle(LocalReminderNotifier &n) { QVERIFY(waitTask(n.ensurePermission())); }

    // A notifier on its own connection to the private bus, initialised.
    std::unique_ptr<LocalReminderNotifier> startNotifier() {
        // Each notifier gets a connection name of its own from nextName, so a test never picks up
        // a connection left by an earlier one.
        auto n = std::make_unique<LocalReminderNotifier>(
            QDBusConnection::connectToBus(m_bus.address(), m_bus.nextName("app")));
        const auto launch = waitTask(n->init());
        if (launch || !n->supported()) qFatal("the notifier did not start on the private bus");
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        // An empty string means the private bus is running; otherwise it holds the reason, which
        // is shown as the failure text.
        const QString failure = m_bus.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void showsAtItsMomentOnTheWallClock() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        auto fake = startService();
        auto n = startNotifier();
        QVERIFY(waitTask(n->ensurePermission()));

        // The reminder itself starts ten minutes on, while the notification is due 200 ms on; the
        // two times are separate.
        const Reminder r = reminder(kNow + 10 * 60'000);
        waitTask(n->schedule(r, at(kNow + 200), QStringLiteral("News One  ·  starts at 12:10")));
        // The timer runs out, but the wall clock has not reached the moment: it waits on.
        QTest::qWait(450);
        // The real 450 ms outlast the 200 ms until the moment, but the ManualClock has not moved,
        // so the notifier must keep the reminder waiting.
        QVERIFY(fake->shown.isEmpty());
        QCOMPARE(n->pendingCount(), 1);

        // Advancing by exactly 200 puts the clock on kNow + 200, the moment itself; QTRY polls
        // because the Notify call has to cross the bus.
        clock.advance(200);
        QTRY_COMPARE(fake->shown.size(), 1);
        const auto &s = fake->shown.first();
        QCOMPARE(s.app, QStringLiteral("Kestrovane"));
        // Nothing was shown for this reminder before, so the notifier asks for a new notification
        // rather than a replacement.
        QCOMPARE(s.replaces, 0u);
        QCOMPARE(s.summary, QStringLiteral("Evening news"));
        QCOMPARE(s.body, QStringLiteral("News One  ·  starts at 12:10"));
        // The first action key is "default", the key a click on the notification itself sends
        // back.
        QCOMPARE(s.actions.value(0), QStringLiteral("default"));
        QCOMPARE(n->pendingCount(), 0);

        // A moment already past shows at once.
        waitTask(n->schedule(reminder(kNow + 20 * 60'000), at(kNow - 5000), QStringLiteral("late")));
        // Passing a moment 5 s in the past must show it without any advance of the clock.
        QTRY_COMPARE(fake->shown.size(), 2);
        QCOMPARE(fake->shown.last().body, QStringLiteral("late"));
        QVERIFY(n->lastError().isEmpty());
    }

    void followsWallClockJumps() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        auto fake = startService();
        auto n = startNotifier();
        // A short recheck interval lets the notifier notice wall-clock jumps soon; the QTRY waits
        // below rely on that, since no timer of its own comes due.
        n->setRecheckInterval(50);

        // Forward: three hours pass while the process sleeps.
        waitTask(n->schedule(reminder(kNow + 4 * 3'600'000), at(kNow + 3 * 3'600'000), QStringLiteral("b")));
        QTest::qWait(150);
        QVERIFY(fake->shown.isEmpty());
        // Jumping exactly three hours lands on kNow + 3 h, the moment of the first reminder.
        clock.jumpWallTime(3 * 3'600'000);
        QTRY_COMPARE(fake->shown.size(), 1);

        // Back: the clock is set an hour back just before the moment.
        const qint64 now = clock.nowMs();
        waitTask(n->schedule(reminder(now + 3'600'000, QStringLiteral("live:18")), at(now + 100),
                             QStringLiteral("b")));
        // Set back an hour, the moment now lies an hour and 100 ms ahead, so 300 ms of real
        // waiting must show nothing and leave it pending.
        clock.jumpWallTime(-3'600'000);
        QTest::qWait(300);
        QCOMPARE(fake->shown.size(), 1);
        QCOMPARE(n->pendingCount(), 1);
        // Forward by 3'600'000 + 100 lands exactly on the moment again.
        clock.jumpWallTime(3'600'000 + 100);
        QTRY_COMPARE(fake->shown.size(), 2);
    }

    void cancelBeforeItIsShownShowsNothing() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        auto fake = startService();
        auto n = startNotifier();
        const Reminder r = reminder(kNow + 600'000);
        // Same time, different channel, so the two reminders are kept apart and only r is
        // cancelled.
        const Reminder other = reminder(kNow + 600'000, QStringLiteral("live:99"));
        waitTask(n->schedule(r, at(kNow + 200), QStringLiteral("b")));
        waitTask(n->schedule(other, at(kNow + 200), QStringLiteral("other")));
        waitTask(n->cancel(r.id()));
        QCOMPARE(n->pendingCount(), 1);
        clock.advance(200);
        QTRY_COMPARE(fake->shown.size(), 1);
        // The extra wait makes sure the cancelled reminder does not appear late, after the other
        // one was shown.
        QTest::qWait(300);
        QCOMPARE(fake->shown.size(), 1);
        QCOMPARE(fake->shown.first().body, QStringLiteral("other"));
        // Nothing was shown for r, so cancelling it must not ask the service to close anything.
        QVERIFY(fake->closed.isEmpty());
    }

    void cancelAfterItIsShownClosesIt() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        // The fake's first id is 7, so the id of the shown notification is known ahead.
        auto fake = startService(7);
        auto n = startNotifier();
        const Reminder r = reminder(kNow + 600'000);
        waitTask(n->schedule(r, at(kNow), QStringLiteral("b")));
        QTRY_COMPARE(fake->shown.size(), 1);
        QCOMPARE(fake->shown.first().id, 7u);
        // Without this round trip the answer carrying id 7 might not have reached the notifier,
        // which could then not know which notification to replace.
        settle(*n);

        // Scheduled again, the new notification takes the place of the one on screen.
        waitTask(n->schedule(r, at(kNow), QStringLiteral("again")));
        QTRY_COMPARE(fake->shown.size(), 2);
        QCOMPARE(fake->shown.last().replaces, 7u);
        settle(*n);

        waitTask(n->cancel(r.id()));
        // Cancelling a shown notification closes it by the id the service gave.
        QCOMPARE(fake->closed, QList<uint>{7});
        waitTask(n->cancel(r.id()));
        // The second cancel finds nothing left and closes nothing more.
        QCOMPARE(fake->closed, QList<uint>{7});
    }

    void cancelWhileTheServiceAnswersClosesItOnArrival() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        auto fake = startService(12);
        auto n = startNotifier();
        const Reminder r = reminder(kNow + 600'000);
        // The Notify answer is held back, so the notifier does not yet know the id when it
        // cancels.
        fake->holdReplies = true;
        waitTask(n->schedule(r, at(kNow), QStringLiteral("b")));
        QTRY_COMPARE(fake->shown.size(), 1);
        waitTask(n->cancel(r.id()));
        // With no id known there is nothing to close yet.
        QVERIFY(fake->closed.isEmpty());
        fake->releaseReplies();
        // Once the held answer with id 12 arrives, the notifier closes that notification at once.
        QTRY_COMPARE(fake->closed, QList<uint>{12});
    }

    void cancelAllForgetsWaitingAndClosesShown() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        auto fake = startService(3);
        auto n = startNotifier();
        waitTask(n->schedule(reminder(kNow + 60'000), at(kNow), QStringLiteral("now")));
        QTRY_COMPARE(fake->shown.size(), 1);
        // Makes sure id 3 has reached the notifier, so cancelAll can close it.
        settle(*n);
        waitTask(n->schedule(reminder(kNow + 60'000, QStringLiteral("live:2")), at(kNow + 200),
                             QStringLiteral("later")));
        waitTask(n->cancelAll());
        // Only the shown notification is closed; the waiting one has no id to close.
        QCOMPARE(fake->closed, QList<uint>{3});
        QCOMPARE(n->pendingCount(), 0);
        clock.advance(200);
        QTest::qWait(300);
        // The forgotten reminder never appears even after its moment passes.
        QCOMPARE(fake->shown.size(), 1);
    }

    void clickHandsOverThePayload() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        auto fake = startService(21);
        auto n = startNotifier();
        // The spy records each opened emission and its payload.
        QSignalSpy opened(n.get(), &LocalReminderNotifier::opened);
        const Reminder r = reminder(kNow + 600'000, QStringLiteral("live:src2:55"));
        waitTask(n->schedule(r, at(kNow), QStringLiteral("b")));
        QTRY_COMPARE(fake->shown.size(), 1);
        settle(*n);

        fake->click(99);                           // another application's notification
        fake->click(21, QStringLiteral("snooze")); // not the click on the notification itself
        fake->click(21);
        // Of the three clicks only the default action on id 21 counts.
        QTRY_COMPARE(opened.size(), 1);
        // The payload handed over is the reminder's channel string.
        QCOMPARE(opened.first().first().toString(), QStringLiteral("live:src2:55"));

        // Closed by the user: the notifier forgets it and closes nothing later.
        fake->closedByUser(21);
        // A click after the user closed it must not open anything.
        fake->click(21);
        settle(*n);
        QCOMPARE(opened.size(), 1);
        waitTask(n->cancel(r.id()));
        // Since the notifier forgot id 21, cancelling sends no CloseNotification.
        QVERIFY(fake->closed.isEmpty());
    }

    void restartedServiceIsNotAskedAboutOldNotifications() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        auto fake = startService(5);
        auto n = startNotifier();
        const Reminder r = reminder(kNow + 600'000);
        waitTask(n->schedule(r, at(kNow), QStringLiteral("b")));
        QTRY_COMPARE(fake->shown.size(), 1);
        settle(*n);

        // The first fake gives up the name; the restarted one then takes it with the same first id
        // 5, so an old id would match a new notification there.
        fake->stop();
        auto restarted = startService(5);
        // A round trip on the notifier's connection: the change of owner arrived before its answer.
        QVERIFY(waitTask(n->ensurePermission()));
        // The old notification belonged to the former owner, so cancelling must close nothing on
        // either service.
        waitTask(n->cancel(r.id()));
        waitTask(n->schedule(r, at(kNow), QStringLiteral("b")));
        QTRY_COMPARE(restarted->shown.size(), 1);
        // Scheduled again, it is a new notification on the new service, not a replacement of the
        // old id.
        QCOMPARE(restarted->shown.first().replaces, 0u);
        QVERIFY(restarted->closed.isEmpty());
        QVERIFY(fake->closed.isEmpty());
    }

    void withoutServiceSaysSoAndShowsNothing() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        // No service is started, so nobody owns the name on this bus.
        auto n = startNotifier();
        QSignalSpy failed(n.get(), &LocalReminderNotifier::failed);
        // The bus itself is reachable, so the notifier counts as supported even without a service.
        QVERIFY(n->supported());
        QVERIFY(!waitTask(n->ensurePermission()));
        QCOMPARE(n->lastError(), QStringLiteral("Desktop notifications are not available: ") + kNoService);

        waitTask(n->schedule(reminder(kNow + 600'000), at(kNow), QStringLiteral("b")));
        // Two failures: one from ensurePermission above and one from this schedule.
        QTRY_COMPARE(failed.size(), 2);
        QCOMPARE(n->lastError(),
                 QStringLiteral("The reminder for \"Evening news\" could not be shown: ") + kNoService);
        // A reminder that could not be shown is not kept waiting.
        QCOMPARE(n->pendingCount(), 0);
        waitTask(n->cancel(reminder(kNow + 600'000).id()));
        // Cancelling with nothing shown or waiting must still complete.
        waitTask(n->cancelAll());
    }

    void withoutBusIsUnsupported() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        LocalReminderNotifier n(QDBusConnection::connectToBus(
            QStringLiteral("unix:path=") + m_bus.path(QStringLiteral("no-bus")), m_bus.nextName("dead")));
        QVERIFY(!waitTask(n.init()));
        QVERIFY(!n.supported());
        QVERIFY(n.lastError().contains(QStringLiteral("could not reach the desktop session")));
        QVERIFY(!waitTask(n.ensurePermission()));
        // Every call on an unsupported notifier must still complete without keeping anything.
        waitTask(n.schedule(reminder(kNow + 600'000), at(kNow), QStringLiteral("b")));
        QCOMPARE(n.pendingCount(), 0);
        waitTask(n.cancel(1));
        waitTask(n.cancelAll());
    }
};

// A QCoreApplication event loop is enough for D-Bus calls, signals and timers.
QTEST_GUILESS_MAIN(TestNotifier)
#include "tst_notifier.moc"
