// The wall home: its rules (the zoom cycle and the long press, the tile sizes and columns, the
// line under the details' title), its view-model over a real application state with a loopback
// Xtream account (the wall of each kind through its filter, the empty texts, the offline marks,
// the focused item kept across filters, taps inside and outside TV mode, holding OK, My List), and
// the view itself in a window: the wide and narrow forms, the arrows, OK and holding OK.
#include "app_state_fixture.h"
#include "home/home_routes.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "qml_states.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "wall/wall_home_model.h"
#include "wall/wall_rules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

struct Recorder : ItemRoutes {
    QStringList keys;
    QList<int> queues;
    void openPage(ItemPage, const MediaItem &item, const ItemList &queue) override {
        keys << item.key();
        queues << int(queue.size());
    }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &r) override {
        keys << r.item.key();
        queues << int(r.queue.size());
    }
    void message(const QString &) override {}
};

// Films: Harbour Lights (1998) rated 7.46, Quiet Field without year or rating, Paper Moon 2021
// rated 0, Night Train rated 8. Series: Coastline rated 6.8 with a plot, Hollow Creek without.
// Channels: News One, Sport One (offline) and Music Box.
const QByteArray kMovies = R"j([)j"
                           R"j({"num":1,"name":"Harbour Lights (1998)","stream_type":"movie","stream_id":11,"category_id":"1","rating":"7.46","container_extension":"mp4"},)j"
                           R"j({"num":2,"name":"Quiet Field","stream_type":"movie","stream_id":12,"category_id":"1","rating":"","container_extension":"mp4"},)j"
                           R"j({"num":3,"name":"Paper Moon 2021","stream_type":"movie","stream_id":13,"category_id":"1","rating":"0","container_extension":"mp4"},)j"
                           R"j({"num":4,"name":"Night Train","stream_type":"movie","stream_id":14,"category_id":"1","rating":"8","container_extension":"mp4"}])j";
const QByteArray kSeries = R"j([)j"
                           R"j({"num":1,"name":"Coastline","series_id":21,"category_id":"2","rating":"6.8","plot":"Two sisters keep a lighthouse."},)j"
                           R"j({"num":2,"name":"Hollow Creek","series_id":22,"category_id":"2","rating":""}])j";
const QByteArray kLive = R"j([)j"
                         R"j({"num":1,"name":"News One","stream_type":"live","stream_id":1,"category_id":"3"},)j"
                         R"j({"num":2,"name":"Sport One","stream_type":"live","stream_id":2,"category_id":"3"},)j"
                         R"j({"num":3,"name":"Music Box","stream_type":"live","stream_id":3,"category_id":"3"}])j";

// A loopback account signed in on a state made as start-up makes it; Sport One and, by mistake of
// an older check, the film Night Train are stored as offline.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    explicit Account(bool films = true) {
        if (films) xt.setList(XtreamList::Movies, kMovies);
        xt.setList(XtreamList::Series, kSeries);
        xt.setList(XtreamList::Live, kLive);
    }
    bool start() {
        f = std::make_unique<StateFixture>(false);
        f->store->setString(QStringLiteral("deadStreams"),
                            QStringLiteral(R"({"Wall":{"dead":["live:2","movie:14"],"n":3}})"));
        f->start();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Wall"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 3;
    }
    AppState &app() { return *f->app; }
};

QStringList wallNames(const WallHomeModel &m) {
    QStringList out;
    for (int row = 0; row < m.rowCount(); ++row)
        out << m.data(m.index(row), ItemRowsModel::NameRole).toString();
    return out;
}

int rowOf(const WallHomeModel &m, const QString &name) {
    return int(wallNames(m).indexOf(name));
}

} // namespace

class TstWallHome : public QObject {
    Q_OBJECT

