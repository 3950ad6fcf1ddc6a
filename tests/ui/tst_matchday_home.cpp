// The matchday home over a real application state: a playlist and its guide served on loopback,
// the guide generated around the test clock's now (21:00 on a Saturday), with sport events that
// ended, run, start later tonight, at 03:59 and at 04:00 the next morning, one event on several
// channels and programmes that are no sport. The model: its pages and their words (no live
// channels, loading, an empty guide, a guide that fails, no guide source), the sport tabs and a
// chosen sport that goes and comes back with its events, the rows and their lines, the clamped
// row, what OK opens in TV mode and outside it, the sports channels and their queue, the minute
// timer and the 24-hour setting. The view in a window: the keys through tabs, rows, the panel's
// buttons and the channel sheet, wide, narrow and in TV mode.
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "matchday/matchday_home_model.h"
#include "nav_guard.h"
#include "support/loopback_server.h"
#include "util/clock.h"


using namespace kv;
using namespace kv::test;

namespace {

constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;

// 21:00 on Saturday 14 March 2026 (the tests run in UTC).
const qint64 kNow = QDateTime(QDate(2026, 3, 14), QTime(21, 0), Qt::UTC).toMSecsSinceEpoch();

qint64 at(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::UTC).toMSecsSinceEpoch();
}

QByteArray stamp(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(u"yyyyMMddHHmmss"_qs).toLatin1() + " +0000";
}

struct Show {
    const char *channel;
    qint64 start;
    qint64 stop;
    const char *title;
};

// The guide's XML text for these programmes.
QByteArray guideOf(const QList<Show> &shows) {
    QByteArray xml = "<?xml version=\"1.0\"?>\n<tv>\n";
    for (const Show &s : shows)
        xml += "<programme channel=\"" + QByteArray(s.channel) + "\" start=\"" + stamp(s.start) + "\" stop=\"" +
               stamp(s.stop) + "\"><title>" + QByteArray(s.title) + "</title></programme>\n";
    return xml + "</tv>\n";
}

// The evening's guide around kNow.
QList<Show> evening() {
    return {
        {"s1", at(14, 18, 0), at(14, 19, 45), "Premier League: Spurs v Leeds"},   // over
        {"s1", at(14, 20, 30), at(14, 22, 30), "Premier League: Arsenal v Chelsea"},
        {"s2", at(14, 20, 30), at(14, 22, 30), "Premier League: Arsenal v Chelsea"},
        {"s4", at(14, 22, 0), at(14, 23, 30), "ATP Finals: Sinner v Alcaraz"},
        {"n1", at(14, 21, 0), at(14, 22, 0), "Evening News"},                      // no sport
        {"n1", at(14, 23, 0), at(15, 1, 0), "Boxing: Fury v Usyk"},                // head to head
        {"s2", at(15, 0, 30), at(15, 2, 30), "Rugby: Wales v France"},
        {"s3", at(15, 3, 59), at(15, 6, 0), "NBA: Lakers v Celtics"},              // the last minute
        {"s3", at(15, 4, 0), at(15, 6, 0), "NHL: Rangers v Bruins"},               // after the frame
    };
}

