// The spotlight wall's model over a real application state loaded from a loopback Xtream account:
// the sections of the home and of the browse tabs, the chosen section held within them, the grid,
// the previewed item, what opening passes as the queue, the sizes of the tiles, the details texts
// and the resume bar.
#include "app_state_fixture.h"
#include "item_router.h"
#include "nav_guard.h"
#include "spotlight_model.h"
#include "spotlight_rules.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/items.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Three channels in two categories and one outside any, an empty channel category; three films
// in two of three categories (one film rated "0"); two series with plots.
const QByteArray kLiveCategories = R"j([{"category_id":"20","category_name":"News"},
    {"category_id":"21","category_name":"Sports"},{"category_id":"22","category_name":"Quiet"}])j";
// The live tab therefore reads All:4, News:2, Sports:1, Quiet:0. Lost One appears only under All.
const QByteArray kLive = R"j([
    {"num":1,"name":"News One","stream_id":31,"category_id":"20"},
    {"num":2,"name":"Sport One","stream_id":32,"category_id":"21"},
    {"num":3,"name":"News Two","stream_id":33,"category_id":"20"},
    {"num":4,"name":"Lost One","stream_id":34,"category_id":"99"}])j";
// Silent has no films, so it shows as Silent:0.
const QByteArray kMovieCategories = R"j([{"category_id":"10","category_name":"Drama"},
    {"category_id":"11","category_name":"Comedy"},{"category_id":"12","category_name":"Silent"}])j";
// Heat gets a rating pill. Airplane's "0" rating shows no pill, and Ronin has no rating at all.
const QByteArray kMovies = R"j([
    {"num":1,"name":"Heat","stream_id":21,"category_id":"10","rating":"7.9","container_extension":"mkv"},
    {"num":2,"name":"Airplane","stream_id":22,"category_id":"11","rating":"0","container_extension":"mkv"},
    {"num":3,"name":"Ronin","stream_id":23,"category_id":"10","container_extension":"mkv"}])j";
const QByteArray kSeriesCategories = R"j([{"category_id":"1","category_name":"Crime"}])j";
// Dark carries the plot that the details test expects. Fargo has a rating but no plot.
const QByteArray kSeries = R"j([
    {"num":1,"name":"Dark","series_id":11,"category_id":"1","plot":"Four families look for a lost boy."},
    {"num":2,"name":"Fargo","series_id":12,"category_id":"1","rating":"8.9"}])j";

// A fake Xtream server with all six lists set. An empty account serves "[]" for each list and
// returns before the full lists are set.
struct Account {
    FakeXtream xt;
    explicit Account(bool empty) {
        if (empty) {
            xt.setList(XtreamList::Live, QByteArray("[]"));
            xt.setList(XtreamList::LiveCategories, QByteArray("[]"));
            xt.setList(XtreamList::Movies, QByteArray("[]"));
            xt.setList(XtreamList::MovieCategories, QByteArray("[]"));
            xt.setList(XtreamList::Series, QByteArray("[]"));
            xt.setList(XtreamList::SeriesCategories, QByteArray("[]"));
            return;
        }
        xt.setList(XtreamList::LiveCategories, kLiveCategories);
        xt.setList(XtreamList::Live, kLive);
        xt.setList(XtreamList::MovieCategories, kMovieCategories);
        xt.setList(XtreamList::Movies, kMovies);
        xt.setList(XtreamList::SeriesCategories, kSeriesCategories);
        xt.setList(XtreamList::Series, kSeries);
    }
};

// Turns every routed call into a readable line such as "player Sport One in News One, Sport One".
// Any page other than the series or film page is written as "player".
struct Routes : ItemRoutes {
    QStringList log;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) override {
        const QString where = page == ItemPage::seriesPage ? u"series page "_qs
                              : page == ItemPage::filmPage ? u"film page "_qs
                                                           : u"player "_qs;
        // An empty queue adds no " in …" part, so "player Sport One" means the item opened without
        // a queue.
        log << where + item.name + (queue.isEmpty() ? QString() : u" in "_qs + names(queue).join(u", "));
    }
    void openChannelPage(const MediaItem &channel) override { log << u"channel page "_qs + channel.name; }
    // A direct play is written as "play", unlike openPage with the player page, so the two ways of
    // starting playback stay apart in the log.
    void play(const PlayRequest &r) override { log << u"play "_qs + r.item.name; }
    void message(const QString &text) override { log << u"message "_qs + text; }
};

