// The overlays' rules: idle time on the test clock with the busy and preview counters and the
// global key hook; the PIN entry with the profiles store's lock-out; the voice dialog's session
// driven by a fake recogniser.
#include "app_state_fixture.h"
#include "pinpad/pin_entry.h"
#include "routing/item_router.h"
#include "routing/nav_guard.h"
#include "util/clock.h"
#include "voice/voice_input.h"
#include "widgets/idle_watch.h"
#include "widgets/reminder_banner.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Milliseconds per second: the tables and loops count in seconds and multiply by this, so an idle
// setting of 60 becomes 60000 ms for setIdleMs and idleFor.
constexpr qint64 kSec = 1000;

// Counts the keys and presses that reach the screen below.
class Receiver : public QQuickItem {
public:
    // Incremented only by the overrides below, so a count that stays put after a click shows that
    // an overlay consumed the event before it reached this item.
    int keys = 0;
    int presses = 0;
    // The focus-scope flag lets forceActiveFocus give this item the window's key events, and
    // QQuickItem delivers no mouse presses to an item unless it accepts some buttons.
    Receiver() {
        setFlag(ItemIsFocusScope);
        setAcceptedMouseButtons(Qt::AllButtons);
    }

protected:
    // Neither override calls the base class, so every event that arrives is counted and kept here.
    void keyPressEvent(QKeyEvent *) override { ++keys; }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Routes that record which channel opened and the length of its zapping queue; installed on the
// item router while alive.
struct OpenedChannels final : ItemRoutes {
    // Keys of every item opened or played, in call order; tests compare the whole list, so a
    // second opening would show up as a second entry.
    QStringList keys;
    // Stays -1 until something opens; afterwards it holds the size of the queue passed with the
    // latest opening.
    int queue = -1;
    // Resets the navigation guard before installing itself, so each test starts from the guard's
    // reset state; the destructor removes the routes again, so the object must outlive every
    // opening the test wants to record.
    OpenedChannels() {
        NavGuard::reset();
        ItemRouter::instance().setRoutes(this);
    }
    ~OpenedChannels() override { ItemRouter::instance().setRoutes(nullptr); }
    // openPage and play record in the same way, so a test sees the opening whichever of the two
    // routes the app takes.
    void openPage(ItemPage, const MediaItem &item, const ItemList &q) override {
        keys << item.key();
        queue = int(q.size());
    }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &r) override {
        keys << r.item.key();
        queue = int(r.queue.size());
    }
    void message(const QString &) override {}
};

// Hands the callbacks it receives to a Log shared with the test, so the test can drive a
// recogniser that the session owns; the factory makes a new FakeVoice for each session, but all of
// them write to one Log.
class FakeVoice final : public VoiceInput {
public:
    // startResult is what the next start returns; stops and cancels count calls, and the two
    // callbacks stay empty until start runs.
    struct Log {
        ErrorFn onError;
        WordsFn onWords;
        bool startResult = true;
        int stops = 0;
        int cancels = 0;
    };
    explicit FakeVoice(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    // Storing the callbacks is the only sign that start ran, which is why tests poll for them with
    // QTRY_VERIFY instead of checking right after begin().
    QCoro::Task<bool> start(ErrorFn onError, WordsFn onWords) override {
        m_log->onError = std::move(onError);
        m_log->onWords = std::move(onWords);
        co_return m_log->startResult;
    }
    QCoro::Task<> stop() override {
        ++m_log->stops;
        co_return;
    }
    QCoro::Task<> cancel() override {
        ++m_log->cancels;
        co_return;
    }

private:
    std::shared_ptr<Log> m_log;
};

} // namespace

// The manual clock starts at 1'000'000 ms and moves only when a test advances it.
class TestOverlays : public QObject {
    Q_OBJECT