    Account m_account;
    Recorder m_routes;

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
        m_account.app().setVodFilter(QStringLiteral("movie"), VodFilter{});
        m_account.app().setChannelFilter(ChannelFilter{});
        m_account.f->settings->setOption(QStringLiteral("posterSize"), 1.0);
        NavGuard::reset();
    }

    // --- The rules ---

    // The zoom button goes normal, zoomed out, close up, normal; a long press goes to zoomed out,
    // and from there back to normal (never to close up).
    void zoomSteps_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("name");
        QTest::newRow("normal") << 1 << 2 << 2 << "normal";
        QTest::newRow("zoomed out") << 2 << 0 << 1 << "zoomed out";
        QTest::newRow("close up") << 0 << 1 << 2 << "close up";
        QTest::newRow("out of range counts as normal") << 7 << 2 << 2 << "normal";
    }
    void zoomSteps() {
        QFETCH(int, level);
        QFETCH(int, next);
        QFETCH(int, held);
        QFETCH(QString, name);
        QCOMPARE(wall::nextZoom(level), next);
        QCOMPARE(wall::heldZoom(level), held);
        QCOMPARE(QString::fromLatin1(wall::zoom(level).name), name);
    }

    void tileSizes_data() {
        QTest::addColumn<double>("available");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("live");
        QTest::addColumn<double>("maxTile");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        QTest::newRow("channels at normal: up to 210") << 1000.0 << 1 << 1.0 << true << 210.0 << 5 << 190.4;
        QTest::newRow("films zoomed out: up to 96") << 1000.0 << 2 << 1.0 << false << 96.0 << 10 << 94.6;
        QTest::newRow("films close up") << 1000.0 << 0 << 1.0 << false << 190.0 << 5 << 190.4;
        QTest::newRow("an exact multiple takes no extra column") << 608.0 << 1 << 1.0 << false << 140.0 << 4 << 143.0;
        QTest::newRow("poster size 1.5") << 1000.0 << 1 << 1.5 << false << 210.0 << 5 << 190.4;
        QTest::newRow("narrower than one tile: one column") << 80.0 << 0 << 1.0 << false << 190.0 << 1 << 80.0;
        QTest::newRow("no width yet: one column") << 0.0 << 1 << 1.0 << false << 140.0 << 1 << 0.0;
    }
    void tileSizes() {
        QFETCH(double, available);
        QFETCH(int, level);
        QFETCH(double, scale);
        QFETCH(bool, live);
        QFETCH(double, maxTile);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        QCOMPARE(wall::maxTileWidth(level, scale, live), maxTile);
        QCOMPARE(wall::columns(available, level, scale, live), columns);
        QCOMPARE(wall::tileWidth(available, columns, level), tileWidth);
    }

    void detailsLine_data() {
        QTest::addColumn<int>("year"); // 0: none
        QTest::addColumn<double>("rating");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("line");
        QTest::newRow("year and rating") << 1998 << 7.46 << false << "1998  ·  ★ 7.5";
        QTest::newRow("rating only, one decimal") << 0 << 8.0 << false << "★ 8.0";
        QTest::newRow("year only") << 2021 << 0.0 << false << "2021";
        QTest::newRow("neither: nothing") << 0 << 0.0 << false << "";
        QTest::newRow("a channel: Live") << 0 << 0.0 << true << "Live";
        QTest::newRow("a channel with a year in its name") << 2024 << 0.0 << true << "2024  ·  Live";
    }
    void detailsLine() {
        QFETCH(int, year);
        QFETCH(double, rating);
        QFETCH(bool, live);
        QFETCH(QString, line);
        QCOMPARE(wall::detailsLine(year ? std::optional<int>(year) : std::nullopt, rating, live), line);
    }

    // --- The view-model over the account ---

    // Each tab shows its kind; films first; the details show the first item until one is chosen.
    void kinds_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("columns"); // at a wall 1024 wide (1000 inside the margins)
        QTest::newRow("Movies") << 0 << "movie"
                                << QStringList{"Harbour Lights (1998)", "Quiet Field", "Paper Moon 2021", "Night Train"}
                                << 7;
        QTest::newRow("Series") << 1 << "series" << QStringList{"Coastline", "Hollow Creek"} << 7;
        QTest::newRow("Live") << 2 << "live" << QStringList{"News One", "Sport One", "Music Box"} << 5;
    }
    void kinds() {
        QFETCH(int, tab);
        QFETCH(QString, kind);
        QFETCH(QStringList, names);
        QFETCH(int, columns);
        WallHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.setWidth(1024);
        QCOMPARE(model.tabs(), (QStringList{"Movies", "Series", "Live"}));
        QCOMPARE(model.kind(), QStringLiteral("movie"));
        QCOMPARE(model.zoom(), 1);
        model.chooseTab(tab);
        QCOMPARE(model.tab(), tab);
        QCOMPARE(model.kind(), kind);
        QCOMPARE(wallNames(model), names);
        QCOMPARE(model.columns(), columns);
        QCOMPARE(model.shownIndex(), 0);
        QCOMPARE(model.title(), names.first());
        QVERIFY(!model.focusedItem());
        QCOMPARE(model.emptyText(), QString());
    }

    // The details' texts of an item.
    void details_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("plot");
        QTest::newRow("film with year and rating") << 0 << "Harbour Lights (1998)" << "1998  ·  ★ 7.5" << "";
        QTest::newRow("film without either") << 0 << "Quiet Field" << "" << "";
        QTest::newRow("film rated 0: the year only") << 0 << "Paper Moon 2021" << "2021" << "";
        QTest::newRow("series with a plot") << 1 << "Coastline" << "★ 6.8" << "Two sisters keep a lighthouse.";
        QTest::newRow("channel") << 2 << "News One" << "Live" << "";
    }
    void details() {
        QFETCH(int, tab);
        QFETCH(QString, name);
        QFETCH(QString, line);
        QFETCH(QString, plot);
        WallHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.chooseTab(tab);
        const int row = rowOf(model, name);
        QVERIFY(row >= 0);
        if (row == 0) model.tap(1); // the first tap on another tile only shows it
        model.tap(row);
        QCOMPARE(model.shownIndex(), row);
        QCOMPARE(model.title(), name);
        QCOMPARE(model.line(), line);
        QCOMPARE(model.plot(), plot);
    }

    // The offline veil: a dead channel has it; films never, even when listed as dead.
    void offline_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed"); // stored as offline
        QTest::addColumn<bool>("dead");
        QTest::newRow("dead channel") << 2 << "Sport One" << true << true;
        QTest::newRow("live channel") << 2 << "News One" << false << false;
        QTest::newRow("film listed as dead") << 0 << "Night Train" << true << false;
    }
    void offline() {
        QFETCH(int, tab);
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QFETCH(bool, dead);
        WallHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.chooseTab(tab);
        const int row = rowOf(model, name);
        QVERIFY(row >= 0);
        QCOMPARE(m_account.app().isDead(*m_account.app()._byKey(model.data(model.index(row), ItemRowsModel::KeyRole).toString())),
                 listed);
        QCOMPARE(model.data(model.index(row), MarkedRowsModel::DeadRole).toBool(), dead);
    }

    // The text over an empty wall: no item of the kind at all, or a filter that leaves none (the
    // channel filter set elsewhere narrows the Live wall though it has no bar).
    void emptyTexts_data() {
        QTest::addColumn<bool>("films");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("vodFilter");
        QTest::addColumn<QString>("channelFilter");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("no films: Movies") << false << 0 << "" << "" << 0 << "Nothing here yet.";
        QTest::newRow("no films: Series still shows") << false << 1 << "" << "" << 2 << "";
        QTest::newRow("film filter leaves none") << true << 0 << "zzz" << "" << 0 << "No titles match the filters.";
        QTest::newRow("film filter leaves one") << true << 0 << "night" << "" << 1 << "";
        QTest::newRow("channel filter narrows Live") << true << 2 << "" << "news" << 1 << "";
        QTest::newRow("channel filter leaves none") << true << 2 << "" << "zzz" << 0 << "No titles match the filters.";
        QTest::newRow("the film filter is not the series'") << true << 1 << "zzz" << "" << 2 << "";
    }
    void emptyTexts() {
        QFETCH(bool, films);
        QFETCH(int, tab);
        QFETCH(QString, vodFilter);
        QFETCH(QString, channelFilter);
        QFETCH(int, count);
        QFETCH(QString, text);
        std::unique_ptr<Account> other;
        if (!films) {
            other = std::make_unique<Account>(false);
            QVERIFY(other->start());
        }
        Account &account = films ? m_account : *other;
        account.app().setVodFilter(QStringLiteral("movie"), VodFilter{}.copyWith({.text = vodFilter}));
        account.app().setChannelFilter(ChannelFilter{}.copyWith({.text = channelFilter}));
        WallHomeModel model;
        model.setStates(&account.app(), account.f->settings.get());
        model.chooseTab(tab);
        QCOMPARE(model.count(), count);
        QCOMPARE(model.emptyText(), text);
        QCOMPARE(model.shownIndex(), count ? 0 : -1);
        QCOMPARE(model.shown().valid(), count > 0);
    }

    // A focused item that a filter takes off the wall gives the details to the first item, is
    // not forgotten, and is shown again when it comes back; a new kind clears it.
    void focusedAcrossFilters() {
        AppState &app = m_account.app();
        WallHomeModel model;
        model.setStates(&app, m_account.f->settings.get());
        const int night = rowOf(model, QStringLiteral("Night Train"));
        model.tap(night);
        QCOMPARE(model.title(), QStringLiteral("Night Train"));
        app.setVodFilter(QStringLiteral("movie"), VodFilter{}.copyWith({.text = QStringLiteral("paper")}));
        QCOMPARE(wallNames(model), QStringList{"Paper Moon 2021"});
        QCOMPARE(model.title(), QStringLiteral("Paper Moon 2021"));
        QCOMPARE(model.focusedItem()->name, QStringLiteral("Night Train"));
        app.setVodFilter(QStringLiteral("movie"), VodFilter{}.copyWith({.text = QStringLiteral("n")}));
        QCOMPARE(model.title(), QStringLiteral("Night Train"));
        QCOMPARE(model.shownIndex(), rowOf(model, QStringLiteral("Night Train")));
        app.setVodFilter(QStringLiteral("movie"), VodFilter{});
        QCOMPARE(model.shownIndex(), night);

        model.chooseTab(1);
        QVERIFY(!model.focusedItem());
        QCOMPARE(model.title(), QStringLiteral("Coastline"));
        model.chooseTab(0);
        QCOMPARE(model.shownIndex(), 0);
    }

    // Taps and focus: outside TV mode focus changes nothing and the first tap on a tile only
    // shows it; in TV mode focus shows the tile and a tap opens it. A channel opens with the wall's
    // channels as its queue.
    void taps_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("steps"); // f<n>: focus row n, t<n>: tap row n
        QTest::addColumn<int>("shown");
        QTest::addColumn<QStringList>("opened"); // names
        QTest::addColumn<int>("queue");
        QTest::newRow("desktop: focus only") << false << 0 << "f2" << 0 << QStringList{} << 0;
        QTest::newRow("desktop: first tap shows") << false << 0 << "t2" << 2 << QStringList{} << 0;
        QTest::newRow("desktop: second tap opens") << false << 0 << "t2 t2" << 2 << QStringList{"Paper Moon 2021"} << 0;
        QTest::newRow("desktop: the first tile is shown already")
            << false << 0 << "t0" << 0 << QStringList{"Harbour Lights (1998)"} << 0;
        QTest::newRow("desktop: a channel, twice") << false << 2 << "t1 t1" << 1 << QStringList{"Sport One"} << 3;
        QTest::newRow("TV: focus shows") << true << 0 << "f2" << 2 << QStringList{} << 0;
        QTest::newRow("TV: a tap opens at once") << true << 0 << "t3" << 0 << QStringList{"Night Train"} << 0;
        QTest::newRow("TV: focus then OK") << true << 0 << "f1 t1" << 1 << QStringList{"Quiet Field"} << 0;
        QTest::newRow("TV: a channel at once") << true << 2 << "t2" << 0 << QStringList{"Music Box"} << 3;
    }
    void taps() {
        QFETCH(bool, tv);
        QFETCH(int, tab);
        QFETCH(QString, steps);
        QFETCH(int, shown);
        QFETCH(QStringList, opened);
        QFETCH(int, queue);
        WallHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.setTv(tv);
        model.chooseTab(tab);
        for (const QString &step : steps.split(u' ')) {
            NavGuard::reset();
            const int row = step.mid(1).toInt();
            if (step.startsWith(u'f'))
                model.focusTile(row);
            else
                model.tap(row);
        }
        QCOMPARE(model.shownIndex(), shown);
        QStringList names;
        for (const QString &key : std::as_const(m_routes.keys))
            names << m_account.app()._byKey(key)->name;
        QCOMPARE(names, opened);
        for (int q : std::as_const(m_routes.queues))
            QCOMPARE(q, queue);
    }

    // The zoom button and the long press, and OK held on a tile until the key repeats (a long
    // press, once) against OK let go at once (a tap).
    void zoomAndHold_data() {
        QTest::addColumn<QString>("steps"); // z: zoom button, l: long press, d/r/u: OK down, repeated, up
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("shown");
        QTest::newRow("button thrice: back to normal") << "z z z" << 1 << 0;
        QTest::newRow("close up, then long presses") << "z z l" << 2 << 0;
        QTest::newRow("second long press: normal, not close up") << "z z l l" << 1 << 0;
        QTest::newRow("OK held: zoomed out, no tap") << "d r r r u" << 2 << 0;
        QTest::newRow("OK held twice: normal") << "d r u d r u" << 1 << 0;
        QTest::newRow("OK let go: a tap") << "d u" << 1 << 2;
        QTest::newRow("a repeat without a press does nothing") << "r u" << 1 << 0;
    }
    void zoomAndHold() {
        QFETCH(QString, steps);
        QFETCH(int, zoom);
        QFETCH(int, shown);
        WallHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.setWidth(1024);
        for (const QString &step : steps.split(u' ')) {
            if (step == u"z") model.cycleZoom();
            if (step == u"l") model.longPress();
            if (step == u"d") model.okDown(2, false);
            if (step == u"r") model.okDown(2, true);
            if (step == u"u") model.okUp(2, false);
        }
        QCOMPARE(model.zoom(), zoom);
        QCOMPARE(model.shownIndex(), shown);
        QVERIFY(m_routes.keys.isEmpty());
        QCOMPARE(model.gap(), zoom == 2 ? 6.0 : 12.0);
        QCOMPARE(model.columns(), wall::columns(1000, zoom, 1.0, false));
    }

    // Leaving the Home tab starts the home again on films at the normal zoom, nothing focused.
    void restart() {
        WallHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.chooseTab(1);
        model.tap(1);
        model.cycleZoom();
        model.restart();
        QCOMPARE(model.kind(), QStringLiteral("movie"));
        QCOMPARE(model.zoom(), 1);
        QVERIFY(!model.focusedItem());
        QCOMPARE(model.shownIndex(), 0);
    }

    // The zoom button's symbol and tooltip follow the level; the poster size widens the tiles.
    void zoomButtonAndPosterSize() {
        WallHomeModel model;
        model.setStates(&m_account.app(), m_account.f->settings.get());
        model.setWidth(1024);
        QCOMPARE(model.zoomTip(), QStringLiteral("Zoom: normal"));
        QCOMPARE(model.zoomIcon(), QStringLiteral("close_fullscreen"));
        model.cycleZoom();
        QCOMPARE(model.zoomTip(), QStringLiteral("Zoom: zoomed out"));
        QCOMPARE(model.zoomIcon(), QStringLiteral("open_in_full"));
        model.cycleZoom();
        QCOMPARE(model.zoomTip(), QStringLiteral("Zoom: close up"));
        QCOMPARE(model.zoomIcon(), QStringLiteral("zoom_in"));
        QCOMPARE(model.columns(), 5);
        m_account.f->settings->setOption(QStringLiteral("posterSize"), 0.5);
        QCOMPARE(model.columns(), 10);
        QCOMPARE(model.tileHeight(), model.tileWidth() * 1.5);
        model.chooseTab(2);
        QCOMPARE(model.columns(), 7);
        QCOMPARE(model.tileHeight(), model.tileWidth() / 1.6);
    }

    // The heart of the narrow details: the shown item onto My List and off again.
    void favorite() {
        AppState &app = m_account.app();
        WallHomeModel model;
        model.setStates(&app, m_account.f->settings.get());
        model.tap(1);
        const MediaItemPtr item = model.shownItem();
        QVERIFY(!model.favorite());
        QCOMPARE(model.favoriteTip(), QStringLiteral("Add to My List"));
        model.toggleFavorite();
        QVERIFY(app.isFavorite(*item));
        QVERIFY(model.favorite());
        QCOMPARE(model.favoriteTip(), QStringLiteral("Remove from My List"));
        QVERIFY(model.data(model.index(1), MarkedRowsModel::FavoriteRole).toBool());
        model.toggleFavorite();
        QVERIFY(!app.isFavorite(*item));
        QVERIFY(!model.favorite());
    }

    // --- The view in a window ---

    // Wide: the panel beside the wall and no heart; narrow: the bar under it with the heart. The
    // grid lays its tiles out in the model's columns (large posters: 3, 2 and 1 columns).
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
        m_account.f->settings->setOption(QStringLiteral("posterSize"), 2.5);
        View view(m_account, tv, QSize(width, 640));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("wallTile0"));
        QCOMPARE(view.shown("wallPanel"), wide);
        QCOMPARE(view.shown("wallBar"), !wide);
        QCOMPARE(view.shown("wallHeart"), !wide);
        QCOMPARE(view.shown("wallFilterBar"), true);
        QCOMPARE(view.text("wallTitle"), QStringLiteral("Harbour Lights (1998)"));
        // The grid lays out the model's columns.
        QQuickItem *grid = view.find("wallGrid");
        const int columns = view.model()->columns();
        QCOMPARE(int(grid->width() / grid->property("cellWidth").toReal()), columns);
        // The last tile of the first row and the first of the second.
        QQuickItem *first = view.tile(0);
        QQuickItem *last = view.tile(columns - 1);
        QQuickItem *below = view.tile(columns);
        QVERIFY(first && last && below);
        QCOMPARE(last->y(), first->y());
        QCOMPARE(below->x(), first->x());
        QVERIFY(below->y() > first->y());
        QVERIFY(last->x() + last->width() <= grid->width());
    }

    // Arrows across the wall; outside TV mode OK first shows the tile, then opens it; holding OK
    // zooms out instead; Up from the top row reaches the tabs, and OK there changes the kind.
    void keys() {
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        WallHomeModel *model = view.model();
        QTRY_COMPARE(view.focused(), QStringLiteral("wallTile0"));
        QTest::keyClick(&view.window, Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("wallTile1"));
        QCOMPARE(model->shownIndex(), 0); // focus alone changes nothing outside TV mode
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(model->shownIndex(), 1);
        QCOMPARE(view.text("wallTitle"), QStringLiteral("Quiet Field"));
        QVERIFY(m_routes.keys.isEmpty());

        // Held until the key repeats: zoomed out, nothing opens.
        QTest::keyPress(&view.window, Qt::Key_Return);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&view.window, &repeat);
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&view.window, &repeatUp);
        QCoreApplication::sendEvent(&view.window, &repeat);
        QTest::keyRelease(&view.window, Qt::Key_Return);
        QCOMPARE(model->zoom(), 2);
        QVERIFY(m_routes.keys.isEmpty());
        QCOMPARE(view.focused(), QStringLiteral("wallTile1"));
        // The menu key zooms back.
        QTest::keyClick(&view.window, Qt::Key_Menu);
        QCOMPARE(model->zoom(), 1);

        NavGuard::reset();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.keys.size(), 1);
        QCOMPARE(m_account.app()._byKey(m_routes.keys.first())->name, QStringLiteral("Quiet Field"));

        // Up to the filter bar, then to the tabs; Right to Live and OK.
        for (int i = 0; i < 4 && !view.focused().startsWith(u"wallTab"); ++i)
            QTest::keyClick(&view.window, Qt::Key_Up);
        QVERIFY2(view.focused().startsWith(u"wallTab"), qPrintable(view.focused()));
        while (view.focused() != u"wallTab2" && view.focused().startsWith(u"wallTab"))
            QTest::keyClick(&view.window, Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("wallTab2"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(model->kind(), QStringLiteral("live"));
        QTRY_VERIFY(!view.shown("wallFilterBar"));
        QCOMPARE(view.text("wallTitle"), QStringLiteral("News One"));
        QCOMPARE(view.text("wallLine"), QStringLiteral("Live"));
        // Right at the end of the row: the zoom button.
        QTest::keyClick(&view.window, Qt::Key_Right);
        QCOMPARE(view.focused(), QStringLiteral("wallZoom"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(model->zoom(), 2);
        // Up from the top row leaves the home.
        QSignalSpy exits(view.home, SIGNAL(exitUp()));
        QTest::keyClick(&view.window, Qt::Key_Up);
        QCOMPARE(exits.count(), 1);
        QCOMPARE(view.focused(), QStringLiteral("wallZoom"));
        // Back is not the home's: the key goes on to the shell.
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&view.window, &back);
        QVERIFY(!back.isAccepted());
    }

    // A filter that empties the wall under the focus hands the focus to the current kind's tab;
    // the text tells why the wall is empty.
    void focusWhenEmptied() {
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("wallTile0"));
        m_account.app().setVodFilter(QStringLiteral("movie"), VodFilter{}.copyWith({.text = QStringLiteral("zzz")}));
        QTRY_COMPARE(view.focused(), QStringLiteral("wallTab0"));
        QVERIFY(view.shown("wallEmpty"));
        QCOMPARE(view.text("wallEmpty"), QStringLiteral("No titles match the filters."));
        QVERIFY(!view.shown("wallPanel"));
    }

    // Another shell tab ends what the home remembers: back on Home it shows films at the normal zoom.
    void otherShellTab() {
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        WallHomeModel *model = view.model();
        model->chooseTab(2);
        model->cycleZoom();
        view.shell->setProperty("tab", 3);
        QCOMPARE(model->kind(), QStringLiteral("movie"));
        QCOMPARE(model->zoom(), 1);
    }

    // In TV mode the focus carries the details along, and OK opens at once; in the narrow form the
    // heart under the wall is reached with Down and changes My List.
    void tvAndHeart() {
        {
            View view(m_account, true, QSize(1280, 720));
            QVERIFY2(view.home, qPrintable(view.error));
            QTRY_COMPARE(view.focused(), QStringLiteral("wallTile0"));
            QTest::keyClick(&view.window, Qt::Key_Right);
            QCOMPARE(view.text("wallTitle"), QStringLiteral("Quiet Field"));
            QTest::keyClick(&view.window, Qt::Key_Return);
            QCOMPARE(m_routes.keys.size(), 1);
        }
        View view(m_account, false, QSize(600, 900));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("wallTile0"));
        for (int i = 0; i < 4 && view.focused() != u"wallHeart"; ++i)
            QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("wallHeart"));
        const MediaItemPtr item = view.model()->shownItem();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QVERIFY(m_account.app().isFavorite(*item));
        QCOMPARE(view.find("wallHeartIcon")->property("name").toString(), QStringLiteral("favorite"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QVERIFY(!m_account.app().isFavorite(*item));
    }

private:
    // The home view in a window of its own, loaded from its registered file inside a TV scope and
    // a shell marker.
    struct View : LauncherView {
        View(Account &account, bool tv, QSize size) : LauncherView(*account.f, QStringLiteral("wall"), tv, size) {}
        WallHomeModel *model() const {
            return qobject_cast<WallHomeModel *>(home->property("model").value<QObject *>());
        }
        QQuickItem *tile(int index) const {
            QQuickItem *grid = find(QStringLiteral("wallGrid"));
            QQuickItem *at = nullptr;
            if (grid)
                QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, at), Q_ARG(int, index));
            return at;
        }
    };
};

QTEST_MAIN(TstWallHome)
#include "tst_wall_home.moc"
