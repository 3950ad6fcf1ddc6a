// Guide, catch-up and reminders of the application state: loading the guides of the library against
// a loopback server (failures, the once-per-library rule, overlapping loads), finding a channel's
// programmes, catch-up addresses, and reminders with a recording notifier and the test clock.
#include "app_state_fixture.h"
#include "net/net_config.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"
#include "util/clock.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Every time in this file is built from this base, so init() resets the manual clock to it before
// each test; the banner test moves the clock forward.
constexpr qint64 kNow = test::kEvening;
constexpr qint64 kMin = 60'000;

// Formats an epoch millisecond time as an XMLTV timestamp, taking the digits in UTC so the
// explicit " +0000" offset after them is correct.
QByteArray xmltvTime(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
               .toString(QStringLiteral("yyyyMMddhhmmss"))
               .toLatin1() +
           " +0000";
}

// One channel with one programme from `start` for an hour.
QByteArray guide(const QByteArray &id, const QByteArray &name, qint64 start, const QByteArray &title) {
    // The channel id is given lowercase ("one") while kChannels uses tvg-id "ONE", so a match
    // through this document relies on ids being compared without regard to case.
    return "<?xml version=\"1.0\"?><tv><channel id=\"" + id + "\"><display-name>" + name +
           "</display-name></channel><programme start=\"" + xmltvTime(start) + "\" stop=\"" +
           xmltvTime(start + 60 * kMin) + "\" channel=\"" + id + "\"><title>" + title +
           "</title></programme></tv>";
}

QByteArray playlist(const QString &guideUrl, const QByteArray &channels) {
    // The url-tvg attribute in the header line is where the application finds the guide address of
    // a playlist.
    return "#EXTM3U url-tvg=\"" + guideUrl.toUtf8() + "\"\n" + channels;
}

// The first channel carries a tvg-id and the second none, so the second can only be matched to a
// guide by its name.
const QByteArray kChannels = "#EXTINF:-1 tvg-id=\"ONE\" group-title=\"News\",One\nhttp://l.test/1.ts\n"
                             "#EXTINF:-1 group-title=\"News\",Channel Two\nhttp://l.test/2.ts\n";

// Records every call in order in log, so tests can compare whole sequences such as cancel all
// followed by each schedule; granted sets what ensurePermission answers.
class RecordingNotifier final : public ReminderNotifier {
public:
    bool granted = true;
    QStringList log;
    // Each scheduled reminder paired with the time it was scheduled for, read back through last()
    // to check the lead time.
    QList<std::pair<Reminder, QDateTime>> scheduled;
    QStringList bodies;

    bool supported() const override { return true; }
    QCoro::Task<bool> ensurePermission() override { co_return granted; }
    QCoro::Task<> schedule(Reminder reminder, QDateTime when, QString body) override {
        log.append(u"schedule " + reminder.title);
        scheduled.append({reminder, when});
        bodies.append(body);
        co_return;
    }
    QCoro::Task<> cancel(int id) override {
        log.append(u"cancel " + QString::number(id));
        co_return;
    }
    QCoro::Task<> cancelAll() override {
        log.append(QStringLiteral("cancel all"));
        co_return;
    }
};

// Builds a minimal live item with only id, name and kind, enough for reminders, which do not need
// a stream address.
MediaItem liveItem(const QString &id, const QString &name) {
    MediaItem m;
    m.id = id;
    m.name = name;
    m.kind = MediaKind::live;
    return m;
}

Programme programme(qint64 start, const QString &title = QStringLiteral("Show")) {
    // Every programme made here lasts exactly 30 minutes, which the catch-up and reminder
    // expectations depend on.
    return Programme{title, start, start + 30 * kMin, std::nullopt};
}

} // namespace

class TstAppStateGuide : public QObject {
    Q_OBJECT

    ManualClock m_clock{kNow};

private Q_SLOTS:
    // Tests share one clock object, so a time moved by one test must not leak into the next.
    void init() { m_clock.setNow(kNow); }

