// The bento home: the rule of NowNext (the programme on now and the next one), NowNext's place in
// the shared short-guide queue (shown while on screen, hidden when it leaves or goes), the board's
// view-model over a real application state with a loopback Xtream account (continue, live channel
// and its number, guide channels, library counts, my list, what each tile's tap does), and the
// board itself in a window: wide and narrow, the guide texts, the arrows and OK.
#include "app_state_fixture.h"
#include "bento/bento_home_model.h"
#include "home/home_routes.h"
#include "support/recording_routes.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "nownext/now_and_next.h"
#include "nownext/now_next.h"
#include "page_stack.h"
#include "qml_states.h"
#include "shared_short_guides.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/items.h"
#include "util/clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_DECLARE_METATYPE(kv::EpgEntry)

using namespace kv;
using namespace kv::test;

namespace {


constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;

EpgEntry entry(qint64 start, qint64 stop, const char *title = "P") {
    return EpgEntry{QString::fromLatin1(title), start, stop};
}

// A short-guide answer: (title, start, stop) with times in epoch milliseconds.

QByteArray streams(const char *type, const char *idField, const QStringList &names) {
    QByteArray out = "[";
    int id = 0;
    for (const QString &name : names) {
        ++id;
        out += QByteArray(id > 1 ? "," : "") + "{\"num\":" + QByteArray::number(id) + ",\"name\":\"" + name.toUtf8() +
               "\",\"stream_type\":\"" + type + "\",\"" + idField + "\":" + QByteArray::number(type[0] == 'l' ? id : 100 * id) +
               ",\"category_id\":\"1\",\"epg_channel_id\":\"\"}";
    }
    return out + "]";
}

const QStringList kChannels{"One", "Two", "Three", "Four", "Five"};
const QStringList kFilms{"Dune", "Heat"};
const QStringList kSeries{"The Office"};

// A loopback account of five channels, two films and one series (or none of them), signed in on a
// state made as start-up makes it. Channel 1 has a short guide around kEvening.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    explicit Account(bool films = true) {
        xt.setList(XtreamList::LiveCategories, QByteArray(R"([{"category_id":"1","category_name":"All"}])"));
        xt.setList(XtreamList::Live, streams("live", "stream_id", kChannels));
        xt.setList(XtreamList::Movies, films ? streams("movie", "stream_id", kFilms) : QByteArray("[]"));
        xt.setList(XtreamList::Series, films ? streams("series", "series_id", kSeries) : QByteArray("[]"));
        xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("1"),
                     Reply::json(shortEpg({{"Earlier", kEvening - kHour, kEvening},
                                           {"Evening News", kEvening, kEvening + kHour},
                                           {"Late Show", kEvening + kHour + 15 * kMinute, kEvening + 2 * kHour}})));
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Bento"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 5;
    }
    AppState &app() { return *f->app; }
    MediaItemPtr channel(int number) { return app().shown()->live.at(number - 1); }
    MediaItemPtr film(int n) { return app().shown()->movies.at(n - 1); }
    MediaItemPtr series() { return app().shown()->series.at(0); }
};

} // namespace

class TstBentoHome : public QObject {
    Q_OBJECT

    Account m_account;
    kv::test::RecordingRoutes m_routes;

    void clearPersonal() {
        AppState &app = m_account.app();
        app.clearRecents();
        app.clearPositions();
        app.clearFavorites();
    }

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        ItemRouter::instance().setRoutes(&m_routes);
        QVERIFY(m_account.start());
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    void init() {
        m_routes.keys.clear();
        m_routes.queues.clear();
        clearPersonal();
        NavGuard::reset();
        Pages::instance().closeAll();
    }

    // --- The rule of NowNext ---