// A state with the account's library, and the model over it.
struct Wall {
    // Members are built in declaration order, so the fake server exists before the fixture and the
    // model that read it.
    Account account;
    StateFixture f;
    SpotlightModel model;
    // The source is added and waited for before the model is attached. A view width of 1280 starts
    // every wall in the wide arrangement.
    explicit Wall(const QString &source, bool empty = false) : account(empty) {
        waitTask(
            f.app->addSource(xtreamSource(u"Acc"_qs, account.xt.serverAddress(), u"alice"_qs, u"secret"_qs)));
        model.setAppState(f.app.get());
        model.setSource(source);
        model.setViewWidth(1280);
    }
    AppState &app() { return *f.app; }
    // Looks through the shown live, movie and series lists in that order and returns null when no
    // title matches. Steps must therefore name titles from the account.
    MediaItemPtr byName(const QString &name) {
        for (const ItemList &list : {app().shown()->live, app().shown()->movies, app().shown()->series})
            for (const MediaItemPtr &i : list)
                if (i->name == name) return i;
        return nullptr;
    }
    // Each section as "title:count", for example "Live:4", in the model's order.
    QStringList sections() const {
        QStringList out;
        for (int i = 0; i < model.titles().size(); ++i)
            out << model.titles().at(i) + u':' + QString::number(model.sections().at(i).items.size());
        return out;
    }
    QStringList grid() const { return names(model.grid()->items()); }

    // Runs "watch <name>", "favourite <name>", "collect <list> [<name>]", "choose <i>", "select <row>",
    // "open <row>", "filter <text>", "forget recents", "forget favourites", "play", "list".
    void run(const QString &steps) {
        // Steps are separated by ';', and empty ones are skipped. The verb is the first word and
        // the argument is the rest, so "collect Weekend Fargo" makes the list "Weekend" and adds
        // Fargo to it.
        for (const QString &step : steps.split(u';', Qt::SkipEmptyParts)) {
            const QString verb = step.trimmed().section(u' ', 0, 0);
            const QString arg = step.trimmed().section(u' ', 1);
            // Every step starts with a reset guard, so an "open" is never affected by the step
            // before it.
            NavGuard::reset();
            if (verb == u"watch")
                app().markWatched(byName(arg));
            else if (verb == u"favourite")
                app().toggleFavorite(*byName(arg));
            else if (verb == u"collect") {
                const QString list = arg.section(u' ', 0, 0);
                app().createCollection(list);
                if (const QString name = arg.section(u' ', 1); !name.isEmpty())
                    app().toggleInCollection(list, *byName(name));
            } else if (verb == u"choose")
                model.choose(arg.toInt());
            else if (verb == u"select")
                model.select(arg.toInt());
            else if (verb == u"open")
                model.open(arg.toInt());
            else if (verb == u"filter")
                app().setVodFilter(model.source(), VodFilter{}.copyWith({.text = arg}));
            else if (verb == u"forget")
                arg == u"recents" ? app().clearRecents() : app().clearFavorites();
            else if (verb == u"play")
                model.openPreview();
            else if (verb == u"list")
                model.togglePreviewFavorite();
            else
                QFAIL(qPrintable(u"unknown step "_qs + step));
        }
    }
};

} // namespace

class TestSpotlight : public QObject {
    Q_OBJECT

    Routes m_routes;

private Q_SLOTS:
    // Runs before every data row: a fresh guard, an empty log, and the recorder as the router's
    // target.
    void init() {
        NavGuard::reset();
        m_routes.log.clear();
        ItemRouter::instance().setRoutes(&m_routes);
    }
    void cleanup() { ItemRouter::instance().setRoutes(nullptr); }