    ManualClock m_clock{1'000'000};

private Q_SLOTS:
    // Runs before each test function, so lock-out timing and idle ticks depend only on
    // m_clock.advance, never on wall time.
    void init() { setClock(&m_clock); }
    // The screensaver is a singleton whose busy counter outlives a test; a test that stops between
    // raiseBusy and lowerBusy would otherwise leave later tests with the count frozen.
    void cleanup() {
        setClock(nullptr);
        setVoiceInputFactory(nullptr);
        while (Screensaver::instance().busy() > 0)
            Screensaver::instance().lowerBusy();
    }

    // Idle time grows by one tick per tick of a timer that runs regardless of activity: the
    // screensaver starts between `idle - tick` and `idle` after the last activity.
    void idleCountsInTicks_data() {
        QTest::addColumn<int>("idleSec");
        QTest::addColumn<QList<int>>("activity"); // seconds at which something was pressed
        QTest::addColumn<int>("shownAt");         // the tick at which the screensaver starts
        // Each tick adds 10 s of idle time. With no activity, ticks at 10…60 reach 60 s on the
        // sixth tick.
        QTest::newRow("no activity") << 60 << QList<int>{} << 60;
        // A press at 35 clears the count; ticks at 40, 50, 60, 70, 80, 90 then add six times 10 s,
        // so it starts at 90.
        QTest::newRow("activity between ticks") << 60 << QList<int>{35} << 90;
        QTest::newRow("activity just before a tick") << 60 << QList<int>{39} << 90;
        // Pressed at 41, after the tick at 40, so the six ticks run from 50 to 100.
        QTest::newRow("activity just after a tick") << 60 << QList<int>{41} << 100;
        // At t=40 the press comes before that second's tick, so the tick at 40 is the first of six
        // and it starts at 90.
        QTest::newRow("activity at a tick, before it") << 60 << QList<int>{40} << 90;
        // 45 s is not a multiple of 10: four ticks give 40 s, and the fifth, at 50, crosses the
        // setting.
        QTest::newRow("idle not a whole number of ticks") << 45 << QList<int>{} << 50;
        // Only the last press, at 35, matters: three ticks at 40, 50, 60 give 30 s.
        QTest::newRow("repeated activity") << 30 << QList<int>{5, 12, 28, 35} << 60;
    }

    void idleCountsInTicks() {
        QFETCH(int, idleSec);
        QFETCH(QList<int>, activity);
        QFETCH(int, shownAt);
        IdleWatch w;
        w.setIdleMs(idleSec * kSec);
        int shown = -1;
        // Each simulated second advances the clock, pokes if listed and ticks on multiples of 10;
        // the loop stops at the first tick that shows the screensaver, or after 600 s, when shown
        // stays -1.
        for (int t = 1; t <= 600 && shown < 0; ++t) {
            m_clock.advance(kSec);
            if (activity.contains(t)) w.poke();
            if (t % 10 == 0) {
                w.tick();
                if (w.showing()) shown = t;
            }
        }
        QCOMPARE(shown, shownAt);
    }

    // The clock is never advanced here, yet five ticks give 50 s, so idle time comes from the tick
    // count and not from the clock.
    void idleCountStartsTheScreensaver() {
        IdleWatch w;
        w.setIdleMs(60 * kSec);
        for (int i = 0; i < 5; ++i)
            w.tick();
        QVERIFY(!w.showing());
        QCOMPARE(w.idleFor(), 50 * kSec);
        // The sixth tick makes 60 s, equal to the setting, which is enough to show.
        w.tick();
        QVERIFY(w.showing());
        w.tick(); // no counting while it shows
        w.wake();
        QVERIFY(!w.showing());
        QCOMPARE(w.idleFor(), 0);

        // Activity starts the count again.
        w.tick();
        w.tick();
        // After two ticks (20 s), a poke clears the count.
        w.poke();
        QCOMPARE(w.idleFor(), 0);
        w.tick();
        w.tick();
        QVERIFY(!w.showing());
        QCOMPARE(w.idleFor(), 20 * kSec);

        // A new idle setting restarts the count.
        w.setIdleMs(45 * kSec);
        // Changing the setting clears the count; at 45 s, four ticks (40 s) are not enough and the
        // fifth is.
        QCOMPARE(w.idleFor(), 0);
        for (int i = 0; i < 4; ++i)
            w.tick();
        QVERIFY(!w.showing());
        w.tick();
        QVERIFY(w.showing());

        // Turned off: hidden, and never again by itself; the preview still shows it.
        w.setIdleMs(0);
        QVERIFY(!w.showing());
        for (int i = 0; i < 400; ++i)
            w.tick();
        QVERIFY(!w.showing());
        Screensaver::instance().raisePreview();
        QVERIFY(w.showing());
    }