    // Programmes at minutes from now (now = 0).
    void nowAndNext_data() {
        QTest::addColumn<QList<EpgEntry>>("entries");
        QTest::addColumn<QString>("now");  // title, empty for none
        QTest::addColumn<QString>("next"); // title, empty for none
        QTest::addColumn<double>("progress");
        QTest::newRow("no entries") << QList<EpgEntry>{} << "" << "" << 0.0;
        QTest::newRow("running a quarter through, and the one after")
            << QList<EpgEntry>{entry(-10 * kMinute, 30 * kMinute, "A"), entry(30 * kMinute, 50 * kMinute, "B")}
            << "A" << "B" << 0.25;
        QTest::newRow("the next after a gap")
            << QList<EpgEntry>{entry(-10 * kMinute, 30 * kMinute, "A"), entry(45 * kMinute, 50 * kMinute, "B")}
            << "A" << "B" << 0.25;
        QTest::newRow("one starting before the running one stops is passed over")
            << QList<EpgEntry>{entry(-10 * kMinute, 30 * kMinute, "A"), entry(10 * kMinute, 40 * kMinute, "X"),
                               entry(40 * kMinute, 60 * kMinute, "B")}
            << "A" << "B" << 0.25;
        QTest::newRow("the next may stand before the running one in the list")
            << QList<EpgEntry>{entry(30 * kMinute, 60 * kMinute, "B"), entry(-10 * kMinute, 30 * kMinute, "A")}
            << "A" << "B" << 0.25;
        QTest::newRow("nothing running: the first starting after now")
            << QList<EpgEntry>{entry(-60 * kMinute, -30 * kMinute, "Old"), entry(30 * kMinute, 60 * kMinute, "C"),
                               entry(15 * kMinute, 30 * kMinute, "B")}
            << "" << "C" << 0.0;
        QTest::newRow("nothing running, one starting right now runs")
            << QList<EpgEntry>{entry(0, 30 * kMinute, "A")} << "A" << "" << 0.0;
        QTest::newRow("one ending right now is over")
            << QList<EpgEntry>{entry(-30 * kMinute, 0, "Old"), entry(0, 30 * kMinute, "A")} << "A" << "" << 0.0;
        QTest::newRow("all past") << QList<EpgEntry>{entry(-60 * kMinute, -30 * kMinute, "Old")} << "" << ""
                                  << 0.0;
        QTest::newRow("the first running entry wins")
            << QList<EpgEntry>{entry(-30 * kMinute, 30 * kMinute, "A"), entry(-5 * kMinute, 35 * kMinute, "A2"),
                               entry(30 * kMinute, 40 * kMinute, "B")}
            << "A" << "B" << 0.5;
    }
    void nowAndNext() {
        QFETCH(QList<EpgEntry>, entries);
        QFETCH(QString, now);
        QFETCH(QString, next);
        QFETCH(double, progress);
        const nownext::NowAndNext picked = nownext::nowAndNext(entries, 0);
        QCOMPARE(picked.now ? picked.now->title : QString(), now);
        QCOMPARE(picked.next ? picked.next->title : QString(), next);
        QCOMPARE(picked.progress, progress);
    }

    // --- NowNext and the shared queue ---

