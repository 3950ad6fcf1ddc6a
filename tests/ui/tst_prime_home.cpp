// The prime home's logic: the header's time texts, its height and its parts, when it is rebuilt,
// and what the embedded guide reports and opens, over an application state whose playlist has an
// XMLTV guide on a loopback server.
#include "app_state_fixture.h"
#include "guide_model.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "prime_home_model.h"
#include "support/factories.h"
#include "support/loopback_server.h"
#include "support/recording_routes.h"
#include "util/clock.h"

#include <QSignalSpy>
#include <QtTest>
#include <ctime>

using namespace kv;
using namespace kv::test;

namespace {

constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;
// 2026-01-10 20:15 UTC.
const qint64 kNow = QDateTime::fromString(QStringLiteral("2026-01-10T20:15:00Z"), Qt::ISODate).toMSecsSinceEpoch();

Programme programme(const QString &title, qint64 start, qint64 stop) {
    Programme p;
    p.title = title;
    p.start = start;
    p.stop = stop;
    return p;
}

TileItem channel(const QString &id) {
    MediaItem m;
    m.id = id;
    m.name = u"Channel "_qs + id;
    m.kind = MediaKind::live;
    return TileItem(makeItem(std::move(m)));
}

// A playlist of `channels` channels whose guide has hourly programmes from two hours before the
// hour now to ten hours after it ("Show c.p").
class GuideLibrary {
public:
    explicit GuideLibrary(int channels = 6) {
        const QString base = m_server.base();
        QByteArray playlist = "#EXTM3U url-tvg=\"" + base.toUtf8() + "/guide.xml\"\n";
        QByteArray guide = "<?xml version=\"1.0\"?>\n<tv>\n";
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        from = now - now % kHour - 2 * kHour;
        for (int c = 1; c <= channels; ++c) {
            const QByteArray id = "ch" + QByteArray::number(c);
            playlist += "#EXTINF:-1 tvg-id=\"" + id + "\" group-title=\"News\",Channel " + QByteArray::number(c) +
                        "\nhttp://127.0.0.1:9/" + id + ".ts\n";
            for (int p = 0; p < 12; ++p)
                guide += "<programme channel=\"" + id + "\" start=\"" + stamp(from + p * kHour) + "\" stop=\"" +
                         stamp(from + (p + 1) * kHour) + "\"><title>Show " + QByteArray::number(c) + "." +
                         QByteArray::number(p) + "</title></programme>\n";
        }
        guide += "</tv>\n";
        m_server.route(QStringLiteral("/list.m3u"), Reply::text(playlist));
        m_server.route(QStringLiteral("/guide.xml"), Reply::text(guide, "application/xml"));
        waitTask(state.app->addSource(m3uSource(QStringLiteral("Guide"), base + u"/list.m3u"_qs)));
        state.settle();
        waitTask(state.app->loadGuide(true));
    }

    StateFixture state;
    qint64 from = 0; // the start of each channel's first programme

private:
    static QByteArray stamp(qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
               " +0000";
    }
    LoopbackServer m_server;
};

// The cell (place in the channel's list) of the programme running now, of the next one, of an
// ended one.
constexpr int kEnded = 0;
constexpr int kRunning = 2;
constexpr int kLater = 3;

} // namespace

