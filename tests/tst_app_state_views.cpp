// The shown library of the application state and what is built on it: the memo rules (the very
// same objects until an input changes), the settings and profile inputs, merged duplicates in the
// favourite test, the favourite and collection lists of the view with their moves, and the film,
// series and channel filters.
#include "app_state_fixture.h"
#include "support/items.h"
#include "support/loopback_server.h"

#include <QTest>
#include <memory>

using namespace kv;
using namespace kv::test;

namespace {

// Eight entries whose position in the list gives the key number the tests use, so "live:4" is
// Alpha News, "movie:5" is Zulu (2020) and "movie:6" is Bravo (1999). The two CNN entries are the
// duplicates that get merged. "Hot" is the only entry in an adult group. "Nick Jr" is the only
// Kids channel, and "Naruto [Anime]" is the only anime entry.
const QByteArray kLibrary =
    "#EXTM3U\n"
    "#EXTINF:-1 group-title=\"News\",CNN HD\nhttp://l.test/0.ts\n"
    "#EXTINF:-1 group-title=\"News\",CNN\nhttp://l.test/1.ts\n"
    "#EXTINF:-1 group-title=\"XXX Adult\",Hot\nhttp://l.test/2.ts\n"
    "#EXTINF:-1 group-title=\"Kids\",Nick Jr\nhttp://l.test/3.ts\n"
    "#EXTINF:-1 group-title=\"News\",Alpha News\nhttp://l.test/4.ts\n"
    "#EXTINF:-1 group-title=\"Films\",Zulu (2020)\nhttp://v.test/movie/u/p/5.mp4\n"
    "#EXTINF:-1 group-title=\"Films\",Bravo (1999)\nhttp://v.test/movie/u/p/6.mp4\n"
    "#EXTINF:-1 group-title=\"Anime\",Naruto [Anime]\nhttp://v.test/movie/u/p/7.mp4\n";

// Keeps the order of the list, so comparing two key lists checks the order as well as the members.
QStringList keys(const ItemList &items) {
    QStringList out;
    for (const MediaItemPtr &i : items)
        out.append(i->key());
    return out;
}

// A few hundred channels and films with names, categories, picture qualities and years that the
// filters tell apart.
QByteArray largerLibrary() {
    // Indices into these arrays cycle through i, so names, groups and qualities repeat in fixed
    // patterns. For example, i = 13 gives "Delta Bravo 6" with " HD" in group "Alpha Plus".
    const char *words[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Sport", "News", "Kids", "Ciné", "Zulu"};
    const char *groups[] = {"News", "Sport HD", "Kids", "Séries", "Alpha Plus"};
    const char *qualities[] = {"", " HD", " FHD", " 4K"};
    QByteArray m3u = "#EXTM3U\n";
    // Every third index is a film, which gives 100 films and 200 channels. That is enough for the
    // size check in the typing test.
    for (int i = 0; i < 300; ++i) {
        // The first word follows the units digit and the second word follows the tens digit, then
        // i % 7 is appended. For example, i = 0 gives "Alpha Alpha 0".
        const QByteArray name = QByteArray(words[i % 10]) + ' ' + words[(i / 10) % 10] + ' ' + QByteArray::number(i % 7);
        const bool film = i % 3 == 0;
        // Films end with a year from 1990 to 2024 in brackets, while channels end with one of the
        // four quality suffixes. The first suffix is empty, so some channels carry no quality
        // mark.
        const QByteArray tail = film ? QByteArray(" (" + QByteArray::number(1990 + i % 35) + ")")
                                     : QByteArray(qualities[i % 4]);
        const QByteArray url = film ? QByteArray("http://v.test/movie/u/p/" + QByteArray::number(i) + ".mp4")
                                    : QByteArray("http://l.test/" + QByteArray::number(i) + ".ts");
        // Consecutive groups of three entries share a group, so a film and the two channels after
        // it always share a category.
        m3u += "#EXTINF:-1 group-title=\"" + QByteArray(groups[(i / 3) % 5]) + "\"," + name + tail + "\n" + url +
               "\n";
    }
    return m3u;
}

// One m3u source served over the loopback server, plus the state fixture. The server is declared
// first, so it is constructed before the fixture and outlives it on destruction.
struct Library {
    LoopbackServer web;
    StateFixture f;
    explicit Library(const QByteArray &m3u = kLibrary) {
        web.route(QStringLiteral("/lib.m3u"), Reply::text(m3u));
        Source s;
        s.name = QStringLiteral("Lib");
        s.type = SourceType::m3u;
        s.url = web.url(QStringLiteral("/lib.m3u")).toString();
        // Blocks until the source is added and loaded, so every test starts with a filled catalog.
        waitTask(f.app->addSource(s));
    }
    AppState &app() { return *f.app; }
    // Searches the full catalog rather than the shown view, so hidden or merged-away items can
    // still be fetched. A missing key aborts the whole test run through qFatal.
    MediaItemPtr item(const QString &key) {
        for (const MediaItemPtr &i : f.app->catalog()->all())
            if (i->key() == key) return i;
        qFatal("no item %s", qPrintable(key));
    }
};

} // namespace

class TstAppStateViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theViewIsRememberedUntilAnInputChanges() {
        Library lib;
        AppState &app = lib.app();
        lib.f.settings->set(QStringLiteral("hideAdult"), Json(true));
        const CatalogPtr first = app.shown();
        // With adult items hidden, the shown view is a separate catalog object and not the loaded
        // one.
        QVERIFY(first != app.catalog());
        QVERIFY(!names(first->live).contains(QStringLiteral("Hot")));
        // A second call with unchanged inputs returns the very same pointer, not an equal copy.
        QVERIFY(app.shown() == first);
        QVERIFY(app._byKey(QStringLiteral("live:4")) == app._byKey(QStringLiteral("live:4")));

