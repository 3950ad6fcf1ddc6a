// The Anime tab's list over a real application state showing an Xtream library from a loopback
// provider: the kinds on offer and their chips, the category chips, the choices of kind and
// category, a library that changes under a choice, the filter of the view "anime", and the queue a
// channel opens with.
#include "anime_model.h"
#include "app_state_fixture.h"
#include "item_router.h"
#include "nav_guard.h"
#include "support/factories.h"
#include "support/fake_xtream.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <map>

using namespace kv;
using namespace kv::test;

namespace {

// The libraries of the table by name: their Xtream lists.
struct Lists {
    // Each list starts as an empty JSON array, so a kind that a library does not set reaches the
    // provider as "[]".
    QByteArray liveCategories = "[]", live = "[]", movieCategories = "[]", movies = "[]",
               seriesCategories = "[]", series = "[]";
};

// Series categories: the rows expect Naruto and One Piece (category 1) and Monster (category 2) on
// the tab and never Dark, which sits in "Drama".
const QByteArray kSeriesCategories =
    R"j([{"category_id":"1","category_name":"Anime"},{"category_id":"2","category_name":"Manga Series"},
        {"category_id":"3","category_name":"Drama"}])j";
const QByteArray kSeries = R"j([
    {"num":1,"name":"Naruto","series_id":11,"category_id":"1"},
    {"num":2,"name":"Dark","series_id":12,"category_id":"3"},
    {"num":3,"name":"One Piece","series_id":13,"category_id":"1"},
    {"num":4,"name":"Monster","series_id":14,"category_id":"2"}])j";
const QByteArray kMovieCategories =
    R"j([{"category_id":"10","category_name":"Anime Movies"},{"category_id":"11","category_name":"Drama"}])j";
// Films: Akira and Paprika sit in "Anime Movies" and "Your Name (Anime)" sits in "Drama", yet the
// rows expect all three and never Heat.
const QByteArray kMovies = R"j([
    {"num":1,"name":"Akira (1988)","stream_id":21,"category_id":"10","container_extension":"mkv"},
    {"num":2,"name":"Heat (1995)","stream_id":22,"category_id":"11","container_extension":"mkv"},
    {"num":3,"name":"Your Name (Anime)","stream_id":23,"category_id":"11","container_extension":"mkv"},
    {"num":4,"name":"Paprika (2006)","stream_id":24,"category_id":"10","container_extension":"mkv"}])j";
const QByteArray kLiveCategories =
    R"j([{"category_id":"20","category_name":"Anime TV"},{"category_id":"21","category_name":"News"}])j";
// The rows expect only the two channels of "Anime TV", counted as "Channels  2"; News 24 never
// shows.
const QByteArray kLive = R"j([
    {"num":1,"name":"Anime One","stream_id":31,"category_id":"20"},
    {"num":2,"name":"News 24","stream_id":32,"category_id":"21"},
    {"num":3,"name":"Anime Two","stream_id":33,"category_id":"20"}])j";

// "series" gives only series, "films" gives films and channels, "mixed" gives all three kinds, and
// "none" gives a single film; any other name gives a library whose lists are all empty.
Lists library(const QString &name) {
    Lists l;
    if (name == u"series" || name == u"mixed") {
        l.seriesCategories = kSeriesCategories;
        l.series = kSeries;
    }
    if (name == u"mixed" || name == u"films") {
        l.movieCategories = kMovieCategories;
        l.movies = kMovies;
        l.liveCategories = kLiveCategories;
        l.live = kLive;
    }
    // "none" still holds a film, so the row "no anime" checks a library that has content but
    // nothing for the tab.
    if (name == u"none") {
        l.movieCategories = R"j([{"category_id":"11","category_name":"Drama"}])j";
        l.movies = R"j([{"num":1,"name":"Heat (1995)","stream_id":22,"category_id":"11","container_extension":"mkv"}])j";
    }
    return l;
}

// A loopback Xtream provider that serves the six lists of one library.
struct Provider {
    FakeXtream xt;
    explicit Provider(const Lists &l) {
        xt.setList(XtreamList::LiveCategories, l.liveCategories);
        xt.setList(XtreamList::Live, l.live);
        xt.setList(XtreamList::MovieCategories, l.movieCategories);
        xt.setList(XtreamList::Movies, l.movies);
        xt.setList(XtreamList::SeriesCategories, l.seriesCategories);
        xt.setList(XtreamList::Series, l.series);
    }
};

