// The shelf homes: their rows (marquee and dense) and the spotlight sections on small libraries,
// the featured title, the router from layouts to home views, and the home's list model over a real
// application state: a notification that leaves the library view and the personal lists as they
// were changes nothing, a changed list touches only its own row.
#include "app_state_fixture.h"
#include "home/home_model.h"
#include "home/home_routes.h"
#include "home/home_rows.h"
#include "models/ui_layout.h"
#include "support/items.h"
#include "support/loopback_server.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// Builds n items counted from 1, keyed as prefix plus number with no space and named with a space,
// so numbered("F", 3) gives keys F1 to F3 named "F 1" to "F 3"; the tables compare the names.
ItemList numbered(const QString &prefix, int n, MediaKind kind) {
    ItemList::Vector out;
    for (int i = 1; i <= n; ++i)
        out.push_back(item(prefix + QString::number(i), prefix + u' ' + QString::number(i), kind));
    return ItemList(std::move(out));
}

// Numbers are 1-based positions in `from`, so pick(movies, {5, 6}) yields the items named "F 5"
// and "F 6".
ItemList pick(const ItemList &from, std::initializer_list<int> numbers) {
    ItemList::Vector out;
    for (int n : numbers)
        out.push_back(from.at(n - 1));
    return ItemList(std::move(out));
}

// The libraries of the tables: "empty", "live" (25 channels), "films" (35 films only) and "full"
// (25 channels, 35 films, 32 series, two recents, a favourite, a recommendation and two
// collections, one of them without an item in the view); "no-rec" is "full" with an empty
// recommendation.
HomeFacts facts(const QString &name) {
    Catalog c;
    if (name != u"empty") c.live = numbered(QStringLiteral("C"), 25, MediaKind::live);
    // "films" also passes the test on the line above, so its channels are filled there and cleared
    // here; swapping these two lines would leave 25 channels in the films library.
    if (name == u"films") c.live = ItemList();
    if (name == u"full" || name == u"no-rec" || name == u"films")
        c.movies = numbered(QStringLiteral("F"), 35, MediaKind::movie);
    if (name == u"full" || name == u"no-rec") c.series = numbered(QStringLiteral("S"), 32, MediaKind::series);
    HomeFacts f;
    f.shown = makeCatalog(std::move(c));
    if (name == u"full" || name == u"no-rec") {
        // Index 2 of the films is "F 3" and index 1 of the channels is "C 2", which is why the
        // spotlight "All" section opens with F 3, C 2.
        f.recents = ItemList({f.shown->movies.at(2), f.shown->live.at(1)});
        f.favorites = pick(f.shown->movies, {1});
        // Only "full" gets items here; "no-rec" keeps the title with an empty list, and the
        // expected rows for it show no recommendation row or section at all.
        f.recommendation = Recommendation{QStringLiteral("Because you watched F 3"),
                                          name == u"full" ? pick(f.shown->movies, {5, 6}) : ItemList()};
        // "Gone" holds no item, and no table expects a "Gone" row or section, so a collection with
        // nothing in it is left out of every home.
        f.collections = {{QStringLiteral("Weekend"), pick(f.shown->series, {2})},
                         {QStringLiteral("Gone"), {}}};
    }
    return f;
}

// Renders each row as "title:count", so one string list checks the order of the rows, their titles
// and their sizes together.
QStringList described(const QList<HomeRow> &rows) {
    QStringList out;
    for (const HomeRow &r : rows)
        out.append(r.title + u':' + QString::number(r.items.size()));
    return out;
}

// Two channels in "News" and two films in "Films"; the model tests expect "Zulu (2020)" as the
// featured title, a two-tile "Live now" shelf and a "movies" row.
const QByteArray kLibrary =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-logo=\"http://logo.test/a.png\" group-title=\"News\",Alpha\n"
    "http://l.test/0.ts\n"
    "#EXTINF:-1 group-title=\"News\",Bravo\nhttp://l.test/1.ts\n"
    "#EXTINF:-1 group-title=\"Films\",Zulu (2020)\nhttp://v.test/movie/u/p/9001.mp4\n"
    "#EXTINF:-1 group-title=\"Films\",Yankee (2019)\nhttp://v.test/movie/u/p/9002.mp4\n";