class TstPrimeHome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        qputenv("TZ", "UTC");
        tzset();
    }

    // The time text at 20:15: the range, then what is left, how long until it starts, or "ended";
    // whole minutes cut toward zero, hours and minutes from 60 on.
    void when_data() {
        QTest::addColumn<qint64>("start"); // ms from now
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<bool>("use24h");
        QTest::addColumn<QString>("text");
        QTest::newRow("ended") << -2 * kHour << -kHour << true << u"18:15 \u2013 19:15 \u00b7 ended"_qs;
        QTest::newRow("stopping now has ended") << -kHour << 0LL << true << u"19:15 \u2013 20:15 \u00b7 ended"_qs;
        QTest::newRow("starts in 90 min") << 90 * kMinute << 150 * kMinute << true
                                          << u"21:45 \u2013 22:45 \u00b7 starts in 1h 30m"_qs;
        QTest::newRow("starts in 125 min") << 125 * kMinute << 150 * kMinute << true
                                           << u"22:20 \u2013 22:45 \u00b7 starts in 2h 5m"_qs;
        QTest::newRow("starts in 30 s") << 30'000LL << kHour << true << u"20:15 \u2013 21:15 \u00b7 starts in 0 min"_qs;
        QTest::newRow("59 min left") << -15 * kMinute << 59 * kMinute << true
                                     << u"20:00 \u2013 21:14 \u00b7 59 min left"_qs;
        QTest::newRow("59 min 59 s left reads 59") << -15 * kMinute << 60 * kMinute - 1000 << true
                                                   << u"20:00 \u2013 21:14 \u00b7 59 min left"_qs;
        QTest::newRow("exactly 60 left") << -15 * kMinute << 60 * kMinute << true
                                         << u"20:00 \u2013 21:15 \u00b7 1h 0m left"_qs;
        QTest::newRow("starting now runs") << 0LL << 45 * kMinute << true << u"20:15 \u2013 21:00 \u00b7 45 min left"_qs;
        QTest::newRow("12-hour clock") << -15 * kMinute << 59 * kMinute << false
                                       << u"8:00 PM \u2013 9:14 PM \u00b7 59 min left"_qs;
    }
    void when() {
        QFETCH(qint64, start);
        QFETCH(qint64, stop);
        QFETCH(bool, use24h);
        QFETCH(QString, text);
        QCOMPARE(PrimeHomeModel::whenText(programme(u"P"_qs, kNow + start, kNow + stop), kNow, use24h), text);
    }

    // The header's height and parts: 48 high with only the hint until a programme had the focus;
    // then 150 wide, 96 narrow, and "Watch channel" only when wide.
    void header_data() {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("watch");
        QTest::newRow("nothing focused, wide") << false << true << 48 << false;
        QTest::newRow("nothing focused, narrow") << false << false << 48 << false;
        QTest::newRow("focused, wide") << true << true << 150 << true;
        QTest::newRow("focused, narrow") << true << false << 96 << false;
    }
    void header() {
        QFETCH(bool, focused);
        QFETCH(bool, wide);
        QFETCH(int, height);
        QFETCH(bool, watch);
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        StateFixture f;
        PrimeHomeModel home;
        home.setStates(f.app.get(), f.settings.get());
        home.setWide(wide);
        // A programme or channel missing is no focus.
        home.focus(channel(u"1"_qs), GuideProgramme());
        home.focus(TileItem(), GuideProgramme(programme(u"P"_qs, kNow, kNow + kHour)));
        QVERIFY(!home.hasProgramme());
        if (focused) home.focus(channel(u"1"_qs), GuideProgramme(programme(u"P"_qs, kNow, kNow + kHour)));
        QCOMPARE(home.hasProgramme(), focused);
        QCOMPARE(home.headerHeight(), height);
        QCOMPARE(home.showWatch(), watch);
        // The window crossing 800 pixels changes the height at once.
        QSignalSpy layout(&home, &PrimeHomeModel::layoutChanged);
        home.setWide(!wide);
        QCOMPARE(layout.size(), 1);
        QCOMPARE(home.showWatch(), focused && !wide);
    }

    // What the header shows of the focused programme, and when it is rebuilt: another channel or
    // programme, or the 12/24-hour setting; the same cell focused again changes nothing.
    void headerRebuilds() {
        ManualClock clock(kNow);
        ScopedClock scoped(clock);
        StateFixture f;
        PrimeHomeModel home;
        home.setStates(f.app.get(), f.settings.get());
        QSignalSpy rebuilt(&home, &PrimeHomeModel::headerChanged);
        const TileItem one = channel(u"1"_qs);
        const GuideProgramme running(programme(u"Running"_qs, kNow - 15 * kMinute, kNow + 59 * kMinute));
        const GuideProgramme later(programme(u"Later"_qs, kNow + 90 * kMinute, kNow + 150 * kMinute));
        const GuideProgramme ended(programme(u"Ended"_qs, kNow - 2 * kHour, kNow - kHour));

        home.focus(one, running);
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(home.channelName(), u"Channel 1"_qs);
        QCOMPARE(home.title(), u"Running"_qs);
        QVERIFY(home.live());
        QCOMPARE(home.when(), u"20:00 \u2013 21:14 \u00b7 59 min left"_qs);

        // The same cell again (an equal programme of the very same channel): nothing happens, even
        // when time went on.
        clock.advance(10 * kMinute);
        home.focus(one, GuideProgramme(*running.programme()));
        QCOMPARE(rebuilt.size(), 1);
        QCOMPARE(home.when(), u"20:00 \u2013 21:14 \u00b7 59 min left"_qs);

        home.focus(one, later);
        QCOMPARE(rebuilt.size(), 2);
        QVERIFY(!home.live());
        QCOMPARE(home.when(), u"21:45 \u2013 22:45 \u00b7 starts in 1h 20m"_qs);
        home.focus(one, ended);
        QCOMPARE(rebuilt.size(), 3);
        QVERIFY(!home.live());
        QVERIFY(home.when().endsWith(u" \u00b7 ended"_qs));
        // Another channel (another item, even with the same id) with the same programme.
        home.focus(channel(u"1"_qs), ended);
        QCOMPARE(rebuilt.size(), 4);

        // The clock setting rebuilds it; other settings do not.
        f.settings->set(QStringLiteral("livePreview"), Json(false));
        QCOMPARE(rebuilt.size(), 4);
        f.settings->set(QStringLiteral("use24h"), Json(false));
        QCOMPARE(rebuilt.size(), 5);
        QVERIFY(home.when().startsWith(u"6:15 PM"_qs));
    }

    // The embedded guide reports the programme cells of its grid that gain the focus (not its
    // name cells, nothing in the list mode) and selects nothing itself; the home's header follows
    // it, and a cell focused again does not rebuild the header.
    void guideReportsFocusedProgrammes() {
        GuideLibrary lib;
        GuideModel guide;
        guide.setStates(lib.state.app.get(), lib.state.settings.get());
        QTRY_VERIFY(guide.gridWanted() && !guide.guideLoading());
        QVERIFY(guide.count() >= 3);
        const int previewRow = guide.previewRow();
        guide.setEmbedded(true);
        PrimeHomeModel home;
        home.setStates(lib.state.app.get(), lib.state.settings.get());
        connect(&guide, &GuideModel::programmeFocused, &home, &PrimeHomeModel::focus);
        QSignalSpy reported(&guide, &GuideModel::programmeFocused);
        QSignalSpy rebuilt(&home, &PrimeHomeModel::headerChanged);

        guide.focused(1, -1); // a name cell
        QCOMPARE(reported.size(), 0);
        QVERIFY(!home.hasProgramme());

        guide.focused(1, kRunning);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.at(0).at(0).value<TileItem>().key(), guide.keyAt(1));
        QCOMPARE(reported.at(0).at(1).value<GuideProgramme>().title(), u"Show 2.2"_qs);
        QCOMPARE(home.title(), u"Show 2.2"_qs);
        QCOMPARE(home.channelName(), u"Channel 2"_qs);
        QVERIFY(home.live());
        QCOMPARE(guide.previewRow(), previewRow); // no selection of its own

        guide.focused(1, kRunning); // the same cell again
        QCOMPARE(reported.size(), 2);
        QCOMPARE(rebuilt.size(), 1);

        guide.focused(2, kLater);
        QCOMPARE(rebuilt.size(), 2);
        QCOMPARE(home.title(), u"Show 3.3"_qs);
        QVERIFY(!home.live());
        QVERIFY(home.when().contains(u" \u00b7 starts in "_qs));
        guide.focused(2, kEnded);
        QVERIFY(home.when().endsWith(u" \u00b7 ended"_qs));

        // The list mode tells nothing; the header keeps its last content.
        guide.setGridMode(false);
        guide.focused(3, kRunning);
        QCOMPARE(reported.size(), 4);
        QCOMPARE(home.title(), u"Show 3.0"_qs);

        // Not embedded: the focus selects for the pane and nothing is reported.
        guide.setGridMode(true);
        guide.setEmbedded(false);
        guide.focused(3, kRunning);
        QCOMPARE(reported.size(), 4);
        QCOMPARE(guide.previewRow(), 3);
    }

    // Embedded, a channel name or the programme on now opens the channel at once with the listed
    // channels as its queue; "Watch channel" opens it with the live channels of the library.
    void opening() {
        GuideLibrary lib;
        RecordingRoutes routes;
        ItemRouter::instance().setRoutes(&routes);
        GuideModel guide;
        guide.setStates(lib.state.app.get(), lib.state.settings.get());
        guide.setEmbedded(true);
        QTRY_VERIFY(guide.gridWanted() && !guide.guideLoading());
        QCOMPARE(guide.count(), 6);

        NavGuard::reset();
        QVERIFY(!guide.pick(2, kRunning));
        guide.activate(2, kRunning);
        QCOMPARE(routes.log, QStringList{u"open Channel 3"_qs});
        QCOMPARE(routes.queue.size(), 6);
        NavGuard::reset();
        guide.activate(4, -1);
        QCOMPARE(routes.log.last(), u"open Channel 5"_qs);

        PrimeHomeModel home;
        home.setStates(lib.state.app.get(), lib.state.settings.get());
        home.watch(); // nothing focused: nothing to open
        QCOMPARE(routes.log.size(), 2);
        connect(&guide, &GuideModel::programmeFocused, &home, &PrimeHomeModel::focus);
        guide.focused(0, kLater);
        NavGuard::reset();
        home.watch();
        QCOMPARE(routes.log.last(), u"open Channel 1"_qs);
        QCOMPARE(routes.queue.size(), lib.state.app->shown()->live.size());
        ItemRouter::instance().setRoutes(nullptr);
    }
};

QTEST_MAIN(TstPrimeHome)
#include "tst_prime_home.moc"