        // Hiding dead channels while none are known changes nothing.
        lib.f.settings->set(QStringLiteral("hideDead"), Json(true));
        // The view object is kept because the new setting leaves the result unchanged.
        QVERIFY(app.shown() == first);

        // A rename is an input of the view, so the next call builds a new one, and the lookup by
        // key reflects the new name.
        app.renameChannel(*lib.item(QStringLiteral("live:4")), QStringLiteral("My News"));
        const CatalogPtr renamed = app.shown();
        QVERIFY(renamed != first);
        QCOMPARE(app._byKey(QStringLiteral("live:4"))->name, QStringLiteral("My News"));
        QVERIFY(app.shown() == renamed);

        lib.f.settings->set(QStringLiteral("sortAz"), Json(true));
        const CatalogPtr sorted = app.shown();
        QVERIFY(sorted != renamed);
        // Sorting A–Z puts Bravo (1999) ahead of Zulu (2020), which come in the other order in the
        // source.
        QCOMPARE(names(sorted->movies).first(), QStringLiteral("Bravo (1999)"));
        QCOMPARE(app.liveCategoryName(*lib.item(QStringLiteral("live:4"))), QStringLiteral("News"));
        QCOMPARE(app.vodCategoryName(*lib.item(QStringLiteral("movie:5"))), QStringLiteral("Films"));
        // A live item has no VOD category, so the lookup answers with an empty string.
        QCOMPARE(app.vodCategoryName(*lib.item(QStringLiteral("live:4"))), QString());
        QVERIFY(!app.searchIndex().search(QStringLiteral("bravo")).isEmpty());

        // Reloading the current source produces a new catalog, which invalidates the view even
        // though no setting changed.
        waitTask(app.activate(*app.current())); // a new library object
        QVERIFY(app.shown() != sorted);
    }

    // Only the four settings the view depends on make the state notify.
    void viewSettingsNotify() {
        Library lib;
        // The fixture counts change notifications, so comparing counts before and after shows
        // whether a setting reached the view.
        const int before = lib.f.notifications;
        lib.f.settings->set(QStringLiteral("speed"), Json(1.5));
        QCOMPARE(lib.f.notifications, before);
        lib.f.settings->set(QStringLiteral("mergeDuplicates"), Json(false));
        QCOMPARE(lib.f.notifications, before + 1);
    }