// A single channel that carries a logo; with no films it becomes the featured title, which lets
// channelHero check that the logo is still not used as a poster.
const QByteArray kChannelsOnly = "#EXTM3U\n"
                                 "#EXTINF:-1 tvg-logo=\"http://logo.test/a.png\" group-title=\"News\",Alpha\n"
                                 "http://l.test/0.ts\n";

// The route must exist before addSource fetches the playlist, and the constructor waits for that
// task, so the state is loaded by the time a test attaches a HomeModel; `web` is declared first,
// so it is destroyed after the state.
struct Library {
    LoopbackServer web;
    StateFixture f;
    Source source;
    explicit Library(const QByteArray &m3u) {
        web.route(QStringLiteral("/lib.m3u"), Reply::text(m3u));
        source.name = QStringLiteral("Lib");
        source.type = SourceType::m3u;
        source.url = web.url(QStringLiteral("/lib.m3u")).toString();
        waitTask(f.app->addSource(source));
    }
    AppState &app() { return *f.app; }
};

// Counts every change a model tells.
struct ModelWatch {
    // One spy per model signal that can move, insert, remove, reset or alter rows.
    QSignalSpy reset, inserted, removed, changed, moved;
    explicit ModelWatch(QAbstractItemModel *m)
        : reset(m, &QAbstractItemModel::modelReset), inserted(m, &QAbstractItemModel::rowsInserted),
          removed(m, &QAbstractItemModel::rowsRemoved), changed(m, &QAbstractItemModel::dataChanged),
          moved(m, &QAbstractItemModel::rowsMoved) {}
    // A total of zero means the model sent none of the five signals, so views bound to it would
    // not redraw anything.
    int total() const {
        return int(reset.count() + inserted.count() + removed.count() + changed.count() + moved.count());
    }
};

// Reads each row's RowIdRole in row order; the ids ("hero", "live", "mylist", ...) are what the
// model tests compare.
QStringList rowIds(const HomeModel &m) {
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out.append(m.data(m.index(i), HomeModel::RowIdRole).toString());
    return out;
}

} // namespace