// The channels: four on sports categories, two news channels (the name of one says sport, which
// does not make it a sports channel), and `extra` more sports channels "Extra 01" ... at the end.
QByteArray playlistOf(const QString &guideUrl, int extra = 0) {
    QByteArray m3u = "#EXTM3U";
    if (!guideUrl.isEmpty()) m3u += " url-tvg=\"" + guideUrl.toUtf8() + "\"";
    m3u += "\n#EXTINF:-1 tvg-id=\"s1\" group-title=\"Sports\",Sky Sports 1\nhttp://l.test/s1.ts\n"
           "#EXTINF:-1 tvg-id=\"s2\" group-title=\"Sports\",Sky Sports 2\nhttp://l.test/s2.ts\n"
           "#EXTINF:-1 tvg-id=\"s3\" group-title=\"Basketball\",Arena\nhttp://l.test/s3.ts\n"
           "#EXTINF:-1 tvg-id=\"s4\" group-title=\"Tennis\",Tennis TV\nhttp://l.test/s4.ts\n"
           "#EXTINF:-1 tvg-id=\"n1\" group-title=\"News\",News 24\nhttp://l.test/n1.ts\n"
           "#EXTINF:-1 tvg-id=\"n2\" group-title=\"News\",Sport Headlines\nhttp://l.test/n2.ts\n";
    for (int i = 1; i <= extra; ++i)
        m3u += "#EXTINF:-1 group-title=\"Golf\",Extra " + QByteArray::number(i).rightJustified(2, '0') +
               "\nhttp://l.test/x" + QByteArray::number(i) + ".ts\n";
    return m3u;
}

// How the guide is served.
enum class GuideMode { events, empty, fails, broken, none, hangs };

// A library from a playlist on loopback, its guide served as asked.
struct Library {
    LoopbackServer web;
    std::unique_ptr<StateFixture> f;

    explicit Library(GuideMode mode, int extra = 0) {
        const QString guideUrl = mode == GuideMode::none ? QString() : web.base() + u"/guide.xml"_qs;
        switch (mode) {
        case GuideMode::events:
            web.route(u"/guide.xml"_qs, Reply::text(guideOf(evening()), "application/xml"));
            break;
        case GuideMode::empty:
            web.route(u"/guide.xml"_qs, Reply::text(guideOf({}), "application/xml"));
            break;
        case GuideMode::fails:
            web.route(u"/guide.xml"_qs, Reply::status(404));
            break;
        case GuideMode::broken:
            web.route(u"/guide.xml"_qs, Reply::text("<tv><programme channel=", "application/xml"));
            break;
        case GuideMode::hangs:
            web.route(u"/guide.xml"_qs, Reply::silent());
            break;
        case GuideMode::none:
            break;
        }
        web.route(u"/list.m3u"_qs, Reply::text(playlistOf(guideUrl, extra)));
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(m3uSource(u"Sport"_qs, web.url(u"/list.m3u"_qs))));
        f->settle();
    }
    AppState &app() { return *f->app; }
};

// Routes that write down each channel opened and the size of its queue.
struct Opened : ItemRoutes {
    QStringList log;
    void openPage(ItemPage, const MediaItem &item, const ItemList &queue) override {
        log << item.name + u" opened "_qs + QString::number(queue.size());
    }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &r) override {
        log << r.item.name + u" opened "_qs + QString::number(r.queue.size());
    }
    void message(const QString &) override {}
};

QStringList titles(const QList<MatchEvent> &events) {
    QStringList out;
    for (const MatchEvent &e : events)
        out << e.title;
    return out;
}

QStringList column(const MatchdayEvents &rows, QString MatchdayEvents::Row::*field) {
    QStringList out;
    for (const MatchdayEvents::Row &r : rows.rows())
        out << r.*field;
    return out;
}

const QString kFootball = u"Premier League: Arsenal v Chelsea"_qs;
const QString kTennis = u"ATP Finals: Sinner v Alcaraz"_qs;
const QString kBoxing = u"Boxing: Fury v Usyk"_qs;
const QString kRugby = u"Rugby: Wales v France"_qs;
const QString kBasketball = u"NBA: Lakers v Celtics"_qs;
const QString kHockey = u"NHL: Rangers v Bruins"_qs;

} // namespace

class TstMatchdayHome : public QObject {
    Q_OBJECT

    ManualClock m_clock{kNow};
    Opened m_routes;
    std::unique_ptr<Library> m_lib;