    void busyAndBackgroundStopTheCount() {
        IdleWatch w;
        w.setIdleMs(60 * kSec);
        w.tick();
        // One tick has already counted 10 s; while busy, ticks add nothing and the count stays 0.
        Screensaver::instance().raiseBusy();
        for (int i = 0; i < 12; ++i)
            w.tick();
        QVERIFY(!w.showing());
        QCOMPARE(w.idleFor(), 0);
        Screensaver::instance().lowerBusy(); // the count starts from zero
        // Since the count restarted at zero, five ticks (50 s) are still short of 60 and the sixth
        // shows it.
        for (int i = 0; i < 5; ++i)
            w.tick();
        QVERIFY(!w.showing());
        w.tick();
        QVERIFY(w.showing());
        // Raising busy also hides a screensaver that is already showing, not just the count.
        Screensaver::instance().raiseBusy(); // something starts playing: hidden
        QVERIFY(!w.showing());
        Screensaver::instance().lowerBusy();

        w.tick();
        // Going to the background behaves like busy: the count stays at 0 over the twelve ticks,
        // and coming back starts again from zero, so five ticks are not enough.
        w.setActive(false);
        for (int i = 0; i < 12; ++i)
            w.tick();
        QVERIFY(!w.showing());
        QCOMPARE(w.idleFor(), 0);
        w.tick();
        w.setActive(true); // back in the foreground: the count starts from zero
        QCOMPARE(w.idleFor(), 0);
        for (int i = 0; i < 5; ++i)
            w.tick();
        QVERIFY(!w.showing());
    }

    void wakingKeyAndPressAreConsumed() {
        QQuickWindow window;
        window.resize(400, 300);
        // Parented as a QObject to the content item so it is deleted with the window;
        // setParentItem below is what puts it into the scene.
        auto *screen = new Receiver;
        screen->setParent(window.contentItem()); // goes with the window
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(400, 300));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        screen->forceActiveFocus();
        IdleWatch w;
        w.setIdleMs(60 * kSec);

        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(screen->keys, 1); // not showing: keys go on as usual

        // While showing, the first Return only wakes and never reaches the item, so keys stays 1
        // and the next Return counts as 2.
        w.show();
        QTest::keyClick(&window, Qt::Key_Return); // OK wakes and opens nothing
        QVERIFY(!w.showing());
        QCOMPARE(screen->keys, 1);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(screen->keys, 2);