    // The channel is shown to the queue only while the cell is visible in a window; another
    // channel hides the one before; a film asks nothing; the cell's end hides its channel. The
    // programmes come from the queue's answer at the core clock's present.
    void nowNextOnScreen() {
        ManualClock clock(kEvening + 15 * kMinute);
        ScopedClock installed(clock);
        AppState &app = m_account.app();
        ShortGuideQueue *queue = sharedShortGuides(&app);
        const QString one = m_account.channel(1)->key();
        const QString two = m_account.channel(2)->key();
        QQuickWindow window;
        auto cell = std::make_unique<NowNext>();
        cell->setState(&app);
        cell->setItem(TileItem(m_account.channel(1)));
        QVERIFY(!cell->onScreen()); // not in a window
        QVERIFY(!queue->isShown(one));
        cell->setParentItem(window.contentItem());
        QVERIFY(cell->onScreen());
        QVERIFY(queue->isShown(one));
        QTRY_VERIFY(cell->hasNow());
        QVERIFY(!cell->pending());
        QCOMPARE(cell->nowTitle(), QStringLiteral("Evening News"));
        QCOMPARE(cell->progress(), 0.25);
        QCOMPARE(cell->nextTitle(), QStringLiteral("Late Show"));
        QCOMPARE(qint64(cell->nextStart()), kEvening + kHour + 15 * kMinute);

        cell->setVisible(false);
        QVERIFY(!queue->isShown(one));
        cell->setVisible(true);
        QVERIFY(queue->isShown(one));
        // Hidden with its parent.
        window.contentItem()->setVisible(false);
        QVERIFY(!queue->isShown(one));
        window.contentItem()->setVisible(true);
        QVERIFY(queue->isShown(one));

        cell->setItem(TileItem(m_account.channel(2)));
        QVERIFY(!queue->isShown(one));
        QVERIFY(queue->isShown(two));
        QTRY_VERIFY(!cell->pending());
        QVERIFY(!cell->hasNow()); // channel 2 has no guide data
        QVERIFY(!cell->hasNext());

        cell->setItem(TileItem(m_account.film(1)));
        QVERIFY(!cell->onScreen());
        QVERIFY(!queue->isShown(two));
        QVERIFY(!cell->pending());

        cell->setItem(TileItem(m_account.channel(2)));
        QVERIFY(queue->isShown(two));
        cell.reset();
        QVERIFY(!queue->isShown(two));
    }

    // --- The board's model ---