    // A model over the evening's library with its guide loaded.
    std::unique_ptr<MatchdayHomeModel> model() {
        auto m = std::make_unique<MatchdayHomeModel>();
        m->setStates(&m_lib->app(), m_lib->f->settings.get());
        return m;
    }

private Q_SLOTS:
    void initTestCase() {
        setClock(&m_clock);
        L10n::use(QStringLiteral("en"));
        ItemRouter::instance().setRoutes(&m_routes);
        m_lib = std::make_unique<Library>(GuideMode::events);
        QCOMPARE(m_lib->app().shown()->live.size(), 6);
        // The home asks for the guide itself, once, and shows the events when it is there.
        MatchdayHomeModel home;
        home.setStates(&m_lib->app(), m_lib->f->settings.get());
        QCOMPARE(home.page(), u"channels"_qs);
        home.requestGuide();
        QTRY_VERIFY(m_lib->app().guideLoaded());
        QCOMPARE(home.page(), u"events"_qs);
    }
    void cleanupTestCase() {
        m_lib.reset();
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
        setClock(nullptr);
    }
    void init() {
        m_clock.setNow(kNow);
        m_routes.log.clear();
        NavGuard::reset();
        m_lib->f->settings->setOption(u"use24h"_qs, true);
    }

    // The events from now until 04:00 the next morning, live ones first: the one that ended, the
    // news and the one at 04:00 are left out; one event on two channels is one row.
    void eventsOfTheEvening() {
        auto home = model();
        QCOMPARE(titles(home->shownEvents()), (QStringList{kFootball, kTennis, kBoxing, kRugby, kBasketball}));
        const MatchdayEvents &rows = *home->events();
        QCOMPARE(column(rows, &MatchdayEvents::Row::time),
                 (QStringList{u"NOW"_qs, u"22:00"_qs, u"23:00"_qs, u"00:30"_qs, u"03:59"_qs}));
        QCOMPARE(column(rows, &MatchdayEvents::Row::line),
                 (QStringList{u"Football  ·  Sky Sports 1  +1"_qs, u"Tennis  ·  Tennis TV"_qs,
                              u"Fighting  ·  News 24"_qs, u"Other sport  ·  Sky Sports 2"_qs,
                              u"Basketball  ·  Arena"_qs}));
        QCOMPARE(rows.rows().at(0).live, true);
        QCOMPARE(rows.rows().at(1).live, false);
        QCOMPARE(rows.data(rows.index(1), MatchdayEvents::LabelRole).toString(), u"22:00 "_qs + kTennis);
        QCOMPARE(home->tabs(), (QStringList{u"All sport"_qs, u"Football"_qs, u"Basketball"_qs, u"Tennis"_qs,
                                            u"Fighting"_qs, u"Other sport"_qs}));
        QCOMPARE(home->activeTab(), 0);
        QCOMPARE(home->panelTitle(), kFootball);
        QCOMPARE(home->panelSport(), u"Football"_qs);
        QCOMPARE(home->panelChannels()->names(), (QStringList{u"Sky Sports 1"_qs, u"Sky Sports 2"_qs}));
    }

    // The labels follow the 24-hour setting while the home lives; "NOW" stays.
    void twelveHourLabels() {
        auto home = model();
        m_lib->f->settings->setOption(u"use24h"_qs, false);
        QCOMPARE(column(*home->events(), &MatchdayEvents::Row::time),
                 (QStringList{u"NOW"_qs, u"10:00"_qs, u"11:00"_qs, u"12:30"_qs, u"3:59"_qs}));
        m_lib->f->settings->setOption(u"use24h"_qs, true);
        QCOMPARE(home->events()->rows().at(3).time, u"00:30"_qs);
    }

