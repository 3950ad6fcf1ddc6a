// The Library and Reminders pages over a real application state, in a window and by keys: the
// switches and what they write (for the profile in use), the screens the two entries open, the
// clock's subtitle; the reminder lead (its labels, "Custom", rescheduling), how reminders reach the
// user, the pending reminders with their start times, and removing them.
#include "reminders_page_model.h"
#include "page_stack.h"
#include "settings_page_view.h"
#include "util/clock.h"

#include <QTimeZone>

using namespace kv;
using namespace kv::test;

namespace {

constexpr qint64 kMin = 60'000;

const QString kLong = u"A very long title of a late programme that goes on and on past the end of the row, "
                      u"on and on, and further still, until no window is wide enough for it on one line"_qs;

// 2026-12-24, 18:00 UTC (the tests run in UTC).
const qint64 kNow = QDateTime(QDate(2026, 12, 24), QTime(18, 0), Qt::UTC).toMSecsSinceEpoch();

qint64 at(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
}

class RecordingNotifier final : public ReminderNotifier {
public:
    bool system = true;
    bool keepsSchedule = true; // false: notifications show only while the application runs
    QList<std::pair<QString, QDateTime>> scheduled;
    int cancelledAll = 0;

    bool supported() const override { return system; }
    bool arrivesWhenClosed() const override { return system && keepsSchedule; }
    QCoro::Task<bool> ensurePermission() override { co_return true; }
    QCoro::Task<> schedule(Reminder reminder, QDateTime when, QString) override {
        scheduled.append({reminder.title, when});
        co_return;
    }
    QCoro::Task<> cancel(int) override { co_return; }
    QCoro::Task<> cancelAll() override {
        ++cancelledAll;
        scheduled.clear();
        co_return;
    }
};

MediaItem channel(const QString &id, const QString &name) {
    MediaItem m;
    m.id = id;
    m.name = name;
    m.kind = MediaKind::live;
    return m;
}

void remind(StateFixture &f, const QString &channelName, const QString &title, qint64 start) {
    const auto added = waitTask(f.app->addReminder(channel(channelName.toLower(), channelName),
                                                   Programme{title, start, start + 30 * kMin, std::nullopt}));
    QVERIFY(added.added);
}

// The reminder rows as "title | subtitle".
QStringList shownReminders(const SettingsPageView &view) {
    QStringList out;
    for (int i = 0;; ++i) {
        QQuickItem *row = view.find(u"reminderRow"_qs + QString::number(i));
        if (!row) break;
        out << row->property("title").toString() + u" | "_qs + row->property("subtitle").toString();
    }
    return out;
}

} // namespace