        w.show();
        // The click lands inside the 400×300 receiver; the waking press is consumed, so presses
        // stays 0 until the second click.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!w.showing());
        QCOMPARE(screen->presses, 0);
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(screen->presses, 1);
    }

    void pinEntry_data() {
        QTest::addColumn<int>("mode");
        // accepted holds the PIN that the accepted signal should carry, or empty for none; count
        // is the number of digits held afterwards.
        QTest::addColumn<QString>("typed"); // digits, '<' for Delete, 'x' a letter key
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("count");
        QTest::newRow("right PIN") << int(PinEntry::Check) << "1234"
                                   << "1234"
                                   << "" << 4;
        QTest::newRow("fifth digit ignored") << int(PinEntry::Check) << "12345"
                                             << "1234"
                                             << "" << 4;
        QTest::newRow("wrong PIN empties the dots") << int(PinEntry::Check) << "1111"
                                                    << ""
                                                    << "Wrong PIN" << 0;
        // A digit after "Wrong PIN" clears the message and starts a new entry, so only the 9 is
        // held.
        QTest::newRow("next digit clears the error") << int(PinEntry::Check) << "11119"
                                                     << ""
                                                     << "" << 1;
        // Delete after a wrong PIN keeps the message, unlike a digit.
        QTest::newRow("delete after an error keeps it") << int(PinEntry::Check) << "1111<"
                                                        << ""
                                                        << "Wrong PIN" << 0;
        QTest::newRow("delete on empty") << int(PinEntry::Check) << "<<1"
                                         << ""
                                         << "" << 1;
        QTest::newRow("delete then right") << int(PinEntry::Check) << "129<34"
                                           << "1234"
                                           << "" << 4;
        QTest::newRow("letters ignored") << int(PinEntry::Check) << "1x2x34"
                                         << "1234"
                                         << "" << 4;
        QTest::newRow("choose any") << int(PinEntry::Choose) << "0007"
                                    << "0007"
                                    << "" << 4;
        // Repeat mode compares against the PIN given to setFirst ("1234"); a mismatch gives the
        // error and empties the entry, and in the next row a second try of "1234" is accepted.
        QTest::newRow("repeat differs") << int(PinEntry::Repeat) << "1235"
                                        << ""
                                        << "The two PINs do not match" << 0;
        QTest::newRow("repeat same") << int(PinEntry::Repeat) << "12351234"
                                     << "1234"
                                     << "" << 4;
    }
    // key() returns whether it handled the key; letters must return false so they can go
    // elsewhere. A digit maps to Qt::Key_0 plus its value, so '7' becomes Key_7 with text "7".
    void pinEntry() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, accepted);
        QFETCH(QString, error);
        QFETCH(int, count);
        StateFixture f;
        f.profiles->setPin(QStringLiteral("1234"));
        PinEntry e;
        e.setProfiles(f.profiles.get());
        e.setMode(PinEntry::Mode(mode));
        // Set in every row, though only the Repeat rows compare against it; Check compares with
        // the profile's PIN.
        e.setFirst(QStringLiteral("1234"));
        QStringList got;
        connect(&e, &PinEntry::accepted, &e, [&](const QString &pin) { got << pin; });
        for (QChar c : typed) {
            if (c == u'<')
                QVERIFY(e.key(Qt::Key_Backspace, QString()));
            else if (c == u'x')
                QVERIFY(!e.key(Qt::Key_X, QStringLiteral("x")));
            else
                QVERIFY(e.key(Qt::Key_0 + (c.unicode() - '0'), QString(c)));
        }
        QCOMPARE(got, accepted.isEmpty() ? QStringList() : QStringList{accepted});
        QCOMPARE(e.error(), error);
        QCOMPARE(e.count(), count);
    }

    // Four wrong PINs each give "Wrong PIN"; the fifth starts a 30 s lock-out.
    void pinLockOut() {
        StateFixture f;
        f.profiles->setPin(QStringLiteral("1234"));
        PinEntry e;
        e.setProfiles(f.profiles.get());
        QSignalSpy accepted(&e, &PinEntry::accepted);
        for (int i = 0; i < 4; ++i) {
            for (QChar c : QStringLiteral("9999"))
                e.type(QString(c));
            QCOMPARE(e.error(), QStringLiteral("Wrong PIN"));
        }
        for (QChar c : QStringLiteral("9999"))
            e.type(QString(c));
        QCOMPARE(e.error(), QStringLiteral("Too many tries. Wait 30 seconds."));
        // 11 s into the lock-out, the message shows 30 − 11 = 19 s left, and even the right PIN is
        // rejected.
        m_clock.advance(11 * kSec);
        for (QChar c : QStringLiteral("1234")) // even the right PIN during the lock-out
            e.type(QString(c));
        QCOMPARE(e.error(), QStringLiteral("Too many tries. Wait 19 seconds."));
        QCOMPARE(accepted.size(), 0);
        // A total of 31 s passes the 30 s lock-out, so the same PIN is accepted once.
        m_clock.advance(20 * kSec);
        for (QChar c : QStringLiteral("1234"))
            e.type(QString(c));
        QCOMPARE(accepted.size(), 1);
    }

    // A tapped notification's channel opens once the library has live channels; a key that names
    // nothing, or a film, is dropped then.
    void pendingOpen_data() {
        QTest::addColumn<QString>("key"); // "first live", "first film" or a key
        QTest::addColumn<bool>("opens");
        QTest::newRow("live channel") << "first live" << true;
        QTest::newRow("film") << "first film" << false;
        QTest::newRow("unknown") << "live:nothing-like-it" << false;
    }
    void pendingOpen() {
        QFETCH(QString, key);
        QFETCH(bool, opens);
        // Uses the real clock instead of the manual one from init(), because the test waits on
        // timers and real time.
        setClock(nullptr);
        StateFixture f;
        ReminderBanner host;
        host.setAppState(f.app.get());
        OpenedChannels routes;
        const QStringList &opened = routes.keys;
        const QString demoLive = QStringLiteral("live:placeholder");
        // The catalog's real keys are unknown before loading, so the first two rows pass a
        // placeholder; either way, nothing may open and the request must stay pending.
        f.app->openFromNotification(key == u"first live" || key == u"first film" ? demoLive : key);
        QTest::qWait(50);
        QVERIFY(opened.isEmpty());
        QCOMPARE(f.app->pendingOpenText().isEmpty(), false); // the library is still loading: kept

        // Loads the demo catalog, then asks again with a real live key, a film key or the unknown
        // key; QTRY waits until the pending request is settled.
        waitTask(f.app->activate(AppState::demoSource()));
        QVERIFY(f.app->catalog() && !f.app->catalog()->live.isEmpty());
        QString wanted = key;
        if (key == u"first live") wanted = f.app->catalog()->live.at(0)->key();
        if (key == u"first film") {
            QVERIFY(!f.app->catalog()->movies.isEmpty());
            wanted = f.app->catalog()->movies.at(0)->key();
        }
        f.app->openFromNotification(wanted);
        QTRY_VERIFY(f.app->pendingOpenText().isEmpty());
        QCOMPARE(opened, opens ? QStringList{wanted} : QStringList());
        if (opens) {
            // The zapping queue is the whole list of live channels shown, not only the opened one.
            QCOMPARE(routes.queue, int(f.app->shown()->live.size()));
            // Through the navigation guard: a second opening at once is refused.
            QVERIFY(host.openReminderChannel(wanted));
            QCOMPARE(opened.size(), 1);
        }
    }

    void bannerWatchAndHideTimer() {
        setClock(nullptr);
        StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        ReminderBanner host;
        host.setAppState(f.app.get());
        OpenedChannels routes;
        const QStringList &opened = routes.keys;
        // A live item whose id is in no catalog, with a programme starting a minute from the real
        // current time.
        MediaItem gone;
        gone.id = QStringLiteral("no-longer-there");
        gone.name = QStringLiteral("Old channel");
        gone.kind = MediaKind::live;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        waitTask(f.app->addReminder(
            gone, Programme{QStringLiteral("Match"), now + 60'000, now + 3'600'000, std::nullopt}));
        f.app->checkReminders();
        QVERIFY(host.showing());
        QCOMPARE(host.title(), QStringLiteral("Match"));
        QVERIFY(host.detail().endsWith(QStringLiteral("  ·  Old channel")));
        QVERIFY(host.hideTimer().isActive());
        QCOMPARE(host.hideTimer().interval(), 60000);
        // Dismisses the banner and stops its 60 s hide timer; since the channel is not found,
        // nothing is opened.
        host.watch(); // the channel no longer exists: only dismissed
        QVERIFY(!host.showing());
        QVERIFY(!host.hideTimer().isActive());
        QVERIFY(opened.isEmpty());
    }

    void voiceExplains_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no match") << "error_no_match"
                                  << "Nothing was heard. Try again.";
        QTest::newRow("timeout") << "error_speech_timeout"
                                 << "Nothing was heard. Try again.";
        QTest::newRow("permission") << "error_permission"
                                    << "Allow the microphone for Kestrovane to use voice search.";
        QTest::newRow("network") << "error_network"
                                 << "Voice search needs an internet connection.";
        QTest::newRow("network timeout") << "error_network_timeout"
                                         << "Voice search needs an internet connection.";
        // A code with no message of its own gets a general text with the code in parentheses.
        QTest::newRow("other") << "error_busy"
                               << "Voice search stopped (error_busy).";
    }
    void voiceExplains() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(SpeechVoiceInput::explain(code), text);
    }

    // With no factory installed (cleanup clears it), begin reports the error asynchronously, hence
    // QTRY_COMPARE.
    void voiceOnLinuxIsUnavailable() {
        VoiceSession s;
        QVERIFY(!s.available());
        s.begin();
        QTRY_COMPARE(s.error(),
                     QStringLiteral(
                         "Voice search is not available on this device, or the microphone is not allowed."));
    }

    void voiceDialogWithAFake() {
        auto log = std::make_shared<FakeVoice::Log>();
        // Each session gets a new FakeVoice, but all share one Log; each block below resets it so
        // counts and old callbacks do not carry over, and the empty callbacks let QTRY wait for
        // the new session's start.
        setVoiceInputFactory([log] { return std::make_unique<FakeVoice>(log); });

        { // a final result closes by itself
            VoiceSession s;
            QSignalSpy done(&s, &VoiceSession::finished);
            s.begin();
            QTRY_VERIFY(log->onWords);
            log->onWords(QStringLiteral("star"), false);
            QCOMPARE(s.words(), QStringLiteral("star"));
            // A final result is trimmed, here " star trek " to "star trek", and ends the session
            // at once.
            log->onWords(QStringLiteral(" star trek "), true);
            QCOMPARE(done.size(), 1);
            QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("star trek"));
            // Once finished, later words or errors change nothing; by this point the recogniser
            // has been cancelled exactly once.
            log->onWords(QStringLiteral("late"), true); // changes nothing
            log->onError(QStringLiteral("late error"));
            QCOMPARE(done.size(), 1);
            QVERIFY(!s.hasError());
            QCOMPARE(log->cancels, 1);
        }
        { // Done waits 400 ms and takes the words present then
            *log = {};
            VoiceSession s;
            QSignalSpy done(&s, &VoiceSession::finished);
            s.begin();
            QTRY_VERIFY(log->onWords);
            log->onWords(QStringLiteral("the"), false);
            // Done calls stop right away but finishes 400 ms later, so "the news", arriving in
            // between, replaces "the"; the 2000 ms wait leaves room for the delay.
            s.pressDone();
            QCOMPARE(log->stops, 1);
            log->onWords(QStringLiteral("the news"), false);
            QCOMPARE(done.size(), 0);
            QVERIFY(done.wait(2000));
            QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("the news"));
        }
        { // only spaces count as nothing; an error shows; Back cancels
            *log = {};
            VoiceSession s;
            QSignalSpy done(&s, &VoiceSession::finished);
            s.begin();
            QTRY_VERIFY(log->onError);
            // The session shows the error text as it is passed; close then finishes with an empty
            // string and cancels the recogniser.
            log->onError(SpeechVoiceInput::explain(QStringLiteral("error_no_match")));
            QCOMPARE(s.error(), QStringLiteral("Nothing was heard. Try again."));
            s.close();
            QCOMPARE(done.size(), 1);
            QCOMPARE(done.at(0).at(0).toString(), QString());
            QCOMPARE(log->cancels, 1);
        }
        { // start refused without a reason
            *log = {};
            // A start that returns false without calling onError gives a shorter message than the
            // one shown when no factory is installed.
            log->startResult = false;
            VoiceSession s;
            s.begin();
            QTRY_COMPARE(s.error(), QStringLiteral("Voice search is not available on this device."));
        }
    }
};

// Creates the application object that the windows and event delivery need; the moc include below
// is required because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