    void noGuideAddressDoesNothing() {
        ScopedClock use(m_clock);
        StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        // The demo source has no guide address, so there is nothing to load.
        QVERIFY(!f.app->hasGuideSource());
        const int before = f.notifications;
        waitTask(f.app->loadGuide());
        // No notification is sent, which shows loadGuide returned before changing any state.
        QCOMPARE(f.notifications, before);
        QVERIFY(!f.app->guideLoaded());
    }

    // The first guide fails, the second parses; loaded once per library unless forced.
    void guidesOfTheLibrary() {
        ScopedClock use(m_clock);
        LoopbackServer web;
        web.route(QStringLiteral("/lib.m3u"), Reply::text(playlist(web.base() + "/g1.xml", kChannels)));
        web.route(QStringLiteral("/extra.m3u"),
                  Reply::text(playlist(web.base() + "/g2.xml", "#EXTINF:-1,Extra\nhttp://l.test/x.ts\n")));
        web.route(QStringLiteral("/g1.xml"), Reply::status(404));
        web.route(QStringLiteral("/g2.xml"), Reply::text(guide("one", "Channel Two", kNow, "Evening")));
        StateFixture f;
        waitTask(f.app->addSource(
            test::m3uSource(QStringLiteral("Extra"), web.url(QStringLiteral("/extra.m3u")))));
        waitTask(
            f.app->addSource(test::m3uSource(QStringLiteral("Lib"), web.url(QStringLiteral("/lib.m3u")))));
        waitTask(f.app->setExtraSource(QStringLiteral("Extra"), true));
        // The order is g1 from Lib and then g2 from Extra, although Extra was added first.
        QCOMPARE(f.app->_guideUris(),
                 (QList<QUrl>{web.url(QStringLiteral("/g1.xml")), web.url(QStringLiteral("/g2.xml"))}));

        // g1 answers 404 and g2 parses; one working guide is enough for the load to count as
        // loaded with no error.
        waitTask(f.app->loadGuide());
        QVERIFY(f.app->guideLoaded());
        QVERIFY(!f.app->guideError());
        QCOMPARE(f.app->guideLoading(), false);
        const MediaItemPtr one = f.app->catalog()->live.at(0);
        const MediaItemPtr two = f.app->catalog()->live.at(1);
        QCOMPARE(f.app->programmesFor(*one).size(), 1); // by its guide id, in any letter case
        QCOMPARE(f.app->programmesFor(*two).first().title, QStringLiteral("Evening")); // by its name
        // A channel the user renamed still finds its programmes through the provider's name.
        f.app->renameChannel(*two, QStringLiteral("My Two"));
        // The item is looked up again by key because the rename is applied to the stored item, not
        // to the copy held in two.
        MediaItem renamed = *f.app->_byKey(two->key());
        QCOMPARE(renamed.name, QStringLiteral("My Two"));
        QCOMPARE(f.app->programmesFor(renamed).size(), 1);

        const int requests = web.requestCount(QStringLiteral("/g2.xml"));
        // Without force, a second load for the same library makes no new request to the server.
        waitTask(f.app->loadGuide());
        QCOMPARE(web.requestCount(QStringLiteral("/g2.xml")), requests);
        waitTask(f.app->loadGuide(true));
        QCOMPARE(web.requestCount(QStringLiteral("/g2.xml")), requests + 1);

        // When every guide fails, the first failure is told.
        web.route(QStringLiteral("/g2.xml"), Reply::status(500));
        // Re-activating the current source counts as a new library, which clears the guide loaded
        // for the old one.
        waitTask(f.app->activate(*f.app->current())); // a new library drops the guide
        QVERIFY(!f.app->guideLoaded());
        QVERIFY(f.app->programmesFor(*one).isEmpty());
        waitTask(f.app->loadGuide());
        QVERIFY(!f.app->guideLoaded());
        // Both guides fail now: g1 with 404 and g2 with 500. The error names the 404 because g1
        // comes first in the guide list.
        QCOMPARE(f.app->guideError(), QStringLiteral("Guide returned 404"));
    }