    // A source ("home" or a tab's kind), steps, then the sections ("title:count"), the chosen
    // one, its grid, whether it is all live, the previewed item and what was opened.
    void wall_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<bool>("allLive");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QStringList>("opened");
        // With nothing watched, Home's All lists films, then series, then channels, each in
        // library order.
        const QStringList homeAll{u"Heat"_qs,     u"Airplane"_qs,  u"Ronin"_qs,    u"Dark"_qs,    u"Fargo"_qs,
                                  u"News One"_qs, u"Sport One"_qs, u"News Two"_qs, u"Lost One"_qs};
        const QStringList plain{u"All:9"_qs, u"Movies:3"_qs, u"Series:2"_qs, u"Live:4"_qs};
        const QStringList channels{u"News One"_qs, u"Sport One"_qs, u"News Two"_qs, u"Lost One"_qs};
        const QStringList liveTab{u"All:4"_qs, u"News:2"_qs, u"Sports:1"_qs, u"Quiet:0"_qs};

        QTest::newRow("home: films, series, channels")
            << "home"
            << "" << plain << 0 << homeAll << false << "Heat" << QStringList{};
        // Recently watched titles lead All, newest first (News Two, then Ronin), followed by
        // favourite Dark. Ronin appears in All only once, even though it is both watched and a
        // favourite.
        QTest::newRow("home: recents, favourites, the recommendation, each title once in All")
            << "home"
            << "watch Ronin; watch News Two; favourite Ronin; favourite Dark"
            << QStringList{u"All:9"_qs,     u"Continue:2"_qs,
                           u"My list:2"_qs, u"Because you watched Ronin:2"_qs,
                           u"Movies:3"_qs,  u"Series:2"_qs,
                           u"Live:4"_qs}
            << 0
            << QStringList{u"News Two"_qs, u"Ronin"_qs,    u"Dark"_qs,      u"Heat"_qs,    u"Airplane"_qs,
                           u"Fargo"_qs,    u"News One"_qs, u"Sport One"_qs, u"Lost One"_qs}
            << false << "News Two" << QStringList{};
        // A collection with a title gets a section of its own. An empty collection gets none.
        QTest::newRow("home: a collection with titles, one without")
            << "home"
            << "collect Weekend Fargo; collect Empty"
            << QStringList{u"All:9"_qs, u"Weekend:1"_qs, u"Movies:3"_qs, u"Series:2"_qs, u"Live:4"_qs} << 0
            << homeAll << false << "Heat" << QStringList{};
        // The watched channel leads the mixed All. Opened from there, it goes to the player with
        // no queue.
        QTest::newRow("home: a channel in the mixed All opens without a queue")
            << "home"
            << "watch Sport One; open 0"
            << QStringList{u"All:9"_qs, u"Continue:1"_qs, u"Movies:3"_qs, u"Series:2"_qs, u"Live:4"_qs} << 0
            << QStringList{u"Sport One"_qs, u"Heat"_qs,     u"Airplane"_qs, u"Ronin"_qs,   u"Dark"_qs,
                           u"Fargo"_qs,     u"News One"_qs, u"News Two"_qs, u"Lost One"_qs}
            << false << "Sport One" << QStringList{u"player Sport One"_qs};
        // Section 3 is Live. Opening row 1 passes the whole section as the queue.
        QTest::newRow("home: Live is all live and opens with itself as the queue")
            << "home"
            << "choose 3; open 1" << plain << 3 << channels << true << "News One"
            << QStringList{u"player Sport One in News One, Sport One, News Two, Lost One"_qs};
        // Once the recents and favourites sections are gone, the choice is expected to end on Live
        // at index 3, with its channels.
        QTest::newRow("home: the chosen section held when the sections shrink")
            << "home"
            << "watch Heat; favourite Fargo; choose 5; forget recents; forget favourites" << plain << 3
            << channels << true << "News One" << QStringList{};
        // A choice past the end falls on the last section, Live at index 3.
        QTest::newRow("home: a choice beyond the sections is the last one")
            << "home"
            << "choose 99" << plain << 3 << channels << true << "News One" << QStringList{};
        // Row 2 of All is Ronin, which opens its film page. Row 1 of Series (section 2) is Fargo,
        // which opens its series page. Neither passes a queue.
        QTest::newRow("home: a film opens its page, a series its page, without a queue")
            << "home"
            << "open 2; choose 2; open 1" << plain << 2 << QStringList{u"Dark"_qs, u"Fargo"_qs} << false
            << "Dark" << QStringList{u"film page Ronin"_qs, u"series page Fargo"_qs};