    void kidsProfileSeesKidsCategoriesOnly() {
        Library lib;
        // The second argument is what makes this a kids profile. Once selected, only the Kids
        // group survives, which hides both the News and the adult channels.
        const Profile kid = lib.f.profiles->add(QStringLiteral("Kid"), true);
        lib.f.profiles->select(kid.id);
        QCOMPARE(names(lib.app().shown()->live), QStringList{"Nick Jr"});
    }

    void mergedDuplicateCountsAsFavourite() {
        Library lib;
        AppState &app = lib.app();
        lib.f.settings->set(QStringLiteral("mergeDuplicates"), Json(true));
        MediaItemPtr kept;
        // Keeps the last shown channel that has alternates. With this library, that can only be
        // the merged CNN pair.
        for (const MediaItemPtr &c : app.shown()->live)
            if (!app.alternatesFor(*c).isEmpty()) kept = c;
        QVERIFY(kept);
        const MediaItemPtr absorbed = app.alternatesFor(*kept).at(0);
        QVERIFY(!app.isFavorite(*kept));
        // Marks the absorbed copy, not the one in the view. The kept channel must still report
        // itself as a favourite.
        app.toggleFavorite(*absorbed);
        QVERIFY(app.isFavorite(*kept));
    }

    void favouritesAndCollectionsOfTheView() {
        Library lib;
        AppState &app = lib.app();
        app.toggleFavorite(*lib.item(QStringLiteral("live:4")));
        // A copy with an id that has no catalog item. Its favourite key ("live:404") is stored but
        // is skipped by favoriteItems.
        MediaItem gone = *lib.item(QStringLiteral("live:4"));
        gone.id = QStringLiteral("404");
        app.toggleFavorite(gone);
        app.toggleFavorite(*lib.item(QStringLiteral("movie:5")));
        QCOMPARE(keys(app.favoriteItems()), (QStringList{"live:4", "movie:5"}));
        // The stored order is live:4, live:404, movie:5. A move of one step passes over the key
        // without an item and lands after movie:5.
        app.moveFavorite(QStringLiteral("live:4"), 1, false); // jumps over the key without item
        QCOMPARE(app.favorites().list(), (QStringList{"live:404", "movie:5", "live:4"}));
        QCOMPARE(lib.f.store->getStringList(QStringLiteral("favorites")), app.favorites().list());
        const int before = lib.f.notifications;
        // live:4 is already last, so this move changes nothing and sends no notification.
        app.moveFavorite(QStringLiteral("live:4"), 1, false);
        QCOMPARE(lib.f.notifications, before);
        // Called with 0 and true, the key ends up first in the list.
        app.moveFavorite(QStringLiteral("live:4"), 0, true);
        QCOMPARE(app.favorites().list().first(), QStringLiteral("live:4"));

        QVERIFY(app.createCollection(QStringLiteral("Mine")));
        app.toggleInCollection(QStringLiteral("Mine"), *lib.item(QStringLiteral("movie:6")));
        // The key without an item is stored in the collection but left out of collectionItems, as
        // the next comparison shows.
        app.toggleInCollection(QStringLiteral("Mine"), gone);
        app.toggleInCollection(QStringLiteral("Mine"), *lib.item(QStringLiteral("movie:5")));
        QCOMPARE(keys(app.collectionItems(QStringLiteral("Mine"))), (QStringList{"movie:6", "movie:5"}));
        QVERIFY(app.collectionItems(QStringLiteral("None")).isEmpty());
        // From the stored order movie:6, live:404, movie:5, one step back puts movie:5 before
        // movie:6. The key without an item ends up last.
        app.moveInCollection(QStringLiteral("Mine"), QStringLiteral("movie:5"), -1, false);
        QCOMPARE(*app.collections().find(QStringLiteral("Mine")),
                 (QStringList{"movie:5", "movie:6", "live:404"}));
    }

