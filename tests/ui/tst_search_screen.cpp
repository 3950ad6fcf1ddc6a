// The search tab's model over a real application state showing a loopback Xtream library: when the
// index is searched (the memo), rankings that follow the favourites and the recently played, the
// category chips, the language chips and filter, the no-match text, the recent searches, opening a
// result with its queue, and the lines of tiles changing in place.
#include "app_state_fixture.h"
#include "item_router.h"
#include "nav_guard.h"
#include "search_model.h"
#include "search_rules.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/items.h"
#include "support/recording_routes.h"

#include <QAbstractItemModelTester>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// Wraps JSON object texts, already serialised, in one array with no escaping; {"{a}","{b}"} gives
// "[{a},{b}]" and an empty list gives "[]".
QByteArray jsonList(const QStringList &objects) {
    return '[' + objects.join(u',').toUtf8() + ']';
}

// The id is written as a quoted JSON string, matching the quoted "category_id" values in the item
// lists below; the name is inserted raw, so it must hold nothing that needs escaping.
QString category(int id, const QString &name) {
    return QStringLiteral(R"({"category_id":"%1","category_name":"%2"})").arg(id).arg(name);
}

// An account with channels in English, French and no language, 55 film categories (the first two
// in English and French) and one series.
struct Library {
    // The same user "u" and password "p" are passed to xtreamSource in the constructor, so the
    // added source can log in to this server.
    FakeXtream xtream{u"u"_qs, u"p"_qs};
    // Declared after the server, so it is built after it and destroyed before it: the state is
    // torn down while the server still exists.
    StateFixture f;

    Library() {
        // Live category 1 carries an English prefix and 2 a French one, while 3 has none; the
        // language chips and filter in the tests depend on this split.
        xtream.setList(XtreamList::LiveCategories,
                       jsonList({category(1, u"EN | News"_qs), category(2, u"FR | Infos"_qs),
                                 category(3, u"Sport"_qs)}));
        QStringList live;
        // Channels get ids 100 to 103 in this order. Three names contain "demo", and "alpha"
        // matches only Alpha News, which gives the open test its single-channel case.
        const std::pair<const char *, int> channels[] = {
            {"Demo News HD", 1}, {"Demo Infos", 2}, {"Demo Sport", 3}, {"Alpha News", 1}};
        int id = 100;
        for (const auto &[name, cat] : channels)
            live << QStringLiteral(R"({"stream_id":%1,"name":"%2","category_id":"%3","stream_icon":""})")
                        .arg(id++)
                        .arg(QLatin1String(name))
                        .arg(cat);
        xtream.setList(XtreamList::Live, jsonList(live));

        // Films get 55 categories, more than the 40 chips. Ids 1 and 2 carry language prefixes and
        // ids 3 to 55 are "Genre <id>", so chip index n names "Genre n" for n of 3 or more.
        QStringList cats{category(1, u"EN | Drama"_qs), category(2, u"FR | Cinéma"_qs)};
        for (int i = 3; i <= 55; ++i)
            cats << category(i, QStringLiteral("Genre %1").arg(i));
        xtream.setList(XtreamList::MovieCategories, jsonList(cats));
        QStringList films;
        // Films get ids 200 to 205. Twin Alpha and Twin Bravo share category 4 and rating 5.0, so
        // only the name or the state can rank them. Deep Fifty sits in category 50, past the
        // chips.
        const std::tuple<const char *, int, const char *> movies[] = {
            {"Demo Night", 1, "8.1"}, {"Demo Day", 2, "6.0"}, {"Demo Dawn", 3, "7.2"},
            {"Twin Alpha", 4, "5.0"}, {"Twin Bravo", 4, "5.0"}, {"Deep Fifty", 50, "6.5"}};
        id = 200;
        for (const auto &[name, cat, rating] : movies)
            films << QStringLiteral(
                         R"({"stream_id":%1,"name":"%2","category_id":"%3","rating":"%4","container_extension":"mp4"})")
                         .arg(id++)
                         .arg(QString::fromUtf8(name))
                         .arg(cat)
                         .arg(QLatin1String(rating));
        xtream.setList(XtreamList::Movies, jsonList(films));
        // The only series category has no language prefix, so Demo Saga has no language and any
        // language filter removes it.
        xtream.setList(XtreamList::SeriesCategories, jsonList({category(1, u"Drama Series"_qs)}));
        xtream.setList(XtreamList::Series,
                       jsonList({uR"({"series_id":300,"name":"Demo Saga","category_id":"1","rating":"7.5"})"_qs}));
        // Blocks until addSource's task ends, so the tests and byName can use shown() as soon as
        // the constructor returns.
        waitTask(f.app->addSource(xtreamSource(u"Lib"_qs, xtream.serverAddress(), u"u"_qs, u"p"_qs)));
    }
    AppState &app() { return *f.app; }
    // Looks through the shown channels, then films, then series, and returns the first exact name
    // match. qFatal does not return, so a mistyped name stops the run instead of reaching the end
    // of the function.
    MediaItemPtr byName(const QString &name) {
        for (const ItemList *list : {&app().shown()->live, &app().shown()->movies, &app().shown()->series})
            for (const MediaItemPtr &i : *list)
                if (i->name == name) return i;
        qFatal("no item %s", qPrintable(name));
    }
};