    // The guide is read for the window from 24 hours ago to 8 hours ahead, and asked for with the
    // user agent of the settings (the client's own one when the setting is empty).
    void guideWindowAndUserAgent() {
        ScopedClock use(m_clock);
        constexpr qint64 kHour = 60 * kMin;
        // Builds a programme for channel ONE; the test channel list gives the first channel that
        // tvg-id.
        const auto programme = [](qint64 start, qint64 stop, const QByteArray &title) -> QByteArray {
            return "<programme start=\"" + xmltvTime(start) + "\" stop=\"" + xmltvTime(stop) +
                   "\" channel=\"ONE\"><title>" + title + "</title></programme>";
        };
        // The boundaries are exact. Gone ends exactly 24 hours ago and is dropped. Early starts
        // exactly then and is kept. Late ends exactly 8 hours ahead and is kept. Beyond starts
        // exactly then and is dropped. So a programme is kept only when it overlaps the open
        // window.
        const QByteArray doc =
            "<?xml version=\"1.0\"?><tv><channel id=\"ONE\"><display-name>One</display-name></channel>" +
            programme(kNow - 26 * kHour, kNow - 24 * kHour, "Gone") +
            programme(kNow - 24 * kHour, kNow - 23 * kHour, "Early") +
            programme(kNow + 7 * kHour, kNow + 8 * kHour, "Late") +
            programme(kNow + 8 * kHour, kNow + 9 * kHour, "Beyond") + "</tv>";
        LoopbackServer web;
        web.route(QStringLiteral("/lib.m3u"), Reply::text(playlist(web.base() + "/g.xml", kChannels)));
        web.route(QStringLiteral("/g.xml"), Reply::text(doc, "application/xml"));
        StateFixture f;
        // As start-up wires it.
        QObject::connect(f.settings.get(), &SettingsState::userAgentApplied,
                         [](const QString &agent) { NetConfig::userAgent = agent; });
        f.settings->set(QStringLiteral("userAgent"), Json("Guide/1"));
        waitTask(f.app->addSource(m3uSource(QStringLiteral("Lib"), web.url(QStringLiteral("/lib.m3u")))));
        waitTask(f.app->loadGuide(true));
        QStringList titles;
        for (const Programme &p : f.app->programmesFor(*f.app->catalog()->live.at(0)))
            titles << p.title;
        QCOMPARE(titles, (QStringList{QStringLiteral("Early"), QStringLiteral("Late")}));
        QCOMPARE(web.lastRequest().path, QStringLiteral("/g.xml"));
        QCOMPARE(web.lastRequest().header("User-Agent"), QByteArray("Guide/1"));

        // An empty setting makes requests fall back to HttpClient's default agent, checked on the
        // forced reload below.
        f.settings->set(QStringLiteral("userAgent"), Json(""));
        waitTask(f.app->loadGuide(true));
        QCOMPARE(web.lastRequest().path, QStringLiteral("/g.xml"));
        QCOMPARE(web.lastRequest().header("User-Agent"), HttpClient::defaultUserAgent());
        // NetConfig::userAgent is process-wide state that the connected lambda set; clearing it
        // keeps later tests on the default agent.
        NetConfig::userAgent.clear();
    }