    void filmFilters() {
        Library lib;
        AppState &app = lib.app();
        const ItemList films = app.shown()->movies;
        // With no filter set, the input list itself is returned rather than a filtered copy.
        QVERIFY(app.filterVod(QStringLiteral("movie"), films).sameAs(films)); // no filter: the list itself

        VodFilter byName;
        byName.text = QStringLiteral("zulu");
        int before = lib.f.notifications;
        app.setVodFilter(QStringLiteral("movie"), byName);
        QCOMPARE(lib.f.notifications, before + 1);
        // Setting an equal filter again sends no second notification.
        app.setVodFilter(QStringLiteral("movie"), byName);
        QCOMPARE(lib.f.notifications, before + 1);
        const ItemList once = app.filterVod(QStringLiteral("movie"), films);
        QCOMPARE(names(once), QStringList{"Zulu (2020)"});
        // Same list and same filter, so the remembered result comes back unchanged.
        QVERIFY(app.filterVod(QStringLiteral("movie"), films).sameAs(once));
        // Filters are kept per kind, so the film filter leaves the series filter at its default.
        QVERIFY(app.vodFilter(QStringLiteral("series")) == VodFilter());

        // A personal filter follows the personal data at once.
        VodFilter mine;
        mine.favoritesOnly = true;
        app.setVodFilter(QStringLiteral("movie"), mine);
        // There are no favourites yet, so a favourites-only filter empties the list.
        QVERIFY(app.filterVod(QStringLiteral("movie"), films).isEmpty());
        app.toggleFavorite(*lib.item(QStringLiteral("movie:6")));
        // The favourite toggle changes the result without setting the filter again.
        QCOMPARE(names(app.filterVod(QStringLiteral("movie"), films)), QStringList{"Bravo (1999)"});

        app.setVodFilter(QStringLiteral("movie"), VodFilter());
        QVERIFY(app.vodFilter(QStringLiteral("movie")) == VodFilter());
        // Clearing the filter brings back the plain input list.
        QVERIFY(app.filterVod(QStringLiteral("movie"), films).sameAs(films));
    }

    void channelFilter() {
        Library lib;
        AppState &app = lib.app();
        ChannelFilter f;
        f.text = QStringLiteral("cnn");
        int before = lib.f.notifications;
        // Calling twice with the same filter must notify only once.
        app.setChannelFilter(f);
        app.setChannelFilter(f);
        QCOMPARE(lib.f.notifications, before + 1);
        const ItemList cnn = app.filterChannels(app.shown()->live); // the two copies are merged into one
        QCOMPARE(cnn.size(), 1);
        QVERIFY(cnn.at(0)->name.startsWith(u"CNN"));
        // The same list and filter again: the same result, not filtered anew.
        QVERIFY(app.filterChannels(app.shown()->live).sameAs(cnn));
        f.text.clear();
        f.favoritesOnly = true;
        app.setChannelFilter(f);
        const QStringList unmarked = names(app.filterChannels(app.shown()->live));
        // No channel is a favourite yet, so Nick Jr cannot pass the favourites-only filter.
        QVERIFY(!unmarked.contains(QStringLiteral("Nick Jr")));
        app.toggleFavorite(*lib.item(QStringLiteral("live:3")));
        QCOMPARE(names(app.filterChannels(app.shown()->live)), QStringList{"Nick Jr"});
        app.setChannelFilter(ChannelFilter());
        // An empty filter returns the shown live list itself.
        QVERIFY(app.filterChannels(app.shown()->live).sameAs(app.shown()->live));
    }