// Runs steps on a model: "q:<text>" types a query, "kind:", "cat:", "rating:", "sort:" choose,
// "lang:<code>" toggles a language, "filters" opens or closes the panel, "fav:<name>" toggles a
// favourite, "play:<name>" starts a title, "submit:<text>", "voice:<text>", "clear" (the recent
// searches), "notify" (the state tells of a change), "view" (a new library view).
void run(Library &lib, SearchModel &m, const QStringList &steps) {
    // Splits each step at its first colon only, so "fav:Demo Day" gives verb "fav" and argument
    // "Demo Day". A step with no colon, such as "clear", is all verb with a null argument. Blanks
    // are kept, so "q:  d " passes "  d " to setQuery.
    for (const QString &step : steps) {
        const qsizetype colon = step.indexOf(u':');
        const QString verb = step.left(colon < 0 ? step.size() : colon);
        const QString arg = colon < 0 ? QString() : step.mid(colon + 1);
        // The "fav" and "play" steps change the state rather than the model, which learns of them
        // only through the state's signals. "notify" emits changed() with no data changed. "view"
        // flips the sortAz setting to produce a new library view.
        if (verb == u"q") m.setQuery(arg);
        else if (verb == u"kind") m.chooseKind(arg.toInt());
        else if (verb == u"cat") m.chooseCategory(arg.toInt());
        else if (verb == u"rating") m.chooseRating(arg.toInt());
        else if (verb == u"sort") m.chooseSort(arg.toInt());
        else if (verb == u"lang") m.toggleLanguage(arg);
        else if (verb == u"filters") m.toggleFilters();
        else if (verb == u"fav") lib.app().toggleFavorite(*lib.byName(arg));
        else if (verb == u"play") lib.app().markWatched(lib.byName(arg));
        else if (verb == u"submit") m.submit(arg);
        else if (verb == u"voice") m.voiceResult(arg);
        else if (verb == u"clear") m.clearRecents();
        else if (verb == u"notify") Q_EMIT lib.app().changed();
        else if (verb == u"view") lib.f.settings->set(u"sortAz"_qs, Json(!lib.f.settings->value(u"sortAz"_qs).get<bool>()));
        else qFatal("unknown step %s", qPrintable(step));
    }
}

} // namespace

class TestSearchScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // NavGuard's state is shared across tests, so it is reset before each test function and each
    // data row.
    void init() { NavGuard::reset(); }

    // The index is searched only when the library view or the memo key changed.
    void memo_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("results");
        // Trimmed to one letter, so no search runs and no results show.
        QTest::newRow("one letter runs nothing") << QStringList{u"q:d"_qs} << 0 << false;
        QTest::newRow("one letter between blanks") << QStringList{u"q:  d "_qs} << 0 << false;
        QTest::newRow("two letters") << QStringList{u"q:de"_qs} << 1 << true;
        // A state notice, submitting the same text and opening the filters leave both the library
        // view and the key alone, so the first answer is reused and the count stays 1.
        QTest::newRow("rebuilds reuse the answer")
            << QStringList{u"q:de"_qs, u"notify"_qs, u"submit:de"_qs, u"filters"_qs, u"notify"_qs} << 1 << true;
        QTest::newRow("typing on") << QStringList{u"q:de"_qs, u"q:dem"_qs, u"q:demo"_qs} << 3 << true;
        QTest::newRow("a trailing blank is another key") << QStringList{u"q:de"_qs, u"q:de "_qs} << 2 << true;
        // "dem" runs once and "de" runs once; "d" runs nothing. Going back to "de" totals only 2,
        // so the answer for "de" survives the one-letter gap.
        QTest::newRow("down to one letter and back")
            << QStringList{u"q:dem"_qs, u"q:de"_qs, u"q:d"_qs, u"q:de"_qs} << 2 << true;
        // A new query, kind, rating, sort and language each change the key, so there are 5 runs.
        QTest::newRow("each choice")
            << QStringList{u"q:demo"_qs, u"kind:2"_qs, u"rating:1"_qs, u"sort:2"_qs, u"lang:en"_qs} << 5 << true;
        QTest::newRow("the same choice again") << QStringList{u"q:demo"_qs, u"kind:2"_qs, u"kind:2"_qs} << 2 << true;
        // The favourite and the played title each re-rank, so 1 + 2 = 3 runs.
        QTest::newRow("a favourite, a title played")
            << QStringList{u"q:demo"_qs, u"fav:Demo Day"_qs, u"play:Demo Night"_qs} << 3 << true;
        QTest::newRow("a new library view") << QStringList{u"q:demo"_qs, u"view"_qs} << 2 << true;
    }
    // Each row builds a fresh library and model, so searchRuns counts only the rows' steps.
    void memo() {
        QFETCH(QStringList, steps);
        QFETCH(int, runs);
        QFETCH(bool, results);
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        run(lib, m, steps);
        QCOMPARE(m.searchRuns(), runs);
        QCOMPARE(m.showResults(), results);
        QCOMPARE(m.hasResults(), results);
    }

    // Other results for another choice show from their start; the same choices re-ranked by the
    // state (a favourite, a title played) stay where the user is.
    void restart_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("restarted");
        // restart() first sets "dem", so "saga" brings a different answer.
        QTest::newRow("another query") << QStringList{u"q:saga"_qs} << true;
        QTest::newRow("one more letter, the same answer") << QStringList{u"q:demo"_qs} << false;
        QTest::newRow("a kind") << QStringList{u"kind:2"_qs} << true;
        // Passing through "d", where there is no answer, makes the same answer count as new, so
        // the spy fires.
        QTest::newRow("to no answer and back") << QStringList{u"q:d"_qs, u"q:dem"_qs} << true;
        QTest::newRow("a favourite") << QStringList{u"fav:Demo Sport"_qs} << false;
        QTest::newRow("a title played") << QStringList{u"play:Demo Night"_qs} << false;
        QTest::newRow("the same query again") << QStringList{u"q:dem"_qs, u"notify"_qs} << false;
    }
    void restart() {
        QFETCH(QStringList, steps);
        QFETCH(bool, restarted);
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        m.setQuery(u"dem"_qs);
        // The spy is attached after the first setQuery, so that first search's restart is not
        // counted.
        QSignalSpy spy(&m, &SearchModel::restarted);
        run(lib, m, steps);
        QCOMPARE(!spy.isEmpty(), restarted);
    }

    // The ranking follows the favourites and the recently played, also when one notice brings a
    // favourite swapped for another.
    void ranking_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("first");
        // With no steps, both Twin films tie on category and rating, so name order puts Alpha
        // first.
        QTest::newRow("equal: by name") << QStringList{} << u"Twin Alpha"_qs;
        QTest::newRow("a favourite first") << QStringList{u"fav:Twin Bravo"_qs} << u"Twin Bravo"_qs;
        QTest::newRow("a title played first") << QStringList{u"play:Twin Bravo"_qs} << u"Twin Bravo"_qs;
        QTest::newRow("the last title played does not outrank a favourite")
            << QStringList{u"fav:Twin Alpha"_qs, u"play:Twin Bravo"_qs} << u"Twin Alpha"_qs;
    }
    void ranking() {
        QFETCH(QStringList, steps);
        QFETCH(QString, first);
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        // "twin" matches exactly the two Twin films, so results().at(0) is decided only by the
        // ranking rules.
        m.setQuery(u"twin"_qs);
        run(lib, m, steps);
        QCOMPARE(m.results().at(0)->name, first);
    }

    // One notice that swaps a favourite for another (as a batch of changes reaches a screen) and a
    // title started after the search: the answer is searched again, never the one of before.
    void noStaleRanking_data() {
        QTest::addColumn<bool>("swapFavourite");
        QTest::newRow("favourite swapped in one notice") << true;
        QTest::newRow("a title started") << false;
    }
    void noStaleRanking() {
        QFETCH(bool, swapFavourite);
        Library lib;
        AppState &app = lib.app();
        // Twin Alpha is made a favourite before the model exists, so the first search already
        // ranks it first.
        app.toggleFavorite(*lib.byName(u"Twin Alpha"_qs));
        SearchModel m;
        m.setApp(&app);
        m.setQuery(u"twin"_qs);
        QCOMPARE(m.results().at(0)->name, u"Twin Alpha"_qs);
        if (swapFavourite) {
            {
                // The blocker suppresses the state's signals during both toggles, so the model
                // sees them only as the single changed() emitted afterwards. The list keeps its
                // size of one, with Bravo in place of Alpha.
                const QSignalBlocker quiet(&app);
                app.toggleFavorite(*lib.byName(u"Twin Alpha"_qs));
                app.toggleFavorite(*lib.byName(u"Twin Bravo"_qs));
            }
            QCOMPARE(app.favorites().size(), 1);
            Q_EMIT app.changed();
        } else {
            // Removing the favourite leaves Alpha first by name; playing Bravo must then lift
            // Bravo, which a result from before the play would not do.
            app.toggleFavorite(*lib.byName(u"Twin Alpha"_qs));
            QCOMPARE(m.results().at(0)->name, u"Twin Alpha"_qs);
            app.markWatched(lib.byName(u"Twin Bravo"_qs));
        }
        QCOMPARE(m.results().at(0)->name, u"Twin Bravo"_qs);
    }

    // The counters move on every change of their list, whatever brings it.
    void revisions_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("favourites");
        QTest::addColumn<bool>("recents");
        QTest::newRow("favourite toggled") << u"toggle"_qs << true << false;
        QTest::newRow("favourites cleared") << u"clearFavorites"_qs << true << false;
        QTest::newRow("favourite moved") << u"move"_qs << true << false;
        QTest::newRow("title played") << u"play"_qs << false << true;
        QTest::newRow("recents cleared") << u"clearRecents"_qs << false << true;
        QTest::newRow("backup imported") << u"import"_qs << true << true;
        QTest::newRow("read again after a sync") << u"reload"_qs << true << true;
        QTest::newRow("another profile") << u"profile"_qs << true << true;
        QTest::newRow("a search remembered") << u"remember"_qs << false << false;
    }
    void revisions() {
        QFETCH(QString, change);
        QFETCH(bool, favourites);
        QFETCH(bool, recents);
        Library lib;
        AppState &app = lib.app();
        // Two favourites and one recent exist before the baseline, so clearing, moving and
        // replacing each have something to change.
        app.toggleFavorite(*lib.byName(u"Demo Day"_qs));
        app.toggleFavorite(*lib.byName(u"Demo Night"_qs));
        app.markWatched(lib.byName(u"Demo Dawn"_qs));
        const quint64 fav = app.favoritesRevision(), rec = app.recentsRevision();
        if (change == u"toggle") {
            app.toggleFavorite(*lib.byName(u"Twin Alpha"_qs));
        } else if (change == u"clearFavorites") {
            app.clearFavorites();
        } else if (change == u"move") {
            app.moveFavorite(lib.byName(u"Demo Night"_qs)->key(), -1, false);
        } else if (change == u"play") {
            app.markWatched(lib.byName(u"Twin Bravo"_qs));
        } else if (change == u"clearRecents") {
            app.clearRecents();
        } else if (change == u"import") {
            // A backup with one favourite key and one recent item replaces both lists, so both
            // counters are expected to move.
            Json backup = Json::object();
            backup["favorites"] = Json::array({toStd(lib.byName(u"Twin Alpha"_qs)->key())});
            backup["recents"] = Json::array({lib.byName(u"Twin Bravo"_qs)->toJson()});
            app.importData(backup);
        } else if (change == u"reload") {
            app.reloadFromPrefs();
        } else if (change == u"profile") {
            // addProfile returns a map whose "id" is then selected; the comparison confirms the
            // state follows the selected profile before the counters are checked.
            const QString id = lib.f.profiles->addProfile(u"Kim"_qs, false).value(u"id"_qs).toString();
            lib.f.profiles->select(id);
            QCOMPARE(app.profileId(), id);
        } else {
            // Remembering a search changes only the search list, so neither counter may move.
            app.rememberSearch(u"demo"_qs);
        }
        // Only whether each counter changed is checked, not by how much.
        QCOMPARE(app.favoritesRevision() != fav, favourites);
        QCOMPARE(app.recentsRevision() != rec, recents);
    }

    // The category chips: "Any category" and at most 40 names; typing or another kind returns to
    // any category; with All there are none and a category never counts as a filter.
    void categories_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("chips");
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("filters");
        QTest::newRow("All: none") << QStringList{u"q:de"_qs} << 0 << 0 << QString() << 0;
        // 41 chips: "Any category" plus the first 40 of the 55 names.
        QTest::newRow("55 film categories: 40 chips")
            << QStringList{u"kind:2"_qs} << 41 << 0 << QString() << 0;
        QTest::newRow("the 40th chosen") << QStringList{u"kind:2"_qs, u"cat:40"_qs} << 41 << 40 << u"Genre 40"_qs << 1;
        // Category 50 is past the last chip, so the chip stays at index 40 while the chosen name
        // is still Genre 50.
        QTest::newRow("past the chips: the chip stays the 40th")
            << QStringList{u"kind:2"_qs, u"cat:50"_qs} << 41 << 40 << u"Genre 50"_qs << 1;
        // Choosing category 3 and then typing a letter resets the category, so both the chip and
        // the filter count return to 0.
        QTest::newRow("one more letter: any category")
            << QStringList{u"kind:2"_qs, u"q:de"_qs, u"cat:3"_qs, u"q:dee"_qs} << 41 << 0 << QString() << 0;
        // The rating survives the change of kind and keeps the filter count at 1. Channels have
        // three categories, so there are 3 + 1 = 4 chips.
        QTest::newRow("another kind: any category")
            << QStringList{u"kind:2"_qs, u"cat:3"_qs, u"rating:1"_qs, u"kind:1"_qs} << 4 << 0 << QString() << 1;
        // Channel chip 2 is live category 2, the French one.
        QTest::newRow("channels: three") << QStringList{u"kind:1"_qs, u"cat:2"_qs} << 4 << 2 << u"FR | Infos"_qs << 1;
    }
    void categories() {
        QFETCH(QStringList, steps);
        QFETCH(int, chips);
        QFETCH(int, chip);
        QFETCH(QString, chosen);
        QFETCH(int, filters);
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        run(lib, m, steps);
        QCOMPARE(m.categoryChips().size(), chips);
        if (chips > 0) QCOMPARE(m.categoryChips().first(), u"Any category"_qs);
        QCOMPARE(m.categoryChip(), chip);
        // chosenCategory gives an empty optional for any category; value_or makes that compare
        // equal to an empty QString.
        QCOMPARE(search::chosenCategory(m.categoryNames(), m.category()).value_or(QString()), chosen);
        QCOMPARE(m.filterCount(), filters);
    }

    // A chosen category narrows the search.
    void categoryNarrows() {
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        // Films only: the three Demo films match. Category 2 (FR | Cinéma) holds only Demo Day.
        run(lib, m, {u"q:demo"_qs, u"kind:2"_qs});
        QCOMPARE(names(m.results()), (QStringList{u"Demo Day"_qs, u"Demo Dawn"_qs, u"Demo Night"_qs}));
        m.chooseCategory(2);
        QCOMPARE(names(m.results()), QStringList{u"Demo Day"_qs});
    }

    // The language chips of the kinds considered, and the filter by language.
    void languages_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QString>("label");
        // Seven matches for "demo": three channels, three films and the series.
        const QStringList all{u"Demo Infos"_qs, u"Demo Sport"_qs, u"Demo News HD"_qs, u"Demo Day"_qs,
                              u"Demo Dawn"_qs, u"Demo Night"_qs, u"Demo Saga"_qs};
        QTest::newRow("closed panel: no chips") << QStringList{u"q:demo"_qs} << QStringList{} << all << u"Filters"_qs;
        // English 3 is Demo News HD, Alpha News and Demo Night, so the counts cover every item of
        // the kinds considered, not only those matching "demo". French 2 is Demo Infos and Demo
        // Day.
        QTest::newRow("All: every kind, counts summed")
            << QStringList{u"q:demo"_qs, u"filters"_qs} << QStringList{u"English  3"_qs, u"French  2"_qs} << all
            << u"Filters"_qs;
        QTest::newRow("films only") << QStringList{u"q:demo"_qs, u"filters"_qs, u"kind:2"_qs}
                                    << QStringList{u"English  1"_qs, u"French  1"_qs}
                                    << QStringList{u"Demo Day"_qs, u"Demo Dawn"_qs, u"Demo Night"_qs} << u"Filters"_qs;
        // Only Demo Infos and Demo Day have French categories; items with no language are dropped,
        // and the chips keep their counts.
        QTest::newRow("French: items without a language go")
            << QStringList{u"q:demo"_qs, u"filters"_qs, u"lang:fr"_qs}
            << QStringList{u"English  3"_qs, u"French  2"_qs} << QStringList{u"Demo Infos"_qs, u"Demo Day"_qs}
            << u"Filters (1)"_qs;
        // Two languages keep the items of either: the French pair plus Demo News HD and Demo
        // Night.
        QTest::newRow("two languages")
            << QStringList{u"q:demo"_qs, u"filters"_qs, u"lang:fr"_qs, u"lang:en"_qs}
            << QStringList{u"English  3"_qs, u"French  2"_qs}
            << QStringList{u"Demo Infos"_qs, u"Demo News HD"_qs, u"Demo Day"_qs, u"Demo Night"_qs} << u"Filters (1)"_qs;
        // Choosing the same language twice turns it off; the panel was never opened, so no chips
        // show.
        QTest::newRow("chosen again: off")
            << QStringList{u"q:demo"_qs, u"lang:fr"_qs, u"lang:fr"_qs} << QStringList{} << all << u"Filters"_qs;
        // Series have no language chips, yet French stays chosen and removes Demo Saga. The label
        // counts 2, the language and the sort, while a kind alone did not count in the category
        // rows.
        QTest::newRow("kept for a kind without them")
            << QStringList{u"q:demo"_qs, u"filters"_qs, u"lang:fr"_qs, u"kind:3"_qs, u"sort:1"_qs} << QStringList{}
            << QStringList{} << u"Filters (2)"_qs;
    }
    void languages() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, results);
        QFETCH(QString, label);
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        // The tester checks the language model's signals and consistency through every step and
        // fails the test through QtTest.
        QAbstractItemModelTester tester(m.languages(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        run(lib, m, steps);
        QStringList shown;
        for (int i = 0; i < m.languages()->count(); ++i)
            shown << m.languages()->data(m.languages()->index(i), SearchLanguages::LabelRole).toString();
        QCOMPARE(shown, chips);
        // Results come by score; the set and the grouping are what the language decides.
        QStringList got = names(m.results());
        std::sort(got.begin(), got.end());
        std::sort(results.begin(), results.end());
        QCOMPARE(got, results);
        QCOMPARE(m.filtersLabel(), label);
    }

    // No results: the text names the trimmed query, and says when filters or a kind narrowed it.
    void noMatch_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QStringList{u"q:zzqq"_qs} << u"Nothing matched \"zzqq\"."_qs;
        QTest::newRow("trimmed") << QStringList{u"q:  zzqq "_qs} << u"Nothing matched \"zzqq\"."_qs;
        // Two characters are enough to show results, even when they are only punctuation.
        QTest::newRow("two punctuation marks") << QStringList{u"q:?!"_qs} << u"Nothing matched \"?!\"."_qs;
        // A chosen kind alone is enough for the "with these filters" text, although filterCount
        // does not count a kind.
        QTest::newRow("a kind alone") << QStringList{u"q:zzqq"_qs, u"kind:2"_qs}
                                      << u"Nothing matched \"zzqq\" with these filters."_qs;
        QTest::newRow("a rating") << QStringList{u"q:demo"_qs, u"kind:3"_qs, u"rating:2"_qs}
                                  << u"Nothing matched \"demo\" with these filters."_qs;
        // Demo Saga's category has no language, so English leaves nothing.
        QTest::newRow("a language") << QStringList{u"q:saga"_qs, u"lang:en"_qs}
                                    << u"Nothing matched \"saga\" with these filters."_qs;
    }
    void noMatch() {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        run(lib, m, steps);
        QVERIFY(m.showResults());
        QVERIFY(!m.hasResults());
        QCOMPARE(m.noMatchText(), text);
    }

    // The recent searches: remembered trimmed, newest first, once regardless of case, at most 8;
    // one letter is never remembered; Clear empties them.
    void recents_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("recents");
        QTest::addColumn<QString>("query");
        // A submit remembers the text but leaves the query empty, as the query column shows.
        QTest::newRow("newest first") << QStringList{u"submit:news"_qs, u"submit:sport"_qs}
                                      << QStringList{u"sport"_qs, u"news"_qs} << QString();
        // NEWS replaces News in the list and moves to the front.
        QTest::newRow("once regardless of case, as last submitted")
            << QStringList{u"submit:News"_qs, u"submit:sport"_qs, u"submit:NEWS"_qs}
            << QStringList{u"NEWS"_qs, u"sport"_qs} << QString();
        QTest::newRow("trimmed, one letter ignored") << QStringList{u"submit:  film  "_qs, u"submit: a "_qs}
                                                     << QStringList{u"film"_qs} << QString();
        // Ten submissions, words 1 to 10, keep words 10 down to 3; the two oldest drop off.
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("submit:word %1").arg(i);
        QStringList eight;
        for (int i = 10; i >= 3; --i)
            eight << QStringLiteral("word %1").arg(i);
        QTest::newRow("at most 8") << ten << eight << QString();
        QTest::newRow("cleared") << QStringList{u"submit:news"_qs, u"submit:sport"_qs, u"clear"_qs} << QStringList{}
                                 << QString();
        QTest::newRow("a voice result") << QStringList{u"voice:demo"_qs} << QStringList{u"demo"_qs} << u"demo"_qs;
        // A one-letter voice result still becomes the query but is not remembered.
        QTest::newRow("a one-letter voice result") << QStringList{u"voice:d"_qs} << QStringList{} << u"d"_qs;
        QTest::newRow("typing remembers nothing") << QStringList{u"q:demo"_qs} << QStringList{} << u"demo"_qs;
    }
    void recents() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, recents);
        QFETCH(QString, query);
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        run(lib, m, steps);
        // The model's list must mirror the state's; showResults is checked against the shared rule
        // for whatever query remains.
        QCOMPARE(lib.app().searches(), recents);
        QCOMPARE(m.recents(), recents);
        QCOMPARE(m.query(), query);
        QCOMPARE(m.showResults(), search::showsResults(query));
    }

    // Opening a result remembers the query; a channel takes the channels of the results as its
    // queue (none when it is the only one), films and series none.
    void open_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("queue");
        // The queue is the three Demo channels in result order, Infos, Sport and News HD, and the
        // one at position 1 is Demo Sport.
        QTest::newRow("a channel") << u"demo"_qs << u"live"_qs << 1 << u"Demo Sport"_qs
                                   << QStringList{u"Demo Infos"_qs, u"Demo Sport"_qs, u"Demo News HD"_qs};
        QTest::newRow("the only channel") << u"alpha"_qs << u"live"_qs << 0 << u"Alpha News"_qs << QStringList{};
        // Among the films the order is Day, Dawn and Night, so position 2 is Demo Night.
        QTest::newRow("a film") << u"demo"_qs << u"movie"_qs << 2 << u"Demo Night"_qs << QStringList{};
        // The trailing blank is kept in the query, and the search is remembered trimmed, as
        // "demo".
        QTest::newRow("a series") << u"demo "_qs << u"series"_qs << 0 << u"Demo Saga"_qs << QStringList{};
    }
    void open() {
        QFETCH(QString, query);
        QFETCH(QString, kind);
        QFETCH(int, position);
        QFETCH(QString, opened);
        QFETCH(QStringList, queue);
        Library lib;
        RecordingRoutes routes;
        // The routes object is local, so it is removed from the router right after open(), before
        // any check can end the test with it still installed.
        ItemRouter::instance().setRoutes(&routes);
        SearchModel m;
        m.setApp(&lib.app());
        m.setQuery(query);
        m.open(kind, position);
        ItemRouter::instance().setRoutes(nullptr);
        QCOMPARE(routes.log, QStringList{u"open "_qs + opened});
        QCOMPARE(names(routes.queue), queue);
        QCOMPARE(lib.app().searches(), QStringList{query.trimmed()});
    }

    // The sections cut into lines of the columns given, headers on their first lines; new results
    // change the lines in place (the same line objects, no reset), marks renew without new rows.
    void lines() {
        Library lib;
        SearchModel m;
        m.setApp(&lib.app());
        SearchLines &lines = *m.lines();
        QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Two columns for channels and for posters: 3 matching channels make lines of 2 and 1.
        lines.setLiveColumns(2);
        lines.setPosterColumns(2);
        auto shape = [&] {
            QStringList out;
            for (int i = 0; i < lines.count(); ++i)
                out << kindName(lines.kindAt(i)) + u':' + QString::number(lines.lineAt(i)->count()) +
                           (lines.headerAt(i).isEmpty() ? QString() : u' ' + lines.headerAt(i));
            return out;
        };
        // Each section's header rides on its first line with its count: 3 channels, 3 films and 1
        // series.
        m.setQuery(u"dem"_qs);
        QCOMPARE(shape(), (QStringList{u"live:2 Channels  ·  3"_qs, u"live:1"_qs, u"movie:2 Movies  ·  3"_qs,
                                       u"movie:1"_qs, u"series:1 Series  ·  1"_qs}));
        // The first line is kept, together with spies on the outer reset, on its own reset and on
        // its row inserts, to prove the updates happen in place.
        SearchLine *first = lines.lineAt(0);
        QSignalSpy reset(&lines, &QAbstractItemModel::modelReset);
        QSignalSpy lineReset(first, &QAbstractItemModel::modelReset);
        QSignalSpy lineRows(first, &QAbstractItemModel::rowsInserted);
        // After "demo" with films only, the same first line object now holds films; the tile at
        // index 1 reports position 1.
        m.setQuery(u"demo"_qs);
        m.chooseKind(2);
        QCOMPARE(shape(), (QStringList{u"movie:2 Movies  ·  3"_qs, u"movie:1"_qs}));
        QCOMPARE(lines.lineAt(0), first);
        QCOMPARE(first->data(first->index(1), SearchLine::PositionRole).toInt(), 1);
        // With three columns the three films fit one line; the wider line gains one row, and the
        // second line goes without a reset.
        lines.setPosterColumns(3);
        QCOMPARE(shape(), QStringList{u"movie:3 Movies  ·  3"_qs});
        QCOMPARE(lines.lineAt(0), first);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(lineReset.size(), 0);
        QCOMPARE(lineRows.size(), 1); // the third tile of the wider line

        // A favourite marked: it ranks first, in the same rows, with its mark.
        const MediaItemPtr item = first->items().at(first->count() - 1);
        lib.app().toggleFavorite(*item);
        QCOMPARE(first->items().at(0), item);
        QVERIFY(first->data(first->index(0), SearchLine::FavoriteRole).toBool());
        QVERIFY(!first->data(first->index(1), SearchLine::FavoriteRole).toBool());
        QCOMPARE(lineRows.size(), 1);
        QCOMPARE(lineReset.size(), 0);
    }
};

QTEST_MAIN(TestSearchScreen)
#include "tst_search_screen.moc"