// Records each route the model takes as one line of text, which `opened` is compared against.
struct Routes : ItemRoutes {
    QStringList log;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) override {
        QStringList names;
        for (const MediaItemPtr &i : queue)
            names << i->name;
        // A series page gives "series page ", a film page gives "film page " and any other page
        // gives "player ". The names of the queue follow after " in " only when the queue is
        // non-empty, e.g. "player Anime Two in Anime One, Anime Two".
        log << (page == ItemPage::seriesPage ? u"series page "_qs
                : page == ItemPage::filmPage ? u"film page "_qs
                                             : u"player "_qs) +
                   item.name + (names.isEmpty() ? QString() : u" in "_qs + names.join(u", "));
    }
    void openChannelPage(const MediaItem &channel) override { log << u"channel page "_qs + channel.name; }
    void play(const PlayRequest &r) override { log << u"play "_qs + r.item.name; }
    void message(const QString &text) override { log << u"message "_qs + text; }
};

// The names of the items the model shows, in the model's order.
QStringList names(const AnimeModel &model) {
    QStringList out;
    for (const MediaItemPtr &i : model.items())
        out << i->name;
    return out;
}

} // namespace

// Runs one data-driven test, tab, with a fresh StateFixture and AnimeModel for each row.
class TestAnime : public QObject {
    Q_OBJECT

    Routes m_routes;

private Q_SLOTS:
    // Before each row the log is emptied and the router is given this test's routes, so that
    // model.open lands in the log.
    void init() {
        NavGuard::reset();
        m_routes.log.clear();
        ItemRouter::instance().setRoutes(&m_routes);
    }
    void cleanup() { ItemRouter::instance().setRoutes(nullptr); }