    // The minute timer runs while the home lives and rebuilds at the clock's time: the tennis
    // starts and moves up among the live events, the football ends and goes.
    void followsTheTime() {
        auto home = model();
        QVERIFY(home->refreshTimer().isActive());
        QCOMPARE(home->refreshTimer().interval(), 60'000);
        m_clock.setNow(at(14, 22, 0));
        home->tick();
        QCOMPARE(titles(home->shownEvents()), (QStringList{kFootball, kTennis, kBoxing, kRugby, kBasketball}));
        QCOMPARE(home->events()->rows().at(1).time, u"NOW"_qs);
        QVERIFY(home->events()->rows().at(1).live);
        m_clock.setNow(at(14, 22, 30));
        home->tick();
        QCOMPARE(titles(home->shownEvents()), (QStringList{kTennis, kBoxing, kRugby, kBasketball}));
        QCOMPARE(home->panelTitle(), kTennis);
    }

    // A chosen sport whose events are over shows as "All sport" without its tab, and holds again
    // once an event of it is listed while the home lives. A tab starts at the first row.
    void chosenSportGoesAndComesBack() {
        auto home = model();
        home->setTv(true);
        home->focusRow(2);
        QCOMPARE(home->currentIndex(), 2);
        home->pickTab(3); // Tennis
        QCOMPARE(home->selectedSport(), std::optional<Sport>(Sport::tennis));
        QCOMPARE(titles(home->shownEvents()), QStringList{kTennis});
        QCOMPARE(home->activeTab(), 3);
        QCOMPARE(home->currentIndex(), 0);

        m_clock.setNow(at(14, 23, 45));
        home->tick();
        QCOMPARE(home->activeTab(), 0);
        QVERIFY(!home->tabs().contains(u"Tennis"_qs));
        QVERIFY(!home->activeSport());
        QCOMPARE(titles(home->shownEvents()), (QStringList{kBoxing, kRugby, kBasketball}));

        m_clock.setNow(at(14, 23, 0));
        home->tick();
        QCOMPARE(home->tabs().at(home->activeTab()), u"Tennis"_qs);
        QCOMPARE(titles(home->shownEvents()), QStringList{kTennis});

        home->pickTab(0);
        QVERIFY(!home->selectedSport());
        QCOMPARE(home->shownEvents().size(), 4);
    }

    // Only focus in TV mode moves the selected row; a row beyond the end after events ended is
    // held at the last row.
    void selectedRow_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("panel");
        QTest::newRow("outside TV mode focus changes nothing") << false << 3 << 0 << kFootball;
        QTest::newRow("TV mode: the focused row") << true << 3 << 3 << kRugby;
        QTest::newRow("TV mode: a row out of range is ignored") << true << 9 << 0 << kFootball;
    }
    void selectedRow() {
        QFETCH(bool, tv);
        QFETCH(int, focused);
        QFETCH(int, current);
        QFETCH(QString, panel);
        auto home = model();
        home->setTv(tv);
        home->focusRow(focused);
        QCOMPARE(home->currentIndex(), current);
        QCOMPARE(home->panelTitle(), panel);
        for (int i = 0; i < home->events()->count(); ++i)
            QCOMPARE(home->events()->rows().at(i).current, i == current);
    }
    void rowClamped() {
        auto home = model();
        home->setTv(true);
        home->focusRow(4);
        QCOMPARE(home->panelTitle(), kBasketball);
        // After midnight the frame reaches 04:00 of the next night: the hockey at 04:00 comes in.
        m_clock.setNow(at(15, 2, 0));
        home->tick();
        QCOMPARE(titles(home->shownEvents()), (QStringList{kRugby, kBasketball, kHockey}));
        QCOMPARE(home->currentIndex(), 2);
        QCOMPARE(home->panelTitle(), kHockey);
        m_clock.setNow(at(15, 3, 0));
        home->tick();
        QCOMPARE(titles(home->shownEvents()), (QStringList{kBasketball, kHockey}));
        QCOMPARE(home->currentIndex(), 1);
        QCOMPARE(home->events()->rows().at(1).current, true);
    }