        // All on the live tab includes the uncategorised channel. Opening it passes all four
        // channels as the queue.
        QTest::newRow("live tab: All unfiltered, every category, the empty one too")
            << "live"
            << "open 3" << liveTab << 0 << channels << true << "News One"
            << QStringList{u"player Lost One in News One, Sport One, News Two, Lost One"_qs};
        // In the News category, the queue holds only News One and News Two.
        QTest::newRow("live tab: a category")
            << "live"
            << "choose 1; open 1" << liveTab << 1 << QStringList{u"News One"_qs, u"News Two"_qs} << true
            << "News One" << QStringList{u"player News Two in News One, News Two"_qs};
        // An empty category shows no grid and no preview, and allLive is false for it.
        QTest::newRow("live tab: the empty category: no grid, no preview")
            << "live"
            << "choose 3" << liveTab << 3 << QStringList{} << false << "" << QStringList{};
        QTest::newRow("films tab: categories from All")
            << "movie"
            << "choose 1" << QStringList{u"All:3"_qs, u"Drama:2"_qs, u"Comedy:1"_qs, u"Silent:0"_qs} << 1
            << QStringList{u"Heat"_qs, u"Ronin"_qs} << false << "Heat" << QStringList{};
        // The lower-case "ronin" matches Ronin. The filter narrows All and every category count,
        // and the filtered All still opens Ronin's page.
        QTest::newRow("films tab: the filter narrows All and its categories")
            << "movie"
            << "filter ronin; open 0"
            << QStringList{u"All:1"_qs, u"Drama:1"_qs, u"Comedy:0"_qs, u"Silent:0"_qs} << 0
            << QStringList{u"Ronin"_qs} << false << "Ronin" << QStringList{u"film page Ronin"_qs};
        QTest::newRow("series tab") << "series"
                                    << "" << QStringList{u"All:2"_qs, u"Crime:2"_qs} << 0
                                    << QStringList{u"Dark"_qs, u"Fargo"_qs} << false << "Dark"
                                    << QStringList{};