    // The continue tile by what was played last and what the library holds.
    void continueTile_data() {
        QTest::addColumn<QString>("recent"); // "none", "film", "film at 12.9 min", "series", "channel"
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sub");
        QTest::newRow("nothing played: the first film") << "none" << "Start with" << "Dune" << "Movie";
        QTest::newRow("a film played") << "film" << "Continue" << "Heat" << "Movie";
        QTest::newRow("a film with a saved position") << "film at 12.9 min" << "Continue" << "Heat"
                                                      << "Resume at 12 min";
        QTest::newRow("a series") << "series" << "Continue" << "The Office" << "Series";
        QTest::newRow("a channel") << "channel" << "Continue" << "Three" << "Live";
    }
    void continueTile() {
        QFETCH(QString, recent);
        QFETCH(QString, heading);
        QFETCH(QString, name);
        QFETCH(QString, sub);
        AppState &app = m_account.app();
        MediaItemPtr played;
        if (recent.startsWith(u"film")) played = m_account.film(2);
        if (recent == u"series") played = m_account.series();
        if (recent == u"channel") played = m_account.channel(3);
        if (played) app.markWatched(played);
        if (recent.contains(u"12.9")) app.savePosition(*played, std::chrono::milliseconds(12 * kMinute + 54'000),
                                                       std::chrono::milliseconds(100 * kMinute));
        BentoHomeModel model;
        model.setStates(&app, m_account.f->settings.get());
        QVERIFY(model.hasContinue());
        QCOMPARE(model.continueHeading(), heading);
        QCOMPARE(model.resume(), heading == u"Continue");
        QCOMPARE(model.continueItem().name(), name);
        QCOMPARE(model.continueSub(), sub);
        // A tap opens it alone (no queue).
        QCOMPARE(model.tap(QStringLiteral("continue")), int(BentoHomeModel::Done));
        QCOMPARE(m_routes.keys, QStringList{model.continueItem().key()});
        QCOMPARE(m_routes.queues, QList<int>{0});
    }

    // The live tile's channel and number: the last channel played (not a film after it), its place
    // in the shown channels, 0 when the library lacks it; the first channel when none was played.
    void liveTile_data() {
        QTest::addColumn<QStringList>("played"); // oldest first: "film", a channel number, "elsewhere"
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("nothing played: channel 1") << QStringList{} << "One" << 1;
        QTest::newRow("a channel, then a film") << QStringList{"4", "film"} << "Four" << 4;
        QTest::newRow("the latest of two channels") << QStringList{"4", "2"} << "Two" << 2;
        QTest::newRow("a channel the library lacks") << QStringList{"3", "elsewhere"} << "Elsewhere TV" << 0;
    }
    void liveTile() {
        QFETCH(QStringList, played);
        QFETCH(QString, name);
        QFETCH(int, number);
        AppState &app = m_account.app();
        for (const QString &p : played) {
            if (p == u"film")
                app.markWatched(m_account.film(1));
            else if (p == u"elsewhere")
                app.markWatched(item(QStringLiteral("elsewhere"), QStringLiteral("Elsewhere TV")));
            else
                app.markWatched(m_account.channel(p.toInt()));
        }
        BentoHomeModel model;
        model.setStates(&app, m_account.f->settings.get());
        QVERIFY(model.hasLive());
        QCOMPARE(model.liveItem().name(), name);
        QCOMPARE(model.liveNumber(), number);
        // A tap opens it with the shown channels as the queue.
        QCOMPARE(model.tap(QStringLiteral("live")), int(BentoHomeModel::Done));
        QCOMPARE(m_routes.keys, QStringList{model.liveItem().key()});
        QCOMPARE(m_routes.queues, QList<int>{5});
        // A channel played later moves the tile (the board follows the state).
        app.markWatched(m_account.channel(5));
        QCOMPARE(model.liveNumber(), 5);
        QCOMPARE(model.liveItem().name(), QStringLiteral("Five"));
    }

    // The guide channels (4 wide, 3 narrow), the library's numbers, and the favourites.
    void counts_data() {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("favorites");
        QTest::addColumn<QStringList>("guide");
        QTest::addColumn<QString>("line");
        QTest::newRow("wide, no favourites") << true << 0 << QStringList{"One", "Two", "Three", "Four"}
                                             << "Nothing saved yet";
        QTest::newRow("narrow, one favourite") << false << 1 << QStringList{"One", "Two", "Three"} << "Dune";
        QTest::newRow("three favourites: the first two named") << true << 3
                                                               << QStringList{"One", "Two", "Three", "Four"}
                                                               << "Dune, Heat";
    }
    void counts() {
        QFETCH(bool, wide);
        QFETCH(int, favorites);
        QFETCH(QStringList, guide);
        QFETCH(QString, line);
        AppState &app = m_account.app();
        const MediaItemPtr saved[] = {m_account.film(1), m_account.film(2), m_account.channel(5)};
        for (int i = 0; i < favorites; ++i)
            app.toggleFavorite(*saved[i]);
        BentoHomeModel model;
        model.setStates(&app, m_account.f->settings.get());
        model.setWide(wide);
        QCOMPARE(names(model.guide()->items()), guide);
        QCOMPARE(model.guide()->rowCount(), int(guide.size()));
        QCOMPARE(model.movies(), 2);
        QCOMPARE(model.series(), 1);
        QCOMPARE(model.channels(), 5);
        QCOMPARE(model.favorites(), favorites);
        QCOMPARE(model.favoritesLine(), line);
        // The other form changes the guide channels at once.
        model.setWide(!wide);
        QCOMPARE(model.guide()->rowCount(), wide ? 3 : 4);
    }

    // The tiles that lead elsewhere, and continue and live in a library without them.
    void taps_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<int>("action");
        QTest::newRow("search: the Search tab") << "search" << 5;
        QTest::newRow("library: the Movies tab") << "library" << 3;
        QTest::newRow("my list: the page My lists") << "mylist" << int(BentoHomeModel::OpenLists);
        QTest::newRow("guide: the Guide tab") << "guide" << 2;
        QTest::newRow("continue without an item: the Movies tab") << "continue" << 3;
        QTest::newRow("live without a channel: the Live tab") << "live" << 1;
    }
    void taps() {
        QFETCH(QString, tile);
        QFETCH(int, action);
        StateFixture empty;
        BentoHomeModel model;
        model.setStates(empty.app.get(), empty.settings.get());
        QCOMPARE(model.tap(tile), action);
        QVERIFY(m_routes.keys.isEmpty());
    }