class TestSettingsLibrary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareQuickTest(); }
    void cleanup() { Pages::instance().closeAll(); }

    // --- the Library page

    void libraryRows() {
        StateFixture f;
        SettingsPageView view(f, u"LibraryPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QCOMPARE(view.rows(),
                 (QStringList{
                     u"# Browsing"_qs,
                     u"Hide adult categories | Hides categories named adult, XXX or 18+ everywhere. A convenience "
                     u"filter, not a parental lock. | off"_qs,
                     u"Merge duplicate channels | Shows one entry when a channel is listed several times (HD, SD, a "
                     u"backup). The best copy plays, and the others take over if it fails. | on"_qs,
                     u"Sort A–Z | Alphabetical channels, movies, series and categories instead of the provider's order | off"_qs,
                     u"Edited channels | Channels you renamed, hid or pinned to the top. Undo any of them here."_qs,
                     u"Collections | Lists you name, like \"Friday movie night\". Add to one from a movie or series page."_qs,
                     u"# TV guide"_qs,
                     u"24-hour clock | Times like 18:30 | on"_qs,
                 }));
    }

    // Each switch by keys: OK turns it over and the setting follows; the clock's subtitle follows
    // the clock.
    void librarySwitches_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("downs");
        QTest::newRow("adult") << u"hideAdultRow"_qs << u"hideAdult"_qs << 0;
        QTest::newRow("duplicates") << u"mergeDuplicatesRow"_qs << u"mergeDuplicates"_qs << 1;
        QTest::newRow("A-Z") << u"sortAzRow"_qs << u"sortAz"_qs << 2;
        QTest::newRow("clock") << u"use24hRow"_qs << u"use24h"_qs << 5;
    }
    void librarySwitches() {
        QFETCH(QString, row);
        QFETCH(QString, key);
        QFETCH(int, downs);
        StateFixture f;
        SettingsPageView view(f, u"LibraryPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"hideAdultRow"_qs);
        for (int i = 0; i < downs; ++i) view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), row);
        const bool before = f.settings->value(key).get<bool>();
        view.press(Qt::Key_Return);
        QCOMPARE(f.settings->value(key).get<bool>(), !before);
        QCOMPARE(view.find(row)->property("value").toBool(), !before);
        if (key == u"use24h") QCOMPARE(view.find(row)->property("subtitle").toString(), u"Times like 6:30 PM"_qs);
        view.click(view.find(row));
        QCOMPARE(f.settings->value(key).get<bool>(), before);
        f.restart(); // kept
        QCOMPARE(f.settings->value(key).get<bool>(), before);
    }

    // A profile with its own settings: the switches show and write its values; the shared ones stay.
    void librarySwitchesFollowTheProfile() {
        StateFixture f;
        const Profile kid = f.profiles->add(u"Kid"_qs, false);
        f.profiles->update(kid.copyWith({.ownSettings = true}));
        f.profiles->select(kid.id);
        SettingsPageView view(f, u"LibraryPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"hideAdultRow"_qs);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Return);
        QVERIFY(f.settings->sortAz());
        f.profiles->select(u"main"_qs);
        QVERIFY(!f.settings->sortAz());
        QVERIFY(!view.find(u"sortAzRow"_qs)->property("value").toBool());
    }

    // The two entries open their screens over the page; Back comes back to the entry.
    void libraryEntries_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("screen");
        QTest::newRow("edited channels") << u"editedChannelsEntry"_qs << u"editedChannelsScreen"_qs;
        QTest::newRow("collections") << u"collectionsEntry"_qs << u"collectionsScreen"_qs;
    }
    void libraryEntries() {
        QFETCH(QString, row);
        QFETCH(QString, screen);
        StateFixture f;
        SettingsPageView view(f, u"LibraryPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"hideAdultRow"_qs);
        QVERIFY(view.downTo(row));
        view.press(Qt::Key_Return);
        QTRY_VERIFY(view.find(screen) && view.find(screen)->isVisible());
        QCOMPARE(Pages::instance().depth(), 1);
        Pages::instance().pop();
        QTRY_COMPARE(view.focusedRow(), row);
    }

    // --- the Reminders page

    void startText_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<bool>("use24h");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today, 24 h") << at(24, 23, 30) << true << u"Today 23:30"_qs;
        QTest::newRow("tomorrow, 24 h") << at(25, 23, 30) << true << u"25/12 23:30"_qs;
        QTest::newRow("today, 12 h") << at(24, 23, 30) << false << u"Today 11:30 PM"_qs;
        QTest::newRow("tomorrow, 12 h") << at(25, 9, 5) << false << u"25/12 9:05 AM"_qs;
        QTest::newRow("no leading zeros") << QDateTime(QDate(2027, 1, 5), QTime(20, 15), Qt::UTC).toMSecsSinceEpoch()
                                          << true << u"5/1 20:15"_qs;
        QTest::newRow("a year ahead, same day") << at(24, 20, 0) + 365LL * 24 * 60 * kMin << true << u"24/12 20:00"_qs;
    }
    void startText() {
        QFETCH(qint64, start);
        QFETCH(bool, use24h);
        QFETCH(QString, expected);
        QCOMPARE(reminderspage::startText(start, QDateTime::fromMSecsSinceEpoch(kNow), use24h), expected);
    }

    // Without reminders: the banner texts (no system notifications), the empty header and the hint.
    void noReminders() {
        StateFixture f;
        SettingsPageView view(f, u"RemindersPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QCOMPARE(view.rows(), (QStringList{u"# Reminders"_qs,
                                           u"Remind me | How long before a programme starts | 5 min before"_qs,
                                           u"# No reminders yet"_qs}));
        QCOMPARE(view.find(u"deliveryTitle"_qs)->property("text").toString(),
                 u"On this device a reminder shows as a banner while Kestrovane is open."_qs);
        QCOMPARE(view.find(u"deliverySubtitle"_qs)->property("text").toString(),
                 u"Phones, iPads and Macs can also send a notification when it is closed."_qs);
        QVERIFY(view.find(u"noRemindersHint"_qs)->isVisible());
        QTRY_COMPARE(view.focusedRow(), u"reminderLeadRow"_qs);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), u"reminderLeadRow"_qs); // nothing below to go to
    }

    // Notifications that only a running application shows (the desktop's): the banner texts, not
    // the promise that a reminder arrives while Kestrovane is closed.
    void notificationsWhileOpen() {
        StateFixture f;
        RecordingNotifier notifier;
        notifier.keepsSchedule = false;
        f.app->attachNotifier(&notifier);
        SettingsPageView view(f, u"RemindersPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QCOMPARE(view.find(u"deliveryTitle"_qs)->property("text").toString(),
                 u"On this device a reminder shows as a banner while Kestrovane is open."_qs);
    }

    // The reminders earliest first, their times by the clock setting; the system texts when the
    // notifier can send notifications even with the application closed.
    void reminderRows() {
        ManualClock clock(kNow);
        ScopedClock use(clock);
        StateFixture f;
        RecordingNotifier notifier;
        f.app->attachNotifier(&notifier);
        remind(f, u"Two"_qs, kLong,
               at(25, 23, 30));
        remind(f, u"One"_qs, u"News"_qs, at(24, 23, 30));
        SettingsPageView view(f, u"RemindersPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QCOMPARE(view.find(u"remindersHeader"_qs)->property("text").toString(), u"Coming up"_qs);
        QVERIFY(!view.find(u"noRemindersHint"_qs)->isVisible());
        QCOMPARE(view.find(u"deliveryTitle"_qs)->property("text").toString(),
                 u"Notifications are on: a reminder arrives even when Kestrovane is closed."_qs);
        QCOMPARE(view.find(u"deliverySubtitle"_qs)->property("text").toString(),
                 u"If one does not arrive, check that notifications are allowed for Kestrovane in the system settings."_qs);
        QCOMPARE(shownReminders(view),
                 (QStringList{u"News | One  ·  Today 23:30"_qs,
                              kLong + u" | "
                              u"Two  ·  25/12 23:30"_qs}));
        auto *title = view.find(u"reminderRow1"_qs)->findChild<QQuickItem *>(u"reminderTitle"_qs);
        QVERIFY(title->property("truncated").toBool()); // one line, cut
        f.settings->set(u"use24h"_qs, Json(false));
        QCOMPARE(shownReminders(view),
                 (QStringList{u"News | One  ·  Today 11:30 PM"_qs,
                              kLong + u" | "
                              u"Two  ·  25/12 11:30 PM"_qs}));
    }

    // The lead: a stored value outside the choices reads "Custom"; a choice made by keys is stored and
    // every reminder is scheduled again for it.
    void lead() {
        ManualClock clock(kNow);
        ScopedClock use(clock);
        StateFixture f;
        RecordingNotifier notifier;
        f.app->attachNotifier(&notifier);
        remind(f, u"One"_qs, u"News"_qs, at(24, 23, 30));
        remind(f, u"Two"_qs, u"Film"_qs, at(25, 20, 0));
        f.settings->set(u"reminderLead"_qs, Json(7));
        SettingsPageView view(f, u"RemindersPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QCOMPARE(view.find(u"reminderLeadRow"_qs)->property("currentLabel").toString(), u"Custom"_qs);
        QTRY_COMPARE(view.focusedRow(), u"reminderLeadRow"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.sheets(), 1);
        // The choices in order: 1, 5, 10, 15, 30; Down twice from the top to 10.
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.sheets(), 0);
        QCOMPARE(f.settings->reminderLead(), 10);
        QCOMPARE(view.find(u"reminderLeadRow"_qs)->property("currentLabel").toString(), u"10 min before"_qs);
        QTRY_COMPARE(notifier.scheduled.size(), 2);
        QCOMPARE(notifier.scheduled[0].second.toMSecsSinceEpoch(), at(24, 23, 20));
        QCOMPARE(notifier.scheduled[1].second.toMSecsSinceEpoch(), at(25, 19, 50));
    }

    // Removing by keys: the focus goes to the next row's button, then, after the last one, back to
    // the lead; the empty header and the hint come back.
    void removeReminders() {
        ManualClock clock(kNow);
        ScopedClock use(clock);
        StateFixture f;
        remind(f, u"One"_qs, u"News"_qs, at(24, 23, 30));
        remind(f, u"Two"_qs, u"Film"_qs, at(25, 20, 0));
        SettingsPageView view(f, u"RemindersPage"_qs);
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focusedRow(), u"reminderLeadRow"_qs);
        view.press(Qt::Key_Down);
        QCOMPARE(view.focusedRow(), u"removeReminderButton"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(f.app->reminders().size(), 1);
        QCOMPARE(f.app->reminders().first().title, u"Film"_qs);
        QCOMPARE(shownReminders(view), QStringList{u"Film | Two  ·  25/12 20:00"_qs});
        QTRY_COMPARE(view.focusedRow(), u"removeReminderButton"_qs);
        view.click(view.find(u"removeReminderButton"_qs));
        QTRY_VERIFY(f.app->reminders().isEmpty());
        QCOMPARE(view.find(u"remindersHeader"_qs)->property("text").toString(), u"No reminders yet"_qs);
        QVERIFY(view.find(u"noRemindersHint"_qs)->isVisible());
        QTRY_COMPARE(view.focusedRow(), u"reminderLeadRow"_qs);
        f.restart();
        QVERIFY(f.app->reminders().isEmpty());
    }
};

QTEST_MAIN(TestSettingsLibrary)
#include "tst_settings_library.moc"