    // A guide load started for an older library never lands in a newer one.
    void overlappingGuideLoads() {
        ScopedClock use(m_clock);
        LoopbackServer web;
        web.route(QStringLiteral("/lib.m3u"), Reply::text(playlist(web.base() + "/g.xml", kChannels)));
        // Holding the reply head for 500 ms keeps the first load in flight while the library is
        // replaced.
        web.route(QStringLiteral("/g.xml"), Reply::text(guide("one", "One", kNow, "Old")).delayHead(500ms));
        StateFixture f;
        waitTask(
            f.app->addSource(test::m3uSource(QStringLiteral("Lib"), web.url(QStringLiteral("/lib.m3u")))));
        // The task is kept but not awaited yet, so the old load runs alongside everything below
        // until waitTask finishes it.
        QCoro::Task<> oldLoad = f.app->loadGuide();
        QVERIFY(f.app->guideLoading());

        waitTask(f.app->activate(*f.app->current()));
        // Activating a new library clears the loading flag even though the old request has not
        // returned.
        QCOMPARE(f.app->guideLoading(), false);
        web.route(QStringLiteral("/g.xml"), Reply::text(guide("one", "One", kNow, "New")));
        waitTask(f.app->loadGuide()); // the new library's own load, while the old one still runs
        QCOMPARE(f.app->programmesFor(*f.app->catalog()->live.at(0)).first().title, QStringLiteral("New"));
        waitTask(std::move(oldLoad));
        // The old load has now finished with the "Old" document, yet the result stays "New", so
        // its data was discarded.
        QCOMPARE(f.app->programmesFor(*f.app->catalog()->live.at(0)).first().title, QStringLiteral("New"));
        QVERIFY(f.app->guideLoaded());
        QCOMPARE(f.app->guideLoading(), false);
    }

    void catchUp() {
        ScopedClock use(m_clock);
        FakeXtream xt(QStringLiteral("alice"), QStringLiteral("pw"));
        QFile live(QStringLiteral(KV_FIXTURES_DIR "/xtream/live_streams.json"));
        QVERIFY(live.open(QIODevice::ReadOnly));
        // The live list comes from a fixture file; the test only relies on its first channel being
        // able to catch up.
        xt.setList(XtreamList::Live, live.readAll());
        xt.setSignIn(Reply::json("{\"user_info\":{\"auth\":1},\"server_info\":{\"timestamp_now\":1709316000,"
                                 "\"time_now\":\"2024-03-01 19:00:00\"}}"));
        StateFixture f;
        Source acc;
        acc.name = QStringLiteral("Acc");
        acc.type = SourceType::xtream;
        acc.url = xt.serverAddress();
        acc.user = QStringLiteral("alice");
        acc.pass = QStringLiteral("pw");
        waitTask(f.app->addSource(acc));
        MediaItem ch = *f.app->catalog()->live.at(0);
        QVERIFY(f.app->canCatchUp(ch));
        // With an archive of 3 days, that is 72 hours. A programme that started 71 hours ago lies
        // inside the window and one from 73 hours ago lies outside it; a programme that has not
        // started yet is refused.
        ch.arch = 3;
        const qint64 h = 60 * kMin;
        QVERIFY(f.app->catchUpFor(ch, programme(kNow - 71 * h)));
        QVERIFY(!f.app->catchUpFor(ch, programme(kNow - 73 * h)));
        QVERIFY(!f.app->catchUpFor(ch, programme(kNow + kMin)));
        // The same 73-hour-old programme passes when the last argument is two hours ago, which
        // fits a window measured from that time: 73 − 2 = 71 hours.
        QVERIFY(f.app->catchUpFor(ch, programme(kNow - 73 * h), kNow - 2 * h));
        // The provider's clock is an hour ahead here.
        QCOMPARE(f.app->catchUpUrl(ch, programme(kNow - h)),
                 xt.serverAddress() + QStringLiteral("/timeshift/alice/pw/30/2024-03-01:20-00/") + ch.id +
                     u".ts");
        ch.arch = 0;
        QVERIFY(!f.app->canCatchUp(ch));
        // With no archive days, both the check and the address are refused.
        QVERIFY(!f.app->catchUpUrl(ch, programme(kNow - h)));
        MediaItem foreign = *f.app->catalog()->live.at(0);
        // An item whose source name matches no added source cannot catch up, even though its
        // archive days are set.
        foreign.src = QStringLiteral("Nowhere");
        QVERIFY(!f.app->canCatchUp(foreign));
    }