    // With no played items and no films: "Nothing to continue yet."; no channels: none to show.
    void emptyLibrary() {
        Account bare(false);
        QVERIFY(bare.start());
        BentoHomeModel model;
        model.setStates(&bare.app(), bare.f->settings.get());
        QVERIFY(!model.hasContinue());
        QVERIFY(model.hasLive());
        QCOMPARE(model.tap(QStringLiteral("continue")), 3);
        QCOMPARE(model.movies(), 0);
        QCOMPARE(model.series(), 0);
        StateFixture none;
        model.setStates(none.app.get(), none.settings.get());
        QVERIFY(!model.hasLive());
        QCOMPARE(model.liveNumber(), 0);
        QCOMPARE(model.guide()->rowCount(), 0);
    }

    void nextLine_data() {
        QTest::addColumn<bool>("h24");
        QTest::addColumn<QString>("line");
        QTest::newRow("24-hour") << true << "Next 21:15  Late Show";
        QTest::newRow("12-hour") << false << "Next 9:15 PM  Late Show";
    }
    void nextLine() {
        QFETCH(bool, h24);
        QFETCH(QString, line);
        BentoHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        // (the tests run at UTC)
        QCOMPARE(model.nextLine(double(kEvening + kHour + 15 * kMinute), QStringLiteral("Late Show"), h24), line);
    }

    // --- The board in a window ---