class TestHome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The counts show the caps: 25 channels give "Live now:20", 35 films "Movies:30" and 32 series
    // "Series:30". Rows with no items are dropped, so the empty library gives no row, daylight
    // never has a live row, and glass also drops "Continue watching".
    void shelfRows_data() {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QStringList>("rows");
        const QStringList fullMarquee{
            "Continue watching:2", "My list:1", "Because you watched F 3:2", "Weekend:1", "Live now:20",
            "Movies:30",           "Series:30"};
        QTest::newRow("marquee, empty library") << "marquee"
                                                << "empty" << QStringList();
        QTest::newRow("marquee, channels only") << "marquee"
                                                << "live" << QStringList{"Live now:20"};
        QTest::newRow("marquee, films only") << "marquee"
                                             << "films" << QStringList{"Movies:30"};
        QTest::newRow("marquee, full") << "marquee"
                                       << "full" << fullMarquee;
        QTest::newRow("marquee, empty recommendation")
            << "marquee"
            << "no-rec" << QStringList{"Continue watching:2", "My list:1", "Weekend:1",
                                       "Live now:20",         "Movies:30", "Series:30"};
        QTest::newRow("dense, empty library") << "dense"
                                              << "empty" << QStringList();
        QTest::newRow("dense, full") << "dense"
                                     << "full" << QStringList{"Live now:20", "Continue watching:2",
                                                              "My list:1",   "Because you watched F 3:2",
                                                              "Weekend:1",   "Movies:30",
                                                              "Series:30"};
        QTest::newRow("daylight, full") << "daylight"
                                        << "full" << QStringList{"Continue watching:2", "My list:1",
                                                                 "Because you watched F 3:2", "Weekend:1",
                                                                 "Movies:30", "Series:30"};
        QTest::newRow("daylight, channels only") << "daylight"
                                                 << "live" << QStringList();
        QTest::newRow("glass, full") << "glass"
                                     << "full" << QStringList{"My list:1", "Because you watched F 3:2",
                                                              "Weekend:1", "Movies:30", "Series:30"};
    }
    // Any home other than dense, daylight or glass goes to marqueeRows, so "marquee" rows exercise
    // the fallback branch as well.
    void shelfRows() {
        QFETCH(QString, home);
        QFETCH(QString, library);
        QFETCH(QStringList, rows);
        const HomeFacts f = facts(library);
        const QList<HomeRow> made = home == u"dense"      ? denseRows(f)
                                    : home == u"daylight" ? daylightRows(f)
                                    : home == u"glass"    ? glassRows(f)
                                                          : marqueeRows(f);
        QCOMPARE(described(made), rows);
        // Titles of the profile's own rows are shown as they are; the fixed ones are translated.
        for (const HomeRow &r : marqueeRows(f))
            QCOMPARE(r.fixedTitle, !r.id.startsWith(u"collection:") && r.id != u"recommended");
    }

    // Unlike the shelves, the spotlight sections are not capped for films, series and the Live
    // section ("Movies:35", "Live:25"), while "All" takes only 20 channels.
    void spotlightSections_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("allStartsWith");
        QTest::newRow("empty library: one empty All") << "empty" << QStringList{"All:0"} << QStringList();
        QTest::newRow("channels only")
            << "live" << QStringList{"All:20", "Live:25"} << QStringList{"C 1", "C 2"};
        // All: the recents, the favourite, 35 films, 32 series and 20 channels, each item once at
        // its first place.
        QTest::newRow("full") << "full" << QStringList{"All:87",    "Continue:2",
                                                       "My list:1", "Because you watched F 3:2",
                                                       "Weekend:1", "Movies:35",
                                                       "Series:32", "Live:25"}
                              << QStringList{"F 3", "C 2", "F 1", "F 2", "F 4"};
        // "All" stays at 87 because the recommended films were already counted among the 35 films;
        // only the section itself goes away.
        QTest::newRow("empty recommendation: no section")
            << "no-rec" << QStringList{"All:87",    "Continue:2", "My list:1", "Weekend:1",
                                       "Movies:35", "Series:32",  "Live:25"}
            << QStringList{"F 3", "C 2", "F 1"};
    }
    void spotlightSections() {
        QFETCH(QString, library);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, allStartsWith);
        const QList<HomeRow> out = kv::spotlightSections(facts(library));
        QCOMPARE(described(out), sections);
        // With an empty expected list, mid(0, 0) is empty too, so for the empty library only the
        // "All:0" section is checked.
        QCOMPARE(names(out.at(0).items).mid(0, allStartsWith.size()), allStartsWith);
    }

    // The list is F2, F1, another object keyed F2 named "again", F3, F1; keeping the first place
    // of each key drops both repeats, so "again" never appears and F 2 stays in front.
    void uniqKeepsFirstPlace() {
        const ItemList films = numbered(QStringLiteral("F"), 3, MediaKind::movie);
        // The same key in another object counts as the same item.
        const ItemList list({films.at(1), films.at(0),
                             item(QStringLiteral("F2"), QStringLiteral("again"), MediaKind::movie),
                             films.at(2), films.at(0)});
        QCOMPARE(names(uniqItems(list)), QStringList({"F 2", "F 1", "F 3"}));
    }

    // A film is preferred over any channel; a channel is featured only when there are no films;
    // with nothing at all the result is null, compared here as an empty string.
    void featured_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("hero");
        QTest::newRow("first film") << "full"
                                    << "F 1";
        QTest::newRow("first channel without films") << "live"
                                                     << "C 1";
        QTest::newRow("none") << "empty"
                              << "";
    }
    void featured() {
        QFETCH(QString, library);
        QFETCH(QString, hero);
        // facts() always sets `shown` through makeCatalog, so dereferencing it holds even for the
        // empty library.
        const MediaItemPtr found = featuredItem(*facts(library).shown);
        QCOMPARE(found ? found->name : QString(), hero);
    }

    // For every layout the requested view and the shown view agree; "control" maps to "dense", and
    // a key not in the registry falls back to "marquee" on both.
    void routes_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("shown");
        QTest::newRow("marquee") << "marquee"
                                 << "marquee"
                                 << "marquee";
        QTest::newRow("control") << "control"
                                 << "dense"
                                 << "dense";
        QTest::newRow("spotlight") << "spotlight"
                                   << "spotlight"
                                   << "spotlight";
        QTest::newRow("cable") << "cable"
                               << "CableHome"
                               << "CableHome";
        QTest::newRow("prime") << "prime"
                               << "PrimeHome"
                               << "PrimeHome";
        QTest::newRow("hub") << "hub"
                             << "HubHome"
                             << "HubHome";
        QTest::newRow("easy") << "easy"
                              << "EasyHome"
                              << "EasyHome";
        QTest::newRow("daylight") << "daylight"
                                  << "DaylightHome"
                                  << "DaylightHome";
        QTest::newRow("glass") << "glass"
                               << "GlassHome"
                               << "GlassHome";
        QTest::newRow("bento") << "bento"
                               << "BentoHome"
                               << "BentoHome";
        QTest::newRow("lounge") << "lounge"
                                << "LoungeHome"
                                << "LoungeHome";
        QTest::newRow("indexList") << "indexList"
                                   << "IndexHome"
                                   << "IndexHome";
        QTest::newRow("wall") << "wall"
                              << "WallHome"
                              << "WallHome";
        QTest::newRow("mosaic") << "mosaic"
                                << "MosaicHome"
                                << "MosaicHome";
        QTest::newRow("matchday") << "matchday"
                                  << "MatchdayHome"
                                  << "MatchdayHome";
        QTest::newRow("madlib") << "madlib"
                                << "MadlibHome"
                                << "MadlibHome";
        QTest::newRow("playground") << "playground"
                                    << "PlaygroundHome"
                                    << "PlaygroundHome";
        QTest::newRow("tonight") << "tonight"
                                 << "TonightHome"
                                 << "TonightHome";
        QTest::newRow("console") << "console"
                                 << "ConsoleHome"
                                 << "ConsoleHome";
        QTest::newRow("deck") << "deck"
                              << "DeckHome"
                              << "DeckHome";
        QTest::newRow("globe") << "globe"
                               << "GlobeHome"
                               << "GlobeHome";
        QTest::newRow("unknown key") << "nope"
                                     << "marquee"
                                     << "marquee";
    }
    void routes() {
        QFETCH(QString, layout);
        QFETCH(QString, view);
        QFETCH(QString, shown);
        QCOMPARE(homeViewFor(layout), view);
        QCOMPARE(homeViewShown(layout), shown);
    }
    // Every layout of the registry is drawn by its own view, whose file this build holds.
    void everyViewIsBuilt() {
        // Every layout in the registry must have a built view and a view file in the Qt resources,
        // and no layout other than marquee may fall back to the marquee view.
        for (const UiLayout &layout : UiLayout::all()) {
            const QString key = layout.key();
            const QString view = homeViewShown(key);
            QVERIFY2(homeViewBuilt(view), qPrintable(key));
            const QUrl file = homeViewFile(key);
            // The file URL is checked as a resource path by putting ':' before its path, so a view
            // listed but not compiled into the resources fails here with its key and URL.
            QVERIFY2(QFile::exists(u':' + file.path()), qPrintable(key + u' ' + file.toString()));
            if (key != u"marquee") QVERIFY2(view != u"marquee", qPrintable(key));
        }
    }
    // The browse tabs: the control room on every tab of `control` and on the Live tab of the
    // layouts that browse channels with it, the spotlight wall on every tab of `spotlight`.
    void browseRoutes_data() {
        // Only the Live tab varies by layout; "movie" and "series" both use the `films` column,
        // and of the listed layouts only control and spotlight replace the marquee browser on
        // those tabs.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("films");
        QTest::newRow("marquee") << "marquee" << "marquee" << "marquee";
        QTest::newRow("control") << "control" << "control" << "control";
        QTest::newRow("spotlight") << "spotlight" << "spotlight" << "spotlight";
        // These ten layouts browse channels in the control room but films and series in the
        // marquee browser.
        for (const char *key : {"prime", "cable", "indexList", "bento", "mosaic", "tonight", "globe", "console",
                                "lounge", "matchday"})
            QTest::newRow(key) << key << "control" << "marquee";
        // These eight layouts keep the marquee browser on every tab.
        for (const char *key : {"hub", "daylight", "glass", "playground", "deck", "madlib", "easy", "wall"})
            QTest::newRow(key) << key << "marquee" << "marquee";
        QTest::newRow("unknown key") << "nope" << "marquee" << "marquee";
    }
    void browseRoutes() {
        QFETCH(QString, layout);
        QFETCH(QString, live);
        QFETCH(QString, films);
        QCOMPARE(browseViewFor(layout, QStringLiteral("live")), live);
        QCOMPARE(browseViewFor(layout, QStringLiteral("movie")), films);
        QCOMPARE(browseViewFor(layout, QStringLiteral("series")), films);
    }
    // The control room is built: the tabs that browse with it show it, from its file.
    void controlBrowseShown_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("control, live") << "control" << "live" << "control";
        QTest::newRow("control, series") << "control" << "series" << "control";
        QTest::newRow("prime, live") << "prime" << "live" << "control";
        QTest::newRow("prime, movie") << "prime" << "movie" << "marquee";
    }
    void controlBrowseShown() {
        QFETCH(QString, layout);
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        // The shown browser must also match the file it is loaded from: the control room's QML or
        // the marquee browse QML.
        QCOMPARE(browseViewShown(layout, kind), shown);
        QVERIFY(browseViewFile(layout, kind).toString().endsWith(
            shown == u"control" ? QStringLiteral("/Control/ControlView.qml") : QStringLiteral("/MarqueeBrowse.qml")));
    }
    // The set reaches the registry's size only if no two layouts map to the same home view, so
    // adding a layout without its own view breaks this test.
    void everyLayoutHasItsOwnView() {
        QSet<QString> views;
        for (const UiLayout &l : UiLayout::all())
            views.insert(homeViewFor(l.key()));
        QCOMPARE(views.size(), UiLayout::all().size());
    }

    // The model over a real state: the featured title, the rows, the zapping list of a row.
    void modelRows() {
        // Without setHome the model starts on the marquee home: a featured row, then live and
        // movies; there are no personal lists yet, so no "continue" or "mylist" rows.
        Library lib(kLibrary);
        HomeModel home;
        home.setAppState(&lib.app());
        // The tester stays attached through the later setHome calls, so each switch of home is
        // also checked for consistent row signals.
        QAbstractItemModelTester tester(&home, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rowIds(home), QStringList({"hero", "live", "movies"}));
        QCOMPARE(home.hero().name(), QStringLiteral("Zulu (2020)"));
        QCOMPARE(home.heroKind(), QStringLiteral("movie"));
        QCOMPARE(home.data(home.index(1), HomeModel::TitleRole).toString(), QStringLiteral("Live now"));
        ShelfModel *live = home.shelfAt(1);
        QCOMPARE(live->count(), 2);
        // On the live shelf the queue for tile 1 lists the keys of both channels in tile order,
        // while the films shelf gives no queue at all.
        QCOMPARE(live->queueFor(1), QStringList({live->tileAt(0).key(), live->tileAt(1).key()}));
        QCOMPARE(home.shelfAt(2)->queueFor(0), QStringList());

        // "dense" has no featured row and hasHero reports false, so row 0 becomes "live".
        home.setHome(QStringLiteral("dense"));
        QCOMPARE(rowIds(home), QStringList({"live", "movies"}));
        QVERIFY(!home.hasHero());
        home.setHome(QStringLiteral("spotlight"));
        // Spotlight starts with "all" and puts "movies" before "live", the reverse of the marquee
        // order.
        QCOMPARE(rowIds(home), QStringList({"all", "movies", "live"}));
        // The daylight shelves: no featured title and no live row (the home draws its own).
        home.setHome(QStringLiteral("daylight"));
        QCOMPARE(home.home(), QStringLiteral("daylight"));
        QCOMPARE(rowIds(home), QStringList({"movies"}));
    }

    // A channel featured for want of films shows no picture, even with a logo; its info is "Live".
    void channelHero() {
        // kChannelsOnly has no films, so the channel Alpha is featured and heroKind is "live"; the
        // empty poster and empty rating are checked despite its tvg-logo.
        Library lib(kChannelsOnly);
        HomeModel home;
        home.setAppState(&lib.app());
        QCOMPARE(home.hero().name(), QStringLiteral("Alpha"));
        QCOMPARE(home.heroKind(), QStringLiteral("live"));
        QVERIFY(home.heroPoster().isEmpty());
        QCOMPARE(home.heroRating(), QString());
    }

    void sameLibraryChangesNothing() {
        Library lib(kLibrary);
        HomeModel home;
        home.setAppState(&lib.app());
        // The baseline is taken after setAppState has built the rows, and the two shelf pointers
        // are kept to prove later that the same model objects stay in place.
        const int rebuilds = home.rebuilds();
        ShelfModel *live = home.shelfAt(1);
        ShelfModel *films = home.shelfAt(2);
        ModelWatch rows(&home), liveWatch(live), filmWatch(films);
        QSignalSpy hero(&home, &HomeModel::heroChanged);

        // Notifications that leave the view and the personal lists alone.
        lib.app().rememberSearch(QStringLiteral("zulu"));
        lib.app().clearSearches();
        QCOMPARE(home.rebuilds(), rebuilds);
        QCOMPARE(rows.total() + liveWatch.total() + filmWatch.total(), 0);
        QCOMPARE(hero.count(), 0);

        // A favourite: "My list" comes in after the featured title (and the recommendation it
        // seeds, when there is one); the other shelves keep their models, and only the heart of
        // that film changes in "Movies".
        const MediaItemPtr second = lib.app().shown()->movies.at(1);
        // The favourite is the second film, not the featured one, which is why heroFavorite stays
        // false below and the films shelf reports a change at row 1.
        lib.app().toggleFavorite(*second);
        // Whether a recommendation exists depends on the state, so both outcomes are accepted,
        // with one rowsInserted signal per new row.
        const bool recommended = lib.app().recommendation().has_value();
        const QStringList expected = recommended
                                         ? QStringList({"hero", "mylist", "recommended", "live", "movies"})
                                         : QStringList({"hero", "mylist", "live", "movies"});
        QCOMPARE(rowIds(home), expected);
        QCOMPARE(rows.inserted.count(), recommended ? 2 : 1);
        QCOMPARE(rows.reset.count(), 0);
        // The live and films shelves are now the last two rows and are the same objects as before,
        // so their views keep their positions instead of rebuilding.
        QCOMPARE(home.shelfAt(expected.size() - 2), live);
        QCOMPARE(home.shelfAt(expected.size() - 1), films);
        QCOMPARE(liveWatch.total(), 0);
        QCOMPARE(filmWatch.reset.count(), 0);
        // Exactly one dataChanged, at row 1, with FavoriteRole now true: only that film's heart
        // changes and no reset is sent.
        QCOMPARE(filmWatch.changed.count(), 1);
        QCOMPARE(filmWatch.changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QVERIFY(films->data(films->index(1), ShelfModel::FavoriteRole).toBool());
        QVERIFY(!home.heroFavorite());

        // The featured film into My list: the button follows, "My list" grows, nothing else.
        QSignalSpy heroFavorite(&home, &HomeModel::heroFavoriteChanged);
        // Toggling the featured film adds it to "My list" (row 1), which grows to 2 items. Only
        // heroFavoriteChanged fires; heroChanged stays at 0 because the featured title itself does
        // not change.
        home.toggleHeroFavorite();
        QVERIFY(home.heroFavorite());
        QCOMPARE(heroFavorite.count(), 1);
        QCOMPARE(home.shelfAt(1)->count(), 2);
        QCOMPARE(liveWatch.total(), 0);
        QCOMPARE(hero.count(), 0);

        // Played: "Continue watching" comes first among the shelves.
        lib.app().markWatched(lib.app().shown()->live.at(0));
        const QStringList ids = rowIds(home);
        QCOMPARE(ids.mid(0, 3), QStringList({"hero", "continue", "mylist"}));
        QCOMPARE(rows.reset.count(), 0);
        QCOMPARE(liveWatch.total(), 0);
    }

    // Another library object: every shelf takes its new items and the featured title changes.
    void newLibraryRebuilds() {
        Library lib(kLibrary);
        HomeModel home;
        home.setAppState(&lib.app());
        ShelfModel *live = home.shelfAt(1);
        ModelWatch liveWatch(live);
        QSignalSpy hero(&home, &HomeModel::heroChanged);
        // Rerouting the playlist and activating the source again loads a different library object,
        // so, unlike the notifications above, the rows are rebuilt.
        lib.web.route(QStringLiteral("/lib.m3u"), Reply::text(kChannelsOnly));
        waitTask(lib.app().activate(lib.source));
        QVERIFY(lib.f.settle());
        // The update arrives through the event loop, so the rows are polled until "movies" is
        // gone, since the channels-only library has no films.
        QTRY_COMPARE(rowIds(home), QStringList({"hero", "live"}));
        QCOMPARE(home.hero().name(), QStringLiteral("Alpha"));
        QVERIFY(hero.count() >= 1);
        // The live shelf is kept as the same object but is reset to its single new channel, so its
        // view stays bound and redraws with one tile.
        QCOMPARE(home.shelfAt(1), live);
        QCOMPARE(live->count(), 1);
        QVERIFY(liveWatch.reset.count() >= 1);
    }
};

QTEST_MAIN(TestHome)
#include "tst_home.moc"