    void addingReminders() {
        ScopedClock use(m_clock);
        RecordingNotifier notifier;
        StateFixture f;
        f.settings->set(QStringLiteral("use24h"), Json(true));
        // Attaching starts an asynchronous reschedule, so QTRY_COMPARE polls until the only call
        // seen is cancel all, because there are no reminders yet.
        f.app->attachNotifier(&notifier);
        QTRY_COMPARE(notifier.log, QStringList{"cancel all"});
        const MediaItem one = liveItem(QStringLiteral("1"), QStringLiteral("One"));

        // A programme that started a minute ago is neither added nor handed to the system.
        auto added = waitTask(f.app->addReminder(one, programme(kNow - kMin)));
        QVERIFY(!added.added && !added.system);

        added = waitTask(f.app->addReminder(one, programme(kNow + 30 * kMin, QStringLiteral("Film"))));
        QVERIFY(added.added && added.system);
        // The notification is scheduled five minutes before the start: 30 − 5 = 25 minutes from
        // now.
        QCOMPARE(notifier.scheduled.last().second.toMSecsSinceEpoch(), kNow + 25 * kMin);
        // Since use24h is on, the start time is written in 24-hour form after the channel name.
        QCOMPARE(notifier.bodies.last(), QStringLiteral("One  \u00B7  starts at 20:30"));
        // Adding the same channel and programme again reports success but does not make a second
        // entry.
        added = waitTask(f.app->addReminder(one, programme(kNow + 30 * kMin, QStringLiteral("Film"))));
        QVERIFY(added.added && added.system);
        QCOMPARE(f.app->reminders().size(), 1);
        QVERIFY(f.app->hasReminder(one, programme(kNow + 30 * kMin)));

        // Five minutes of lead, three minutes to go: two seconds from now.
        waitTask(f.app->addReminder(one, programme(kNow + 3 * kMin, QStringLiteral("Soon"))));
        // Five minutes of lead would fall two minutes in the past, so the time is set a short way
        // ahead instead of before now.
        QCOMPARE(notifier.scheduled.last().second.toMSecsSinceEpoch(), kNow + 2000);
        QCOMPARE(f.app->reminders().first().title, QStringLiteral("Soon")); // sorted by start

        notifier.granted = false;
        // With permission refused, the reminder is still kept and stored, but system is false
        // because nothing was scheduled.
        added = waitTask(f.app->addReminder(one, programme(kNow + 60 * kMin, QStringLiteral("Late"))));
        QVERIFY(added.added && !added.system);
        QCOMPARE(f.app->reminders().size(), 3);
        // All three reminders are written to the store, not only the two that were scheduled with
        // the system.
        QCOMPARE(f.store->getStringList(QStringLiteral("reminders"))->size(), 3);

        const Reminder soon = f.app->reminders().first();
        waitTask(f.app->removeReminder(soon));
        QCOMPARE(f.app->reminders().size(), 2);
        // Removing a reminder cancels its system notification by the reminder's own id.
        QCOMPARE(notifier.log.last(), u"cancel " + QString::number(soon.id()));
        f.app->attachNotifier(nullptr);
    }

    // Reminders are scheduled again when a notifier is attached and when the profile changes.
    void rescheduling() {
        ScopedClock use(m_clock);
        RecordingNotifier notifier;
        StateFixture f;
        // The reminders are added before any notifier exists, so nothing is scheduled until one is
        // attached.
        waitTask(f.app->addReminder(liveItem(QStringLiteral("1"), QStringLiteral("One")),
                                    programme(kNow + 60 * kMin, QStringLiteral("A"))));
        waitTask(f.app->addReminder(liveItem(QStringLiteral("2"), QStringLiteral("Two")),
                                    programme(kNow + 90 * kMin, QStringLiteral("B"))));
        f.app->attachNotifier(&notifier);
        // Attaching clears all system notifications first and then schedules each reminder in
        // start order.
        QTRY_COMPARE(notifier.log, (QStringList{"cancel all", "schedule A", "schedule B"}));

        notifier.log.clear();
        const Profile other = f.profiles->add(QStringLiteral("Other"), false);
        f.profiles->select(other.id);
        // Selecting a profile reschedules for that profile alone, so switching to a profile
        // without reminders only clears.
        QTRY_COMPARE(notifier.log, QStringList{"cancel all"}); // the other profile has none
        notifier.log.clear();
        f.profiles->select(QStringLiteral("main"));
        QTRY_COMPARE(notifier.log, (QStringList{"cancel all", "schedule A", "schedule B"}));
        f.app->attachNotifier(nullptr);
    }