    // Wide from 800 or in TV mode (fixed board, four guide cells), narrow at 799 (a scrolling
    // column, three cells); the continue tile has the focus on arrival.
    void forms_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("wide");
        QTest::newRow("799 wide: narrow") << 799 << false << false;
        QTest::newRow("800 wide: wide") << 800 << false << true;
        QTest::newRow("600 wide in TV mode: wide") << 600 << true << true;
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, wide);
        View view(m_account, tv, QSize(width, 600));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("bentoContinue"));
        QCOMPARE(view.home->property("wide").toBool(), wide);
        QTRY_VERIFY(view.find("bentoGuideCell2"));
        QCOMPARE(view.find("bentoGuideCell3") != nullptr, wide);
        auto *board = view.find("bentoBoard");
        QCOMPARE(board->property("interactive").toBool(), !wide);
        const double contentHeight = board->property("contentHeight").toDouble();
        if (wide)
            QCOMPARE(contentHeight, board->height());
        else
            QVERIFY(contentHeight > board->height());
        // Every tile lies inside the board's content, none over another.
        const char *tiles[] = {"bentoContinue", "bentoLive", "bentoSearch", "bentoLibrary", "bentoMyList", "bentoGuide"};
        QList<QRectF> rects;
        for (const char *name : tiles) {
            QQuickItem *t = view.find(name);
            QVERIFY(t);
            const QRectF r(t->x(), t->y(), t->width(), t->height());
            QVERIFY2(r.width() > 40 && r.height() > 40, name);
            QVERIFY2(r.right() <= board->width() && r.bottom() <= contentHeight, name);
            for (const QRectF &o : std::as_const(rects))
                QVERIFY2(!r.intersects(o), name);
            rects << r;
        }
    }

    // Without guide data the live tile reads "Live" and has no Next line, every guide cell reads
    // "Live"; with it, the running title and "Next {time}  {title}".
    void guideTexts() {
        ManualClock clock(kEvening + 15 * kMinute);
        ScopedClock installed(clock);
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        // Channel 2 played: no guide data.
        m_account.app().markWatched(m_account.channel(2));
        ShortGuideQueue *queue = sharedShortGuides(&m_account.app());
        QTRY_VERIFY(queue->idle() && queue->known(m_account.channel(2)->key()));
        QTRY_COMPARE(view.text("bentoLiveNow"), QStringLiteral("Live"));
        QCOMPARE(view.text("bentoLiveName"), QStringLiteral("Two"));
        QCOMPARE(view.text("bentoLiveNumber"), QStringLiteral("2"));
        QVERIFY(!view.shown("bentoLiveNext"));
        for (const char *cell : {"bentoGuideNow1", "bentoGuideNow2", "bentoGuideNow3"})
            QCOMPARE(view.text(cell), QStringLiteral("Live"));
        QTRY_COMPARE(view.text("bentoGuideNow0"), QStringLiteral("Evening News"));

        // Channel 1 played: its programmes.
        m_account.app().markWatched(m_account.channel(1));
        QTRY_COMPARE(view.text("bentoLiveNow"), QStringLiteral("Evening News"));
        QVERIFY(view.shown("bentoLiveNext"));
        QCOMPARE(view.text("bentoLiveNext"),
                 m_account.f->settings->use24h() ? QStringLiteral("Next 21:15  Late Show")
                                                 : QStringLiteral("Next 9:15 PM  Late Show"));
        // The continue tile shows the channel (it was played last).
        QCOMPARE(view.text("bentoContinueName"), QStringLiteral("One"));
        QCOMPARE(view.text("bentoContinueSub"), QStringLiteral("Live"));
    }

    // The arrows move between the tiles where the eye expects; OK runs the focused tile (a tab
    // through the shell, the page My lists, an item opened).
    void keys() {
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("bentoContinue"));
        const struct {
            Qt::Key key;
            const char *to;
        } moves[] = {{Qt::Key_Right, "bentoLive"},   {Qt::Key_Down, "bentoSearch"},  {Qt::Key_Right, "bentoMyList"},
                     {Qt::Key_Up, "bentoLibrary"},   {Qt::Key_Left, "bentoLive"},    {Qt::Key_Left, "bentoContinue"},
                     {Qt::Key_Down, "bentoGuide"},   {Qt::Key_Up, "bentoContinue"}};
        for (const auto &m : moves) {
            QTest::keyClick(&view.window, m.key);
            QCOMPARE(view.focused(), QString::fromLatin1(m.to));
        }
        const struct {
            const char *tile;
            int tab;
        } tabs[] = {{"bentoGuide", 2}, {"bentoSearch", 5}, {"bentoLibrary", 3}};
        for (const auto &t : tabs) {
            view.find(t.tile)->forceActiveFocus();
            QTest::keyClick(&view.window, Qt::Key_Return);
            QCOMPARE(view.root->property("selected").toInt(), t.tab);
        }
        view.find("bentoMyList")->forceActiveFocus();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(Pages::instance().depth(), 1);
        QCOMPARE(Pages::instance().data(Pages::instance().index(0), Pages::SourceRole).toUrl(),
                 QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml")));
        Pages::instance().closeAll();
        view.find("bentoLive")->forceActiveFocus();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(1)->key()});
        QCOMPARE(m_routes.queues, QList<int>{5});
    }

    // Narrow: Down walks the column and scrolls it so that the focused tile shows.
    void narrowScroll() {
        View view(m_account, false, QSize(600, 500));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("bentoContinue"));
        for (const char *to : {"bentoLive", "bentoLibrary", "bentoGuide", "bentoSearch"}) {
            QTest::keyClick(&view.window, Qt::Key_Down);
            QCOMPARE(view.focused(), QString::fromLatin1(to));
        }
        QQuickItem *board = view.find("bentoBoard");
        QQuickItem *search = view.find("bentoSearch");
        QTRY_VERIFY(search->y() + search->height() <= board->property("contentY").toDouble() + board->height() + 0.5);
    }

private:
    // The home view in a window of its own, loaded from its registered file inside a TV scope and
    // a shell marker that records the tab asked for (`selected`).
    struct View : LauncherView {
        View(Account &account, bool tv, QSize size) : LauncherView(*account.f, QStringLiteral("bento"), tv, size) {
            search = LauncherFind::ItemsThenObjects;
        }
    };
};

QTEST_MAIN(TstBentoHome)
#include "tst_bento_home.moc"