    // A library, then steps ("kind i", "category i", "filter <words>", "library <name>",
    // "open i"), then what the tab shows.
    void tab_data() {
        // kindChip and categoryChip are indices into the chip lists; categoryChip 0 is "All", and
        // kindChip is -1 when the tab has nothing.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("kindChips");
        QTest::addColumn<int>("kindChip");
        QTest::addColumn<QStringList>("categoryChips");
        QTest::addColumn<int>("categoryChip");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("opened");
        const QStringList seriesChips{u"All"_qs, u"Anime"_qs, u"Manga Series"_qs};
        const QStringList allSeries{u"Naruto"_qs, u"One Piece"_qs, u"Monster"_qs};
        const QStringList films{u"Akira (1988)"_qs, u"Your Name (Anime)"_qs, u"Paprika (2006)"_qs};
        // A kind chip is the kind's name, two spaces, then its count of anime items: 3 series, 3
        // films, 2 channels.
        const QStringList kinds{u"Series  3"_qs, u"Movies  3"_qs, u"Channels  2"_qs};
        // With only one kind on offer there are no kind chips, but kindChip is still 0.
        QTest::newRow("only series: no kind chips")
            << "series" << "" << QStringList{} << 0 << seriesChips << 0 << allSeries << QStringList{};
        QTest::newRow("every kind: chips with counts, series first")
            << "mixed" << "" << kinds << 0 << seriesChips << 0 << allSeries << QStringList{};
        QTest::newRow("a category") << "mixed" << "category 2" << kinds << 0 << seriesChips << 2
                                    << QStringList{u"Monster"_qs} << QStringList{};
        QTest::newRow("All again") << "mixed" << "category 2; category 0" << kinds << 0 << seriesChips << 0
                                   << allSeries << QStringList{};
        // Category 1, then kind 1 and back to kind 0, ends on category 0, so changing the kind
        // resets the category.
        QTest::newRow("another kind clears the category")
            << "mixed" << "category 1; kind 1; kind 0" << kinds << 0 << seriesChips << 0 << allSeries
            << QStringList{};
        QTest::newRow("one category: no category chips")
            << "mixed" << "kind 1" << kinds << 1 << QStringList{} << 0 << films << QStringList{};
        // After "library films" the series are gone, so the chips start at Movies and the choice
        // falls to index 0 with no category chips.
        QTest::newRow("the chosen kind loses its anime")
            << "mixed" << "kind 0; category 2; library films"
            << QStringList{u"Movies  3"_qs, u"Channels  2"_qs} << 0 << QStringList{} << 0 << films << QStringList{};
        // Returning to "mixed" brings back kind 0 with category 2, the choice made before the
        // series left.
        QTest::newRow("the old choices hold again when their kind returns")
            << "mixed" << "kind 0; category 2; library films; library mixed" << kinds << 0 << seriesChips << 2
            << QStringList{u"Monster"_qs} << QStringList{};
        QTest::newRow("a filter leaving nothing")
            << "mixed" << "category 1; filter zzz" << kinds << 0 << seriesChips << 1 << QStringList{}
            << QStringList{};
        // "filter one" leaves only One Piece shown, while the kind chips keep their counts of 3, 3
        // and 2.
        QTest::newRow("the counts are before the filter")
            << "mixed" << "filter one" << kinds << 0 << seriesChips << 0 << QStringList{u"One Piece"_qs}
            << QStringList{};
        // Opening index 1 among the channels plays Anime Two, with the channels shown as its
        // queue.
        QTest::newRow("channels queue the channels shown")
            << "mixed" << "kind 2; open 1" << kinds << 2 << QStringList{} << 0
            << QStringList{u"Anime One"_qs, u"Anime Two"_qs} << QStringList{u"player Anime Two in Anime One, Anime Two"_qs};
        QTest::newRow("a series opens its page")
            << "mixed" << "open 1" << kinds << 0 << seriesChips << 0 << allSeries
            << QStringList{u"series page One Piece"_qs};
        // For "none" the chip index is -1 and nothing() is expected to be true.
        QTest::newRow("no anime") << "none" << "" << QStringList{} << -1 << QStringList{} << 0 << QStringList{}
                                  << QStringList{};
    }
    void tab() {
        QFETCH(QString, start);
        QFETCH(QString, steps);
        QFETCH(QStringList, kindChips);
        QFETCH(int, kindChip);
        QFETCH(QStringList, categoryChips);
        QFETCH(int, categoryChip);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, opened);
        // Providers outlive the steps; `load` makes one provider per library name and reuses it,
        // so "library mixed" after a "mixed" start talks to the same server. Each load adds a
        // source named after the library.
        std::map<QString, std::unique_ptr<Provider>> providers;
        StateFixture f;
        auto load = [&](const QString &name) {
            auto &p = providers[name];
            if (!p) p = std::make_unique<Provider>(library(name));
            waitTask(f.app->addSource(xtreamSource(name, p->xt.serverAddress(), u"alice"_qs, u"secret"_qs)));
        };
        load(start);
        AnimeModel model;
        // The tester checks the model's signals and indices while the steps change it, and reports
        // failures through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setAppState(f.app.get());
        // Each step is a verb followed by its argument: "category 2" gives verb "category" and arg
        // "2"; "filter zzz" gives arg "zzz".
        for (const QString &step : steps.split(u';', Qt::SkipEmptyParts)) {
            const QString verb = step.trimmed().section(u' ', 0, 0);
            const QString arg = step.trimmed().section(u' ', 1);
            if (verb == u"kind")
                model.chooseKind(arg.toInt());
            else if (verb == u"category")
                model.chooseCategory(arg.toInt());
            else if (verb == u"filter")
                f.app->setVodFilter(u"anime"_qs, VodFilter{}.copyWith({.text = arg}));
            else if (verb == u"library")
                load(arg);
            else if (verb == u"open")
                model.open(arg.toInt());
            else
                QFAIL(qPrintable(u"unknown step "_qs + step));
        }
        // This compare is retried until it holds, because the model may update after the steps
        // return. The compares after it then read a settled model.
        QTRY_COMPARE(names(model), shown);
        QCOMPARE(model.nothing(), start == u"none");
        QCOMPARE(model.kindChips(), kindChips);
        QCOMPARE(model.kindChip(), kindChip);
        QCOMPARE(model.categoryChips(), categoryChips);
        QCOMPARE(model.categoryChip(), categoryChip);
        // count() must match the number of names shown.
        QCOMPARE(model.count(), int(shown.size()));
        QCOMPARE(m_routes.log, opened);
    }
};

QTEST_MAIN(TestAnime)
#include "tst_anime.moc"