    // Typing on, word by word and back again: each result is the one a fresh filter gives (the last
    // result narrowed while the text only narrows, the name index made on first use or with the
    // view on a worker).
    void typingGivesWhatAFreshFilterGives_data() {
        QTest::addColumn<bool>("away");
        QTest::newRow("index made on first use") << false;
        QTest::newRow("index made with the view") << true;
    }
    void typingGivesWhatAFreshFilterGives() {
        QFETCH(bool, away);
        // The threshold is static, so it is changed only while the library loads and restored
        // right after. Zero makes the view build on a worker at load time, while the large value
        // leaves it to first use.
        const qsizetype was = AppState::viewAwayItems;
        AppState::viewAwayItems = away ? 0 : 1000000;
        Library lib(largerLibrary());
        AppState::viewAwayItems = was;
        AppState &app = lib.app();
        // The fixture confirms which path was taken.
        QCOMPARE(app.viewsBuiltAway(), away ? 1 : 0);
        const ItemList films = app.shown()->movies, live = app.shown()->live;
        QVERIFY(films.size() > 50 && live.size() > 100);
        const CategoryNameOf vodNames = [&](const MediaItem &i) { return app.vodCategoryName(i); };
        const CategoryNameOf liveNames = [&](const MediaItem &i) { return app.liveCategoryName(i); };
        // The item test handed twice to the reference filter answers false for every item.
        const ItemTest no = [](const MediaItem &) { return false; };
        // The texts grow, shrink and restart. They include a trailing space, an accented and an
        // unaccented "cine", and "zz", which matches nothing. This exercises both the narrowing
        // path and a full refilter.
        const QStringList texts = {"a",  "al",      "alp", "alpha", "alpha 2", "alpha 2 ", "alpha 2 s",
                                   "alpha", "al",   "",    "s",     "sp",      "sport hd", "ciné",
                                   "cine s", "zz",  "z",   "e 1",   "e 1 kids", "kids"};
        for (VodSort sort : {VodSort::provider, VodSort::name, VodSort::rating}) {
            for (const QString &text : texts) {
                const VodFilter filter{.text = text, .sort = sort};
                app.setVodFilter(QStringLiteral("movie"), filter);
                // Each remembered or narrowed result must match, in order, a fresh run of
                // applyVodFilter on the same list.
                QCOMPARE(keys(app.filterVod(QStringLiteral("movie"), films)),
                         keys(applyVodFilter(films, filter, vodNames, no, no)));
            }
        }
        for (QualityFilter quality : {QualityFilter::any, QualityFilter::hd}) {
            for (ChannelSort sort : {ChannelSort::provider, ChannelSort::name, ChannelSort::quality}) {
                for (const QString &text : texts) {
                    const ChannelFilter filter{.text = text, .quality = quality, .sort = sort};
                    app.setChannelFilter(filter);
                    // The same check for channels, across both quality settings and all three
                    // sorts.
                    QCOMPARE(keys(app.filterChannels(live)),
                             keys(applyChannelFilter(live, filter, liveNames, no, no)));
                }
            }
        }
        // Some text matched and some did not.
        app.setVodFilter(QStringLiteral("movie"), VodFilter{.text = QStringLiteral("alpha")});
        // Shows the text filter really tells items apart, so the equal results above are not all
        // empty or all full.
        const qsizetype alpha = app.filterVod(QStringLiteral("movie"), films).size();
        QVERIFY(alpha > 0 && alpha < films.size());
    }