        // select only moves the preview to row 2 (Ronin). It opens nothing.
        QTest::newRow("focus selects for the details")
            << "movie"
            << "select 2" << QStringList{u"All:3"_qs, u"Drama:2"_qs, u"Comedy:1"_qs, u"Silent:0"_qs} << 0
            << QStringList{u"Heat"_qs, u"Airplane"_qs, u"Ronin"_qs} << false << "Ronin" << QStringList{};
        QTest::newRow("the selection outlives a change of the lists")
            << "movie"
            << "select 2; favourite Ronin; favourite Heat"
            << QStringList{u"All:3"_qs, u"Drama:2"_qs, u"Comedy:1"_qs, u"Silent:0"_qs} << 0
            << QStringList{u"Heat"_qs, u"Airplane"_qs, u"Ronin"_qs} << false << "Ronin" << QStringList{};
        // Airplane, selected from All, is not in Drama, so after choosing Drama the preview falls
        // back to its first item, Heat.
        QTest::newRow("a selection outside the section previews its first item")
            << "movie"
            << "select 1; choose 1" << QStringList{u"All:3"_qs, u"Drama:2"_qs, u"Comedy:1"_qs, u"Silent:0"_qs}
            << 1 << QStringList{u"Heat"_qs, u"Ronin"_qs} << false << "Heat" << QStringList{};
        QTest::newRow("choosing a section clears the selection")
            << "movie"
            << "select 1; choose 1; choose 0"
            << QStringList{u"All:3"_qs, u"Drama:2"_qs, u"Comedy:1"_qs, u"Silent:0"_qs} << 0
            << QStringList{u"Heat"_qs, u"Airplane"_qs, u"Ronin"_qs} << false << "Heat" << QStringList{};
        // openPreview goes through the player page with an empty queue, logged as "player", not
        // through play().
        QTest::newRow("the details buttons: play the previewed title with no queue")
            << "live"
            << "select 2; play" << liveTab << 0 << channels << true << "News Two"
            << QStringList{u"player News Two"_qs};
    }
    void wall() {
        QFETCH(QString, source);
        QFETCH(QString, steps);
        QFETCH(QStringList, sections);
        QFETCH(int, chosen);
        QFETCH(QStringList, grid);
        QFETCH(bool, allLive);
        QFETCH(QString, preview);
        QFETCH(QStringList, opened);
        Wall w(source);
        // The tester watches the grid model through every step of the row.
        QAbstractItemModelTester tester(w.model.grid(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        w.run(steps);
        QCOMPARE(w.sections().join(u" | "), sections.join(u" | "));
        QCOMPARE(w.model.chosen(), chosen);
        QCOMPARE(w.grid(), grid);
        QCOMPARE(w.model.grid()->rowCount(), int(grid.size()));
        QCOMPARE(w.model.allLive(), allLive);
        // An account with titles never counts as nothing, even when the chosen section is empty.
        QCOMPARE(w.model.nothing(), false);
        QCOMPARE(w.model.hasPreview(), !preview.isEmpty());
        QCOMPARE(w.model.preview().name(), preview);
        QCOMPARE(m_routes.log, opened);
    }

    // Nothing to show: no sections with an item, on the home and on a tab.
    void nothing_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("titles");
        // The empty account still lists the All section, with nothing in it.
        QTest::newRow("home") << "home" << QStringList{u"All"_qs};
        QTest::newRow("live tab") << "live" << QStringList{u"All"_qs};
    }
    void nothing() {
        QFETCH(QString, source);
        QFETCH(QStringList, titles);
        Wall w(source, true);
        QCOMPARE(w.model.titles(), titles);
        QVERIFY(w.model.nothing());
        QVERIFY(!w.model.hasPreview());
        QCOMPARE(w.model.grid()->rowCount(), 0);
        // Neither opening a row nor opening the preview routes anything when nothing is shown.
        w.model.open(0);
        w.model.openPreview();
        QCOMPARE(m_routes.log, QStringList{});
    }

    // The tiles: 1.6:1 in an all-live section, else 2:3; their widest and their spacing by the
    // arrangement (wide from 800 pixels or in TV mode) and the poster size.
    void tiles_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<double>("posterSize");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("maxWidth");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<double>("hSpacing");
        QTest::addColumn<double>("vSpacing");
        // The wide arrangement starts at 800 pixels. Every wide row expects spacings of 14 and 18,
        // and every narrow row 12 and 12.
        QTest::newRow("home All mixed, wide")
            << "home" << 800.0 << false << 1.0 << true << 150.0 << 2.0 / 3 << 14.0 << 18.0;
        QTest::newRow("home All mixed, narrow")
            << "home" << 799.0 << false << 1.0 << false << 190.0 << 2.0 / 3 << 12.0 << 12.0;
        // An all-live section uses the 1.6 aspect, and its wide tiles are at most 210 pixels.
        QTest::newRow("live tab, wide")
            << "live" << 1280.0 << false << 1.0 << true << 210.0 << 1.6 << 14.0 << 18.0;
        QTest::newRow("live tab, narrow, larger posters")
            << "live" << 600.0 << false << 1.5 << false << 390.0 << 1.6 << 12.0 << 12.0;
        // TV mode makes a 600-pixel window wide, giving the same values as the wide live row.
        QTest::newRow("TV mode in a narrow window is wide")
            << "live" << 600.0 << true << 1.0 << true << 210.0 << 1.6 << 14.0 << 18.0;
    }
    void tiles() {
        QFETCH(QString, source);
        QFETCH(double, width);
        QFETCH(bool, tv);
        QFETCH(double, posterSize);
        QFETCH(bool, wide);
        QFETCH(double, maxWidth);
        QFETCH(double, aspect);
        QFETCH(double, hSpacing);
        QFETCH(double, vSpacing);
        Wall w(source);
        w.model.setViewWidth(width);
        w.model.setTv(tv);
        w.model.setPosterSize(posterSize);
        QCOMPARE(w.model.wide(), wide);
        QCOMPARE(w.model.tileMaxWidth(), maxWidth);
        QCOMPARE(w.model.tileAspect(), aspect);
        QCOMPARE(w.model.hSpacing(), hSpacing);
        QCOMPARE(w.model.vSpacing(), vSpacing);
    }

    // The pills: the rating unless it is missing, blank or "0"; the whole minutes of a saved
    // position.
    void pills_data() {
        QTest::addColumn<QString>("rating");
        QTest::addColumn<qint64>("positionMs"); // -1: none
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QString>("resumeLine");
        // 59 seconds counts as 0 whole minutes, and 61 min 59 s as 61.
        QTest::newRow("rating and 59 seconds")
            << "7.5" << qint64(59'000) << QStringList{u"★ 7.5"_qs, u"Resume 0 min"_qs} << "Resume from 0 min";
        QTest::newRow("rating 0, 61 minutes") << "0" << qint64(61 * 60'000 + 59'000)
                                              << QStringList{u"Resume 61 min"_qs} << "Resume from 61 min";
        // A rating of blanks counts as missing. Without a position, the resume line is "Continue
        // watching".
        QTest::newRow("blank rating, no position")
            << "  " << qint64(-1) << QStringList{} << "Continue watching";
        QTest::newRow("no rating") << "" << qint64(-1) << QStringList{} << "Continue watching";
    }
    void pills() {
        QFETCH(QString, rating);
        QFETCH(qint64, positionMs);
        QFETCH(QStringList, pills);
        QFETCH(QString, resumeLine);
        // An empty rating becomes no rating at all. Any other text, blanks included, is passed as
        // given.
        const MediaItemPtr film = item(u"1"_qs, u"Film"_qs, MediaKind::movie, {},
                                       rating.isEmpty() ? std::nullopt : std::optional(rating));
        const auto position =
            positionMs < 0 ? std::nullopt : std::optional(std::chrono::milliseconds(positionMs));
        QCOMPARE(spotlight::pills(*film, position), pills);
        QCOMPARE(spotlight::resumeLine(position), resumeLine);
    }

    // The details panel of the previewed title in the state: kind, pills, plot, buttons.
    void details_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("eyebrow");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("list");
        // The plot text shown when the title has none.
        const QString noPlot = u"Press OK to open details."_qs;
        QTest::newRow("film with a rating, not started")
            << "movie" << 0 << ""
            << "Movie" << QStringList{u"★ 7.9"_qs} << noPlot << "Play"
            << "My list";
        // Row 1 is Airplane: its "0" rating gives no pill, and "list" adds it to My list, so the
        // button reads "In My list".
        QTest::newRow("film rated 0, in My list") << "movie" << 1 << "list"
                                                  << "Movie" << QStringList{} << noPlot << "Play"
                                                  << "In My list";
        // Row 2 is Ronin. It has no rating, so the only pill is the resume pill, with 59 seconds
        // shown as 0 min.
        QTest::newRow("film started 59 seconds in")
            << "movie" << 2 << "position 59"
            << "Movie" << QStringList{u"Resume 0 min"_qs} << noPlot << "Play"
            << "My list";
        QTest::newRow("series with a plot")
            << "series" << 0 << ""
            << "Series" << QStringList{} << "Four families look for a lost boy."
            << "Episodes"
            << "My list";
        QTest::newRow("channel") << "live" << 0 << ""
                                 << "Live" << QStringList{} << noPlot << "Play"
                                 << "My list";
    }
    void details() {
        QFETCH(QString, source);
        QFETCH(int, row);
        QFETCH(QString, steps);
        QFETCH(QString, eyebrow);
        QFETCH(QStringList, pills);
        QFETCH(QString, plot);
        QFETCH(QString, play);
        QFETCH(QString, list);
        Wall w(source);
        w.model.select(row);
        // Only the "list" step runs through Wall::run. A "position N" step saves N seconds on the
        // previewed item directly.
        if (steps == u"list") w.run(steps);
        if (steps.startsWith(u"position"))
            w.app().savePosition(*w.model.previewItem(), std::chrono::seconds(steps.section(u' ', 1).toInt()),
                                 2h, true);
        // (a saved position is told on the next turn of the event loop)
        QTRY_COMPARE(w.model.pills(), pills);
        QCOMPARE(w.model.eyebrow(), eyebrow);
        QCOMPARE(w.model.plot(), plot);
        QCOMPARE(w.model.playLabel(), play);
        QCOMPARE(w.model.listLabel(), list);
    }

    // The resume bar: only where allowed, in the narrow arrangement, once something was played.
    void resumeBar_data() {
        // Each row gives whether the bar is allowed, the window width, TV mode, the title watched,
        // the saved seconds, whether the bar shows, and the expected line.
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QString>("watched");
        QTest::addColumn<int>("positionSeconds"); // 0: none saved
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("line");
        QTest::newRow("a film started 59 seconds in")
            << true << 600.0 << false << "Ronin" << 59 << true << "Resume from 0 min";
        QTest::newRow("a channel played")
            << true << 600.0 << false << "News One" << 0 << true << "Continue watching";
        // The line is still computed where the bar is not allowed. Only the bar itself stays
        // hidden.
        QTest::newRow("not allowed (browse tabs)")
            << false << 600.0 << false << "Ronin" << 59 << false << "Resume from 0 min";
        QTest::newRow("nothing played") << true << 600.0 << false << "" << 0 << false << "";
        // At 800 pixels the arrangement is wide, so the bar is hidden.
        QTest::newRow("wide window") << true << 800.0 << false << "Ronin" << 0 << false
                                     << "Continue watching";
        QTest::newRow("TV mode") << true << 600.0 << true << "Ronin" << 0 << false << "Continue watching";
    }
    void resumeBar() {
        QFETCH(bool, allowed);
        QFETCH(double, width);
        QFETCH(bool, tv);
        QFETCH(QString, watched);
        QFETCH(int, positionSeconds);
        QFETCH(bool, shown);
        QFETCH(QString, line);
        Wall w(u"home"_qs);
        w.model.setResume(allowed);
        w.model.setViewWidth(width);
        w.model.setTv(tv);
        if (!watched.isEmpty()) {
            // Watching puts the title first in the recents, which the resume bar offers.
            w.run(u"watch "_qs + watched);
            if (positionSeconds > 0)
                w.app().savePosition(*w.byName(watched), std::chrono::seconds(positionSeconds), 2h, true);
        }
        // Polled because a saved position reaches the model on a later turn of the event loop.
        QTRY_COMPARE(w.model.resumeLine(), line);
        QCOMPARE(w.model.resumeBar(), shown);
        // The label names the watched title even when the bar is hidden.
        QCOMPARE(w.model.resumeLabel(), watched.isEmpty() ? QString() : u"Resume "_qs + watched);
        // openResume routes once whenever something was watched, whether or not the bar is shown.
        w.model.openResume();
        QCOMPARE(m_routes.log.size(), watched.isEmpty() ? 0 : 1);
    }
};

QTEST_MAIN(TestSpotlight)
#include "tst_spotlight.moc"