    // OK on a row: in TV mode the first channel at once; outside it an event with one channel
    // opens directly and one with more asks for the sheet. The queue is the event's channels (the
    // router keeps none when fewer than two).
    void activate_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QString>("opened");
        QTest::newRow("several channels: the sheet") << false << 0 << true << "";
        QTest::newRow("one channel: opens") << false << 1 << false << "Tennis TV opened 0";
        QTest::newRow("TV mode, several channels: the first") << true << 0 << false << "Sky Sports 1 opened 2";
        QTest::newRow("TV mode, one channel") << true << 1 << false << "Tennis TV opened 0";
    }
    void activate() {
        QFETCH(bool, tv);
        QFETCH(int, row);
        QFETCH(bool, sheet);
        QFETCH(QString, opened);
        auto home = model();
        home->setTv(tv);
        QCOMPARE(home->activateRow(row), sheet);
        QCOMPARE(m_routes.log, opened.isEmpty() ? QStringList() : QStringList{opened});
        if (sheet) {
            QCOMPARE(home->sheetTitle(), kFootball);
            QCOMPARE(home->sheetChannels()->names(), (QStringList{u"Sky Sports 1"_qs, u"Sky Sports 2"_qs}));
            home->openSheetChannel(1);
            QCOMPARE(m_routes.log, QStringList{u"Sky Sports 2 opened 2"_qs});
        }
    }

    // The panel's buttons open their channel with the event's channels as the queue.
    void panelButtons() {
        auto home = model();
        home->openPanelChannel(1);
        QCOMPARE(m_routes.log, QStringList{u"Sky Sports 2 opened 2"_qs});
        home->openPanelChannel(5);
        QCOMPARE(m_routes.log.size(), 1);
    }

    // Without events: the sports channels by category name (not by the channel's own name) under a
    // word on the guide: loading, none found, or no guide at all. A failed or broken guide counts
    // as an empty one.
    void sportsChannelPage_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        const QString noneFound = u"No sport found in today's guide."_qs;
        QTest::newRow("empty guide") << int(GuideMode::empty) << noneFound;
        QTest::newRow("guide not found") << int(GuideMode::fails) << noneFound;
        QTest::newRow("broken guide") << int(GuideMode::broken) << noneFound;
        QTest::newRow("no guide source")
            << int(GuideMode::none)
            << u"Matchday reads the TV guide, and this source has none. Add a guide in Settings to see the day's events."_qs;
    }
    void sportsChannelPage() {
        QFETCH(int, mode);
        QFETCH(QString, message);
        Library lib(GuideMode(mode), 41);
        MatchdayHomeModel home;
        home.setStates(&lib.app(), lib.f->settings.get());
        home.requestGuide();
        QTRY_VERIFY(!lib.app().guideLoading());
        QCOMPARE(home.page(), u"channels"_qs);
        QCOMPARE(home.message(), message);
        QCOMPARE(home.allSportsChannels().size(), 45);
        QCOMPARE(home.sportsChannels()->count(), 40);
        const QStringList names = home.sportsChannels()->names();
        QCOMPARE(names.mid(0, 5), (QStringList{u"Sky Sports 1"_qs, u"Sky Sports 2"_qs, u"Arena"_qs,
                                               u"Tennis TV"_qs, u"Extra 01"_qs}));
        QVERIFY(!names.contains(u"Sport Headlines"_qs));
        home.openSportsChannel(39);
        QCOMPARE(m_routes.log, QStringList{u"Extra 36 opened 45"_qs});
    }

    // While the guide loads the page says so.
    void loading() {
        Library lib(GuideMode::hangs);
        MatchdayHomeModel home;
        home.setStates(&lib.app(), lib.f->settings.get());
        home.requestGuide();
        QTRY_VERIFY(lib.app().guideLoading());
        QCOMPARE(home.page(), u"channels"_qs);
        QCOMPARE(home.message(), u"Loading the TV guide..."_qs);
        QTRY_COMPARE(lib.web.requestCount(u"/guide.xml"_qs), 1);
    }

    // The home asks for the guide of another library that comes while it lives (the state drops the
    // guide of the library before).
    void guideOfAnotherLibrary() {
        Library lib(GuideMode::none);
        MatchdayHomeModel home;
        home.setStates(&lib.app(), lib.f->settings.get());
        home.requestGuide();
        QCOMPARE(home.page(), u"channels"_qs);
        lib.web.route(u"/guide.xml"_qs, Reply::text(guideOf(evening()), "application/xml"));
        lib.web.route(u"/guided.m3u"_qs, Reply::text(playlistOf(lib.web.base() + u"/guide.xml"_qs)));
        waitTask(lib.app().addSource(m3uSource(u"Guided"_qs, lib.web.url(u"/guided.m3u"_qs))));
        lib.f->settle();
        QTRY_COMPARE(home.page(), u"events"_qs);
        QCOMPARE(home.shownEvents().size(), 5);
        QCOMPARE(lib.web.requestCount(u"/guide.xml"_qs), 1);
    }

    // No live channels: only the note, whatever the guide holds.
    void noLiveChannels() {
        StateFixture f;
        MatchdayHomeModel home;
        home.setStates(f.app.get(), f.settings.get());
        QCOMPARE(home.page(), u"none"_qs);
        QCOMPARE(home.events()->count(), 0);
        QCOMPARE(home.sportsChannels()->count(), 0);
    }

    // --- The view in a window ---

    // Wide: the first event has the focus; Up reaches the tabs, Right the next tab, OK picks it;
    // Down back to the rows, Right to the panel's buttons, OK opens that channel; Up on the tabs
    // leaves the home.
    void keysWide() {
        LauncherView view(*m_lib->f, u"matchday"_qs, false, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focused(), u"matchdayEvent0"_qs);
        QVERIFY(view.shown(u"matchdayPanel"_qs));
        const QRectF list = view.rect(u"matchdayEvents"_qs), panel = view.rect(u"matchdayPanel"_qs);
        QVERIFY(panel.left() > list.right());
        QVERIFY(qAbs(list.width() / (list.width() + panel.width()) - 0.6) < 0.03);

        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), u"matchdayEvent1"_qs);
        auto *model = view.home->property("model").value<MatchdayHomeModel *>();
        QCOMPARE(model->panelTitle(), kFootball); // only TV mode moves the selection

        view.press(Qt::Key_Right);
        QTRY_COMPARE(view.focused(), u"matchdayWatch0"_qs);
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), u"matchdayWatch1"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(m_routes.log, QStringList{u"Sky Sports 2 opened 2"_qs});

        view.press(Qt::Key_Left);
        QTRY_VERIFY(view.focused().startsWith(u"matchdayEvent"_qs));
        view.press(Qt::Key_Up);
        view.press(Qt::Key_Up);
        QTRY_VERIFY(view.focused().startsWith(u"matchdayTab"_qs));
        const QString tab = view.focused();
        view.press(Qt::Key_Right);
        QTRY_VERIFY(view.focused() != tab);
        const int picked = view.focused().mid(11).toInt();
        view.press(Qt::Key_Return);
        QTRY_COMPARE(model->activeTab(), picked);
        QVERIFY(model->activeSport());
        for (const MatchEvent &e : model->shownEvents())
            QCOMPARE(e.sport, *model->activeSport());

        QSignalSpy left(view.home, SIGNAL(exitUp()));
        view.press(Qt::Key_Up);
        QTRY_COMPARE(left.size(), 1);
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), u"matchdayEvent0"_qs);
    }

    // Narrow: no panel, the list takes the width; OK on an event with several channels opens the
    // sheet with its channels, OK on an entry closes it and opens that channel; Back closes it.
    void keysNarrowSheet() {
        LauncherView view(*m_lib->f, u"matchday"_qs, false, QSize(600, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QQmlComponent hostComponent(&view.engine);
        hostComponent.setData("import QtQuick\nimport Kestrovane.Controls\nSheetHost { anchors.fill: parent }",
                              QUrl(u"qrc:/tst_matchday/Host.qml"_qs));
        std::unique_ptr<QObject> host(hostComponent.create());
        QVERIFY2(host, qPrintable(hostComponent.errorString()));
        qobject_cast<QQuickItem *>(host.get())->setParentItem(view.window.contentItem());
        QTRY_COMPARE(view.focused(), u"matchdayEvent0"_qs);
        QVERIFY(!view.shown(u"matchdayPanel"_qs));
        QVERIFY(view.rect(u"matchdayEvents"_qs).width() > 550);

        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), u"matchdaySheetEntry0"_qs);
        QVERIFY(m_routes.log.isEmpty());
        view.press(Qt::Key_Escape);
        QTRY_COMPARE(view.focused(), u"matchdayEvent0"_qs);
        QVERIFY(m_routes.log.isEmpty());

        view.press(Qt::Key_Return);
        QTRY_COMPARE(view.focused(), u"matchdaySheetEntry0"_qs);
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), u"matchdaySheetEntry1"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(m_routes.log, QStringList{u"Sky Sports 2 opened 2"_qs});
        QTRY_COMPARE(host->property("count").toInt(), 0);

        // An event with one channel opens it without a sheet.
        QTRY_COMPARE(view.focused(), u"matchdayEvent0"_qs);
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), u"matchdayEvent1"_qs);
        NavGuard::reset();
        view.press(Qt::Key_Return);
        QTRY_COMPARE(m_routes.log.size(), 2);
        QCOMPARE(m_routes.log.last(), u"Tennis TV opened 0"_qs);
        QCOMPARE(host->property("count").toInt(), 0);

        // The header scrolls sideways: the last tab, reached by Right, comes into sight.
        view.press(Qt::Key_Up);
        view.press(Qt::Key_Up);
        QTRY_COMPARE(view.focused(), u"matchdayTab0"_qs);
        for (int i = 0; i < 5; ++i)
            view.press(Qt::Key_Right);
        QTRY_COMPARE(view.focused(), u"matchdayTab5"_qs);
        QTRY_VERIFY(view.rect(u"matchdayTab5"_qs).right() <= 600);
        QVERIFY(view.rect(u"matchdayTab5"_qs).left() >= 0);
    }

    // TV mode: the focused row becomes the selected one (the panel follows); OK opens its first
    // channel at once.
    void keysTv() {
        LauncherView view(*m_lib->f, u"matchday"_qs, true, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focused(), u"matchdayEvent0"_qs);
        auto *model = view.home->property("model").value<MatchdayHomeModel *>();
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), u"matchdayEvent3"_qs);
        QCOMPARE(model->currentIndex(), 3);
        QCOMPARE(model->panelTitle(), kRugby);
        view.press(Qt::Key_Up);
        QTRY_COMPARE(view.focused(), u"matchdayEvent2"_qs);
        view.press(Qt::Key_Up);
        view.press(Qt::Key_Up);
        QTRY_COMPARE(view.focused(), u"matchdayEvent0"_qs);
        QCOMPARE(model->panelTitle(), kFootball);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(m_routes.log, QStringList{u"Sky Sports 1 opened 2"_qs});
    }

    // The sports-channel page: the first channel has the focus, OK opens it with all of them.
    void keysSportsChannels() {
        Library lib(GuideMode::none, 3);
        LauncherView view(*lib.f, u"matchday"_qs, false, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        QTRY_COMPARE(view.focused(), u"matchdaySport0"_qs);
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), u"matchdaySport1"_qs);
        view.press(Qt::Key_Return);
        QTRY_COMPARE(m_routes.log, QStringList{u"Sky Sports 2 opened 7"_qs});
        QSignalSpy left(view.home, SIGNAL(exitUp()));
        view.press(Qt::Key_Up);
        view.press(Qt::Key_Up);
        QTRY_COMPARE(left.size(), 1);
    }
};

QTEST_MAIN(TstMatchdayHome)
#include "tst_matchday_home.moc"