    void animePage_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("withAnime");
        QTest::addColumn<bool>("visible");
        QTest::newRow("auto without anime") << "auto" << false << false;
        QTest::newRow("auto with anime") << "auto" << true << true;
        QTest::newRow("on without anime") << "on" << false << true;
        QTest::newRow("off with anime") << "off" << true << false;
    }
    void animePage() {
        QFETCH(QString, mode);
        QFETCH(bool, withAnime);
        QFETCH(bool, visible);
        Library lib;
        AppState &app = lib.app();
        lib.f.settings->set(QStringLiteral("animePage"), Json(toStd(mode)));
        // The demo source replaces the library, and the test expects it to hold no anime.
        if (!withAnime) waitTask(app.activate(AppState::demoSource()));
        QCOMPARE(app.animeCount() > 0, withAnime);
        // "auto" follows whether any anime exists, while "on" and "off" override the count.
        QCOMPARE(app.animeVisible(), visible);
        // The second member of the pair holds the anime items of the given kind.
        if (withAnime) QCOMPARE(names(app.animeFor(MediaKind::movie).second), QStringList{"Naruto [Anime]"});
    }

    // A large library gets its view on a worker before it is shown; the view is the one built on
    // first use, and it is dropped as soon as an input changes.
    void viewBuiltAwayIsTheViewOfFirstUse_data() {
        QTest::addColumn<bool>("sortAz");
        QTest::addColumn<bool>("hideAdult");
        QTest::addColumn<bool>("merge");
        QTest::newRow("defaults") << false << false << true;
        QTest::newRow("sorted, adult hidden") << true << true << true;
        QTest::newRow("no merge") << true << false << false;
    }
    void viewBuiltAwayIsTheViewOfFirstUse() {
        QFETCH(bool, sortAz);
        QFETCH(bool, hideAdult);
        QFETCH(bool, merge);
        const qsizetype was = AppState::viewAwayItems;
        // Builds a library with the given threshold in force during the load only.
        auto load = [&](qsizetype threshold) {
            AppState::viewAwayItems = threshold;
            auto lib = std::make_unique<Library>();
            AppState::viewAwayItems = was;
            return lib;
        };
        // The settings are set before the load, so that the worker sees them.
        auto set = [&](Library &lib) {
            lib.f.settings->set(QStringLiteral("sortAz"), Json(sortAz));
            lib.f.settings->set(QStringLiteral("hideAdult"), Json(hideAdult));
            lib.f.settings->set(QStringLiteral("mergeDuplicates"), Json(merge));
            // Reloading makes the settings part of the next view build.
            waitTask(lib.app().activate(*lib.app().current()));
        };
        // One library builds its views on a worker and the other on first use.
        std::unique_ptr<Library> away = load(0), here = load(1000000);
        // The threshold is set again around each reload, so the away library also rebuilds its
        // reloaded view on a worker.
        AppState::viewAwayItems = 0;
        set(*away);
        AppState::viewAwayItems = 1000000;
        set(*here);
        AppState::viewAwayItems = was;
        // Two views built away: the one from the first load and the one from the reload.
        QCOMPARE(away->app().viewsBuiltAway(), 2);
        QCOMPARE(here->app().viewsBuiltAway(), 0);
        const CatalogPtr a = away->app().shown(), h = here->app().shown();
        QCOMPARE(keys(a->live), keys(h->live));
        QCOMPARE(keys(a->movies), keys(h->movies));
        QCOMPARE(names(a->live), names(h->live));
        // The merged duplicates of live:0, the first CNN entry, must be the same on both paths.
        QCOMPARE(keys(away->app().alternatesFor(*away->app()._byKey(QStringLiteral("live:0")))),
                 keys(here->app().alternatesFor(*here->app()._byKey(QStringLiteral("live:0")))));
        QCOMPARE(away->app()._byKey(QStringLiteral("movie:6"))->name, QStringLiteral("Bravo (1999)"));
        // A view built on a worker is remembered like one built on first use.
        QVERIFY(away->app().shown() == a);

        away->f.settings->set(QStringLiteral("sortAz"), Json(!sortAz));
        // Changing one view setting drops the worker-built view.
        QVERIFY(away->app().shown() != a);
    }

    // A replaced library and what was built on it are freed once nothing holds them.
    void replacedLibraryIsFreed() {
        Library lib;
        AppState &app = lib.app();
        const auto was = AppState::oldLibraryDelay;
        // With no delay, the replaced library is released as soon as nothing holds it.
        AppState::oldLibraryDelay = std::chrono::milliseconds(0);
        // Weak pointers observe the old catalog and view without keeping them alive.
        std::weak_ptr<const Catalog> oldCatalog = app.catalog(), oldView = app.shown();
        // The lookup by key is built on the old library here, so its release is covered by the
        // check below.
        QVERIFY(app._byKey(QStringLiteral("live:4")));
        waitTask(app.activate(*app.current()));
        AppState::oldLibraryDelay = was;
        QVERIFY(app.catalog() != oldCatalog.lock());
        // QTRY_VERIFY keeps running the event loop until both are gone or the timeout hits.
        QTRY_VERIFY(oldCatalog.expired() && oldView.expired());
        // The new library holds the original name from the source.
        QCOMPARE(app._byKey(QStringLiteral("live:4"))->name, QStringLiteral("Alpha News"));
    }

    void recommendationIsRemembered() {
        Library lib;
        AppState &app = lib.app();
        // One watched film gives the recommendation something to start from.
        app.markWatched(lib.item(QStringLiteral("movie:5")));
        const auto first = app.recommendation();
        const auto again = app.recommendation();
        QVERIFY(first.has_value());
        // Asking twice without a change returns the same items object.
        QVERIFY(first->items.sameAs(again->items));
        app.toggleFavorite(*lib.item(QStringLiteral("movie:6")));
        const auto changed = app.recommendation();
        // After a favourite change, there may be no recommendation at all. If there is one, its
        // list must be new.
        QVERIFY(!changed || !changed->items.sameAs(first->items));
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TstAppStateViews)
#include "tst_app_state_views.moc"