    // The banner is raised once, shows at least a minute, and old reminders are dropped.
    void banner() {
        ScopedClock use(m_clock);
        StateFixture f;
        const MediaItem one = liveItem(QStringLiteral("1"), QStringLiteral("One"));
        waitTask(f.app->addReminder(one, programme(kNow + 60 * kMin, QStringLiteral("Later"))));
        waitTask(f.app->addReminder(one, programme(kNow + 10 * kMin, QStringLiteral("Start"))));
        const qint64 start = kNow + 10 * kMin;

        // The start is ten minutes off, more than the five-minute lead, so no banner is raised.
        f.app->checkReminders();
        QVERIFY(!f.app->hasBanner());   // ten minutes ahead, five minutes of lead
        m_clock.setNow(start + 30'000); // the check comes late, 30 seconds after the start
        f.app->checkReminders();
        QVERIFY(f.app->hasBanner());
        QCOMPARE(f.app->banner()->title, QStringLiteral("Start"));
        m_clock.setNow(start + 61'000);
        f.app->checkReminders();
        // The banner was raised at start + 30 s, so at start + 61 s only 31 s have passed; at
        // start + 91 s it is 61 s, past the minute, and it is gone.
        QVERIFY(f.app->hasBanner()); // seen for a minute from when it was raised
        m_clock.setNow(start + 91'000);
        f.app->checkReminders();
        QVERIFY(!f.app->hasBanner());
        f.app->checkReminders();
        QVERIFY(!f.app->hasBanner()); // not raised again in this run

        m_clock.setNow(start + 11 * kMin);
        f.app->checkReminders();
        // Eleven minutes after its start, the "Start" reminder is dropped from memory and from the
        // store, leaving only "Later".
        QCOMPARE(f.app->reminders().size(), 1);
        QCOMPARE(f.store->getStringList(QStringLiteral("reminders"))->size(), 1);

        // "Later" starts at 60 minutes, so at 56 minutes it is 4 minutes away, within the
        // five-minute lead, and raises its banner.
        m_clock.setNow(kNow + 56 * kMin);
        f.app->checkReminders();
        QVERIFY(f.app->hasBanner());
        const int before = f.notifications;
        f.app->dismissBanner();
        QCOMPARE(f.notifications, before + 1);
        // A second dismiss with no banner left sends no notification.
        f.app->dismissBanner();
        QCOMPARE(f.notifications, before + 1);
    }

    void pendingOpen() {
        StateFixture f;
        int before = f.notifications;
        // Setting the pending target directly does not notify; only openFromNotification below
        // does.
        f.app->setPendingOpen(QStringLiteral("live:7"));
        QCOMPARE(f.notifications, before);
        QCOMPARE(f.app->pendingOpenText(), QStringLiteral("live:7"));
        f.app->clearPendingOpen();
        QVERIFY(!f.app->pendingOpen());
        before = f.notifications;
        f.app->openFromNotification(QStringLiteral("live:9"));
        QCOMPARE(f.notifications, before + 1);
        QCOMPARE(f.app->pendingOpen(), QStringLiteral("live:9"));
    }
};

QTEST_GUILESS_MAIN(TstAppStateGuide)
#include "tst_app_state_guide.moc"
