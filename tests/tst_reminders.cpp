// Reminder record, its id, the banner and notification rules, and the do-nothing notifier.
#include "util/wait.h"
#include "guide/reminders.h"
#include "util/clock.h"
#include "support/factories.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace kv;

namespace {
constexpr qint64 kNow = test::kNoon;
constexpr qint64 kMin = 60'000;

// Builds a reminder with fixed channel name and title, so each test varies only the channel key
// and the start in epoch milliseconds; these are the two inputs the id test below shows the id
// changing with.
Reminder at(qint64 startMs, const QString &ch = QStringLiteral("live:17")) {
    return Reminder{ch, QStringLiteral("News One"), QStringLiteral("Evening news"), startMs};
}
} // namespace

// Slots that depend on the present time install a ManualClock through ScopedClock for their own
// scope, so each expected text or flag stays the same whatever the wall time is when the suite
// runs.
class TestReminders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jsonRoundTripKeepsId() {
        // The expected text fixes both the key names and their order in the serialised object, so
        // renaming or reordering a field in toJson fails here before the round trip is checked.
        const Reminder r = at(1'700'000'000'000);
        const Json j = r.toJson();
        QCOMPARE(QString::fromStdString(j.dump()),
                 QStringLiteral(
                     R"({"ch":"live:17","name":"News One","title":"Evening news","at":1700000000000})"));
        // fromJson returns an optional that is empty for input it rejects, so the value is checked
        // before being dereferenced.
        const auto back = Reminder::fromJson(j);
        QVERIFY(back);
        // The JSON holds no id, so an equal id after the round trip shows that the channel key and
        // start came back unchanged.
        QCOMPARE(back->id(), r.id());
        QVERIFY(back->sameProgramme(r));
        QCOMPARE(back->channelName, r.channelName);
        QCOMPARE(back->title, r.title);
    }

    void idIsFnv1aOfChannelAndStart_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<int>("id");
        // Reference values computed independently of this code.
        QTest::newRow("ascii") << "live:17" << qint64(1'700'000'000'000) << 1286094967;
        // The non-ASCII channel key checks that the hash reads the text's UTF-8 bytes, as the row
        // name says, and not the UTF-16 code units; the two orders give different ids.
        QTest::newRow("utf-8 bytes") << QStringLiteral("live:\u00D1") << qint64(1'700'000'000'000)
                                     << 1265954815;
    }
    void idIsFnv1aOfChannelAndStart() {
        QFETCH(QString, channel);
        QFETCH(qint64, start);
        QFETCH(int, id);
        QCOMPARE(at(start, channel).id(), id);
        // Moving the start by a single millisecond must change the id, so the start takes part in
        // the hash and not only the channel.
        QVERIFY(at(start + 1, channel).id() != id);
    }

    void fromJson_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QString>("name");
        QTest::newRow("fractional at is truncated") << R"({"ch":"live:1","title":"T","at":1.7e12,"name":"N"})"
                                                    << true << qint64(1'700'000'000'000) << "N";
        // A fraction is cut off, not rounded: 1700000000000.9 gives 1700000000000, and 1.7e12
        // given as a float is accepted as the same whole number.
        QTest::newRow("fraction below one ms") << R"({"ch":"live:1","title":"T","at":1700000000000.9})"
                                               << true << qint64(1'700'000'000'000) << "live:1";
        QTest::newRow("name missing falls back to ch")
            << R"({"ch":"live:1","title":"T","at":5})" << true << qint64(5) << "live:1";
        QTest::newRow("name not text falls back to ch")
            << R"({"ch":"live:1","title":"T","at":5,"name":3})" << true << qint64(5) << "live:1";
        // The start must be a JSON number; a numeric string such as "5" is rejected rather than
        // converted.
        QTest::newRow("at as text") << R"({"ch":"live:1","title":"T","at":"5"})" << false << qint64(0) << "";
        QTest::newRow("ch missing") << R"({"title":"T","at":5})" << false << qint64(0) << "";
        QTest::newRow("title null") << R"({"ch":"live:1","title":null,"at":5})" << false << qint64(0) << "";
        QTest::newRow("not an object") << R"(["live:1","T",5])" << false << qint64(0) << "";
        QTest::newRow("start no date can hold")
            << R"({"ch":"live:1","title":"T","at":1e300})" << false << qint64(0) << "";
        // 18446744073709551615 is larger than any qint64, so the reminder is rejected instead of
        // being given a wrapped negative start.
        QTest::newRow("huge unsigned")
            << R"({"ch":"live:1","title":"T","at":18446744073709551615})" << false << qint64(0) << "";
    }
    void fromJson() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto r = Reminder::fromJson(Json::parse(text.toStdString()));
        QCOMPARE(r.has_value(), valid);
        // Invalid rows carry placeholder start and name values, so only valid rows go on to
        // compare them.
        if (!valid) return;
        QFETCH(qint64, start);
        QFETCH(QString, name);
        QCOMPARE(r->at, start);
        QCOMPARE(r->channelName, name);
    }

    void startsIn_data() {
        QTest::addColumn<qint64>("offsetMs"); // start minus now
        QTest::addColumn<QString>("text");
        // Before the start the offset is rounded to whole minutes: 90 000 ms is 1.5 min, which
        // rounds up to 2, while 89 999 ms rounds to 1 and reads as Starting now.
        QTest::newRow("1.5 min before") << qint64(90'000) << "Starts in 2 min";
        QTest::newRow("just under 1.5 min") << qint64(89'999) << "Starting now";
        QTest::newRow("12 min 29 s") << qint64(749'000) << "Starts in 12 min";
        QTest::newRow("at the start") << qint64(0) << "Starting now";
        QTest::newRow("just under 1 min after") << qint64(-59'999) << "Starting now";
        // After the start, Starting now lasts until a full minute has passed; 150 000 ms is 2.5
        // min and rounds away from zero to 3.
        QTest::newRow("exactly 1 min after") << qint64(-60'000) << "Started 1 min ago";
        QTest::newRow("2.5 min after rounds away") << qint64(-150'000) << "Started 3 min ago";
    }
    void startsIn() {
        QFETCH(qint64, offsetMs);
        QFETCH(QString, text);
        ManualClock clock(kNow);
        ScopedClock use(clock);
        QCOMPARE(kv::startsIn(at(kNow + offsetMs)), text);
    }

    void dueReminderWindow_data() {
        QTest::addColumn<qint64>("offsetMs"); // now minus start
        QTest::addColumn<bool>("due");
        // With a lead of 5 minutes the rows bound a half-open window around the start: −300 001 ms
        // is out, −300 000 and 299 999 are in, and 300 000 is out.
        QTest::newRow("before the lead") << qint64(-5 * kMin - 1) << false;
        QTest::newRow("lead begins") << qint64(-5 * kMin) << true;
        QTest::newRow("at the start") << qint64(0) << true;
        QTest::newRow("just before 5 min after") << qint64(5 * kMin - 1) << true;
        QTest::newRow("5 min after") << qint64(5 * kMin) << false;
    }
    void dueReminderWindow() {
        QFETCH(qint64, offsetMs);
        QFETCH(bool, due);
        ManualClock clock(kNow + offsetMs);
        ScopedClock use(clock);
        const auto r = dueReminder({at(kNow)}, {}, 5);
        QCOMPARE(r.has_value(), due);
    }

    void dueReminderSkipsShownAndKeepsListOrder() {
        ManualClock clock(kNow);
        ScopedClock use(clock);
        const Reminder first = at(kNow + kMin, QStringLiteral("live:1"));
        const Reminder second = at(kNow - kMin, QStringLiteral("live:2"));
        const Reminder later = at(kNow + 30 * kMin, QStringLiteral("live:3"));
        // The result is the first due reminder in list order, not the one starting soonest: later
        // is outside the window, and first comes before second in the list.
        QCOMPARE(dueReminder({later, first, second}, {}, 5)->channelKey, first.channelKey);
        // Ids in the shown set are skipped, so the next due reminder in the list is returned.
        QCOMPARE(dueReminder({later, first, second}, {first.id()}, 5)->channelKey, second.channelKey);
        QVERIFY(!dueReminder({later, first, second}, {first.id(), second.id()}, 5));
    }

    // The 20-second check raises a due banner and clears an expired one. A banner first raised
    // late (more than a minute after the start) must survive the check that raised it.
    void lateBannerIsSeen_data() {
        QTest::addColumn<qint64>("raisedAfterStart");
        QTest::addColumn<qint64>("checkAfterStart");
        QTest::addColumn<bool>("expired");
        // Taken together, the rows fit expiry one minute after the later of the start and the
        // raise time: a banner raised 30 s after the start lasts to 90 s, one raised at 3 min
        // lasts to 4 min, and exactly one minute is not yet expired.
        QTest::newRow("raised in the lead, 60 s after start") << qint64(-2 * kMin) << qint64(60'000) << false;
        QTest::newRow("raised in the lead, 61 s after start") << qint64(-2 * kMin) << qint64(61'000) << true;
        QTest::newRow("raised 30 s after, cleared after 60 s past start")
            << qint64(30'000) << qint64(80'000) << false;
        QTest::newRow("raised 30 s after, at 100 s") << qint64(30'000) << qint64(100'000) << true;
        QTest::newRow("raised 3 min late, same check") << qint64(3 * kMin) << qint64(3 * kMin) << false;
        QTest::newRow("raised 3 min late, next check")
            << qint64(3 * kMin) << qint64(3 * kMin + 20'000) << false;
        QTest::newRow("raised 3 min late, after a minute")
            << qint64(3 * kMin) << qint64(4 * kMin + 1) << true;
    }
    void lateBannerIsSeen() {
        QFETCH(qint64, raisedAfterStart);
        QFETCH(qint64, checkAfterStart);
        QFETCH(bool, expired);
        ManualClock clock(kNow + checkAfterStart);
        ScopedClock use(clock);
        QCOMPARE(bannerExpired(at(kNow), kNow + raisedAfterStart), expired);
    }

    void keepCurrentDropsOldAndSorts() {
        ManualClock clock(kNow);
        ScopedClock use(clock);
        // Reminders that started more than ten minutes ago are dropped: −601 000 ms goes, while
        // −600 000 ms, exactly ten minutes, stays. The rest come back sorted by start, oldest
        // first.
        const ReminderList kept = keepCurrent(
            {at(kNow + 5 * kMin, QStringLiteral("live:a")), at(kNow - 601'000, QStringLiteral("live:old")),
             at(kNow - 600'000, QStringLiteral("live:edge")), at(kNow, QStringLiteral("live:b"))});
        QStringList keys;
        for (const Reminder &r : kept)
            keys << r.channelKey;
        QCOMPARE(keys, QStringList({"live:edge", "live:b", "live:a"}));
    }

    void removingKeepsAReminderWithTheSameId() {
        // Two different programmes whose 31-bit ids collide.
        const Reminder a = at(1'700'000'000'000, QStringLiteral("live:72878"));
        const Reminder b = at(1'700'000'000'000, QStringLiteral("live:389800"));
        QCOMPARE(a.id(), b.id());
        // Only a is removed; b keeps its place ahead of at(5), even though it has the same id.
        const ReminderList left = withoutReminder({a, b, at(5)}, a);
        QCOMPARE(left.size(), 2);
        QVERIFY(left[0].sameProgramme(b));
    }

    void fireTime_data() {
        QTest::addColumn<qint64>("startOffset");
        QTest::addColumn<int>("lead");
        QTest::addColumn<qint64>("fireOffset");
        // When start minus lead is still ahead, the notification fires then (30 − 10 = 20 min).
        // When that moment is now or already past, as in the other three rows, it fires 2 s from
        // now.
        QTest::newRow("lead still ahead") << qint64(30 * kMin) << 10 << qint64(20 * kMin);
        QTest::newRow("lead 10, starts in 3 min") << qint64(3 * kMin) << 10 << qint64(2'000);
        QTest::newRow("lead moment is now") << qint64(5 * kMin) << 5 << qint64(2'000);
        QTest::newRow("already started") << qint64(-kMin) << 5 << qint64(2'000);
    }
    void fireTime() {
        QFETCH(qint64, startOffset);
        QFETCH(int, lead);
        QFETCH(qint64, fireOffset);
        ManualClock clock(kNow);
        ScopedClock use(clock);
        QCOMPARE(reminderFireTime(at(kNow + startOffset), lead).toMSecsSinceEpoch(), kNow + fireOffset);
    }

    void notificationBody() {
        // The flag chooses a 24-hour (20:05) or 12-hour (8:05 PM) time. The channel name and the
        // time are joined by a middle dot with two spaces on each side.
        const Reminder r = at(QDateTime(QDate(2024, 3, 1), QTime(20, 5), Qt::UTC).toMSecsSinceEpoch());
        QCOMPARE(reminderBody(r, true), QStringLiteral("News One  \u00B7  starts at 20:05"));
        QCOMPARE(reminderBody(r, false), QStringLiteral("News One  \u00B7  starts at 8:05 PM"));
    }

    void noopNotifierDoesNothing() {
        // waitTask runs each coroutine task to completion. The no-op notifier reports that it is
        // unsupported and that permission is refused, and its scheduling and cancelling calls
        // simply finish.
        NoopReminderNotifier n;
        QVERIFY(!n.supported());
        QCOMPARE(kv::waitTask(n.ensurePermission()), false);
        kv::waitTask(n.schedule(at(kNow), QDateTime::currentDateTime(), QStringLiteral("x")));
        kv::waitTask(n.cancel(1));
        kv::waitTask(n.cancelAll());
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
