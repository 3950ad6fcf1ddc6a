// The console home: its view-model over a real application state with a loopback Xtream account
// (the commands run from the prompt, suggestions for partial input, the groups by prompt and kind
// filter, the numbering of channels across groups, the previewed item, opening and remembering
// searches, the status line), and the view itself in a window: typing, the arrows between the
// prompt, the chips and the rows, Enter, OK on a row, the wide and narrow forms.
#include "app_state_fixture.h"
#include "console/console_home_model.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "qml_states.h"
#include "state/profiles_state.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/items.h"
#include "support/recording_routes.h"
#include "util/clock.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Channels: News One and Music Box (News), Sport One (Sport), and six "Extra" channels (News).
// Films: One Night (7.5), Dark Water (rated 0), Paper Moon (no rating), Long Road, Quiet Harbour,
// Salt Marsh, Night Visitors. Series: One Piece Story (8.1, with a plot), Crime Time.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;

    // Fills every list of the fake server before start() loads them: 3 + 6 = 9 channels, 7 films
    // and 2 series, which are the counts start() checks.
    Account() {
        xt.setList(XtreamList::LiveCategories,
                   R"([{"category_id":"1","category_name":"News"},{"category_id":"2","category_name":"Sport"}])");
        // The array is left open here without its closing bracket so the loop below can append six
        // more entries; the bracket is added when the list is set.
        QByteArray live = R"([{"num":1,"name":"News One","stream_type":"live","stream_id":1,"category_id":"1"},)"
                          R"({"num":2,"name":"Sport One","stream_type":"live","stream_id":2,"category_id":"2"},)"
                          R"({"num":3,"name":"Music Box","stream_type":"live","stream_id":3,"category_id":"1"})";
        // Each pass gives num and stream_id 3 + i, so i = 1 yields "Extra 1" with id 4 and i = 6
        // yields id 9, never clashing with ids 1 to 3; all six fall in category "1", the News
        // group.
        for (int i = 1; i <= 6; ++i)
            live += ",{\"num\":" + QByteArray::number(3 + i) + ",\"name\":\"Extra " + QByteArray::number(i) +
                    "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(3 + i) +
                    ",\"category_id\":\"1\"}";
        // The "]" closes the array opened above, completing nine live entries.
        xt.setList(XtreamList::Live, live + "]");
        xt.setList(XtreamList::MovieCategories, R"([{"category_id":"10","category_name":"Drama"}])");
        xt.setList(XtreamList::Movies,
                   R"([{"stream_id":100,"name":"One Night","category_id":"10","rating":"7.5"},)"
                   R"({"stream_id":101,"name":"Dark Water","category_id":"10","rating":"0"},)"
                   R"({"stream_id":102,"name":"Paper Moon","category_id":"10"},)"
                   R"({"stream_id":103,"name":"Long Road","category_id":"10"},)"
                   R"({"stream_id":104,"name":"Quiet Harbour","category_id":"10"},)"
                   R"({"stream_id":105,"name":"Salt Marsh","category_id":"10"},)"
                   R"({"stream_id":106,"name":"Night Visitors","category_id":"10"}])");
        xt.setList(XtreamList::SeriesCategories, R"([{"category_id":"20","category_name":"Crime"}])");
        xt.setList(XtreamList::Series,
                   R"([{"series_id":200,"name":"One Piece Story","category_id":"20","rating":"8.1",)"
                   R"("plot":"Pirates sail."},{"series_id":201,"name":"Crime Time","category_id":"20"}])");
    }
    // Builds a fresh fixture and adds the source, so it replaces any earlier fixture; initTestCase
    // calls it once and every test then shares the loaded catalogue.
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Console"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        // Succeeds only if the fixture settles and the shown catalogue holds exactly 9 channels, 7
        // films and 2 series, so a partial load fails in initTestCase rather than later.
        return f->settle() && f->app->shown()->live.size() == 9 && f->app->shown()->movies.size() == 7 &&
               f->app->shown()->series.size() == 2;
    }
    // f is set only by start(), so app() and named() need start() to have run first.
    AppState &app() { return *f->app; }
    // Looks through channels, then films, then series and returns the first item whose name
    // matches exactly, or a null pointer; favourites() dereferences the result, so every name
    // passed there must exist in the catalogue.
    MediaItemPtr named(const QString &name) {
        const Catalog &c = *app().shown();
        for (const ItemList *list : {&c.live, &c.movies, &c.series})
            for (const MediaItemPtr &i : *list)
                if (i->name == name) return i;
        return {};
    }
};

// The groups as "TITLE: name, name".
QStringList groupsOf(const ConsoleHomeModel &m) {
    // Keeps the model's group order and each group's item order, so a comparison checks both which
    // items show and where.
    QStringList out;
    for (const ConsoleHomeModel::Group &g : m.groups())
        out << g.title + u": " + names(g.items).join(u", ");
    return out;
}

// Gives only each title and its size, such as "MY LIST 2", for checks where the members don't
// matter.
QStringList groupTitles(const ConsoleHomeModel &m) {
    QStringList out;
    for (const ConsoleHomeModel::Group &g : m.groups())
        out << g.title + u' ' + QString::number(g.items.size());
    return out;
}

// The line showing an item, or -1.
int lineOf(const ConsoleHomeModel &m, const QString &name) {
    // itemAt can return null, as for command suggestion lines, so the check skips those lines
    // instead of dereferencing them.
    for (int i = 0; i < m.lineCount(); ++i)
        if (const MediaItemPtr item = m.itemAt(i); item && item->name == name) return i;
    return -1;
}

// The home's view-model.
ConsoleHomeModel *modelOf(const LauncherView &view) {
    // Reads the home item's "model" property and casts it; the keyboard tests drive and inspect
    // this same instance the QML uses.
    return view.home->property("model").value<ConsoleHomeModel *>();
}

// The prompt's text field.
QQuickItem *promptInput(const LauncherView &view) {
    // Two hops: the home's "prompt" item, then that item's "input" field, the item that must hold
    // active focus before typing.
    return view.home->property("prompt").value<QQuickItem *>()->property("input").value<QQuickItem *>();
}

// Sends each character as a key click to the window, so the text lands wherever active focus is;
// callers first wait for focus on the prompt's field.
void typeInto(QQuickWindow &window, const char *text) {
    for (const char *c = text; *c; ++c)
        QTest::keyClick(&window, *c);
}

// Reads one role of one line as a string through the standard model interface, as a view would.
QString role(const ConsoleHomeModel &m, int line, ConsoleHomeModel::Role r) {
    return m.data(m.index(line), r).toString();
}

} // namespace

// Loads one account for the whole run and shares it between all test functions, while init()
// clears what the tests change: recents, favourites, searches, routes and the navigation guard.
class TstConsoleHome : public QObject {
    Q_OBJECT

    Account m_account;
    // Records what ItemRouter is asked to open: log holds "open <name>" entries and queue the
    // items handed along with a channel.
    RecordingRoutes m_routes;

    AppState &app() { return m_account.app(); }

    // Hands the model the shared fixture's application, settings and profiles; each model test
    // calls this before setting a query so the model has data to group.
    void model(ConsoleHomeModel &m) {
        m.setStates(m_account.f->app.get(), m_account.f->settings.get(), m_account.f->profiles.get());
    }
    // Recently played: the named items, the first name the newest.
    void watched(const QStringList &names) {
        // Clearing first makes the recents exactly the given names, with nothing left over from an
        // earlier step.
        app().clearRecents();
        // Marks the names last to first, so the first name is marked last; for {"Paper Moon",
        // "News One"} News One is marked, then Paper Moon, leaving Paper Moon the newest.
        for (qsizetype i = names.size() - 1; i >= 0; --i)
            app().markWatched(m_account.named(names.at(i)));
    }
    void favourites(const QStringList &names) {
        // Clearing comes first so each toggle starts from an empty list and the favourites end up
        // as exactly the given names.
        app().clearFavorites();
        for (const QString &n : names)
            app().toggleFavorite(*m_account.named(n));
    }

private Q_SLOTS:
    void initTestCase() {
        // English texts are chosen so that messages such as "No match for ..." and "4 results"
        // compare as literal strings.
        L10n::use(QStringLiteral("en"));
        // Routes are installed before the account starts, so any opening is recorded instead of
        // reaching a real player.
        ItemRouter::instance().setRoutes(&m_routes);
        // If loading fails, every later test would run against a wrong catalogue, so the run stops
        // here.
        QVERIFY(m_account.start());
    }
    void cleanupTestCase() {
        // m_routes is a member of this object, so the router's pointer to it is dropped before the
        // object goes.
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    void init() {
        // Runs before each test function: the account is shared, so routes, recents, favourites,
        // searches and the guard are reset to keep one test's state out of the next.
        m_routes.log.clear();
        m_routes.queue = {};
        app().clearRecents();
        app().clearFavorites();
        app().clearSearches();
        // Without this, an opening right after one in an earlier test could be held back by the
        // guard.
        NavGuard::reset();
    }

    // --- The commands ---

    // Enter on a slash text: the tab asked of the shell (-1: none), then the prompt and the groups.
    void commands_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QStringList>("groups");
        const QStringList none;
        // A tab number is the argument expected on tabAsked: /live 1, /guide 2, /movies 3, /series
        // 4, /search 5, /settings 6, /anime 7; these rows expect an empty prompt afterwards.
        QTest::newRow("/live") << "/live" << 1 << "" << none;
        QTest::newRow("/guide") << "/guide" << 2 << "" << none;
        QTest::newRow("/movies") << "/movies" << 3 << "" << none;
        QTest::newRow("/series") << "/series" << 4 << "" << none;
        QTest::newRow("/anime") << "/anime" << 7 << "" << none;
        QTest::newRow("/search") << "/search" << 5 << "" << none;
        QTest::newRow("/settings") << "/settings" << 6 << "" << none;
        // Blanks are trimmed, case is ignored and only the first word counts: "/mo" starts only
        // "/movies" among the nine commands, so tab 3 is asked.
        QTest::newRow("first word counts, case ignored") << "  /MO extra words " << 3 << "" << none;
        // All nine favourites appear, so the group is not cut short; channels come first, then the
        // film, then the series.
        QTest::newRow("/list shows every favourite")
            << "/list" << -1 << "/list"
            << QStringList{"MY LIST: Extra 1, Extra 2, Extra 3, Extra 4, Extra 5, Extra 6, Music Box, One Night, "
                           "Crime Time"};
        // Only "/list" begins with "/lis", so the prompt is completed to the full command and its
        // group shows.
        QTest::newRow("a unique prefix completes") << "/lis" << -1 << "/list"
                                                   << QStringList{"MY LIST: Extra 1, Extra 2, Extra 3, Extra 4, "
                                                                  "Extra 5, Extra 6, Music Box, One Night, Crime Time"};
        // "/rec" completes to "/recent"; the group lists Paper Moon before News One because
        // watched() leaves the first name newest.
        QTest::newRow("/recent") << "/rec" << -1 << "/recent" << QStringList{"WATCHED LATELY: Paper Moon, News One"};
        // "/l" starts both /live and /list, so nothing runs and the prompt keeps the text as
        // typed.
        QTest::newRow("two matches: nothing") << "/l" << -1 << "/l" << none;
        // "/s" starts /series, /search and /settings, so again nothing runs.
        QTest::newRow("/s names three: nothing") << "/s" << -1 << "/s" << none;
        QTest::newRow("no command: nothing") << "/x" << -1 << "/x" << none;
        QTest::newRow("the slash alone: nothing") << "/" << -1 << "/" << none;
    }
    void commands() {
        QFETCH(QString, typed);
        QFETCH(int, tab);
        QFETCH(QString, prompt);
        QFETCH(QStringList, groups);
        // Nine favourites and two recents give /list and /recent something to show.
        favourites({"Extra 1", "Extra 2", "Extra 3", "Extra 4", "Extra 5", "Extra 6", "Music Box", "One Night",
                    "Crime Time"});
        watched({"Paper Moon", "News One"});
        ConsoleHomeModel m;
        model(m);
        QSignalSpy tabs(&m, &ConsoleHomeModel::tabAsked);
        m.setQuery(typed);
        m.run();
        // Every row asks for at most one tab; rows with -1 must emit no tabAsked at all.
        QCOMPARE(tabs.size(), tab < 0 ? 0 : 1);
        if (tab >= 0) QCOMPARE(tabs.first().first().toInt(), tab);
        QCOMPARE(m.query(), prompt);
        if (tab < 0) QCOMPARE(groupsOf(m), groups); // (a tab's command leaves the empty prompt)
        // A slash text never opens an item nor is remembered as a search, whichever row ran.
        QVERIFY(m_routes.log.isEmpty());
        QVERIFY(app().searches().isEmpty());
    }

    // The suggestions listed for what is typed, and what shows when there is nothing else.
    void suggestions_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("suggestions");
        QTest::addColumn<bool>("help");
        // The order is the fixed command order, not alphabetical, and the rows below keep that
        // order when filtering.
        QTest::newRow("the slash lists all nine")
            << "/"
            << QStringList{"/live", "/guide", "/movies", "/series", "/anime", "/search", "/settings", "/list", "/recent"}
            << false;
        QTest::newRow("/l") << "/l" << QStringList{"/live", "/list"} << false;
        // "/SE" in capitals still matches; /series, /search and /settings keep their place from
        // the full list.
        QTest::newRow("/SE, case ignored") << "/SE" << QStringList{"/series", "/search", "/settings"} << false;
        QTest::newRow("the whole word") << "/guide" << QStringList{"/guide"} << false;
        // An unknown command lists nothing and shows the help text in its place.
        QTest::newRow("/x: none, the help") << "/x" << QStringList() << true;
        // A text without a slash is a search, so it lists no commands and shows no help.
        QTest::newRow("a search: none") << "news" << QStringList() << false;
    }
    void suggestions() {
        QFETCH(QString, typed);
        QFETCH(QStringList, suggestions);
        QFETCH(bool, help);
        ConsoleHomeModel m;
        model(m);
        // No recents or favourites are set here, since init() cleared them, so only suggestions
        // and help can appear.
        m.setQuery(typed);
        QCOMPARE(m.suggestions(), suggestions);
        // The suggestions are the first lines, each a command with its description.
        for (int i = 0; i < suggestions.size(); ++i) {
            QCOMPARE(role(m, i, ConsoleHomeModel::LineRole), QStringLiteral("command"));
            QCOMPARE(role(m, i, ConsoleHomeModel::CommandRole), suggestions.at(i));
        }
        // The help message shows only for the "/x" row; with suggestions or a search it is absent.
        QCOMPARE(m.message().startsWith(u"Type to find a channel"), help);
        // With suggestions listed, no groups are built, except when "/list" is typed in full and
        // its group shows alongside.
        if (!suggestions.isEmpty()) QVERIFY(m.groups().isEmpty() || typed == u"/list");
    }

    // A suggestion chosen runs it: a tab's command asks for the tab and clears the prompt.
    void chooseSuggestion() {
        ConsoleHomeModel m;
        model(m);
        QSignalSpy tabs(&m, &ConsoleHomeModel::tabAsked);
        m.setQuery(QStringLiteral("/l"));
        QCOMPARE(role(m, 1, ConsoleHomeModel::CommandRole), QStringLiteral("/list"));
        m.chooseCommand(1);
        QCOMPARE(m.query(), QStringLiteral("/list"));
        // The list group shows even with nothing in it, as "MY LIST 0", because init() cleared the
        // favourites and the command asked for it.
        QCOMPARE(groupTitles(m), QStringList{"MY LIST 0"});
        QCOMPARE(tabs.size(), 0);
        m.setQuery(QStringLiteral("/"));
        m.chooseCommand(1); // /guide
        QCOMPARE(tabs.size(), 1);
        QCOMPARE(tabs.first().first().toInt(), 2);
        QCOMPARE(m.query(), QString());
    }

    // --- The groups ---

    void groups_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // Without a search the chips carry no counts, as in "all" rather than "all 4".
        const QStringList plain{"all", "channels", "movies", "series"};
        // Nine titles are watched in groups(), but the continue group shows 8 of them; the two
        // favourites form the list.
        const QStringList personal{"CONTINUE WATCHING 8", "MY LIST 2"};
        QTest::newRow("empty prompt: 8 to continue, the list") << "" << 0 << personal << plain << "" << "";
        // A single character is not searched: the groups and chips stay as for the empty prompt.
        QTest::newRow("one character: the same, no counts") << "a" << 0 << personal << plain << "" << "";
        // Blanks are trimmed, so "  a  " counts as one character.
        QTest::newRow("blanks around one character") << "  a  " << 0 << personal << plain << "" << "";
        // "one" matches News One and Sport One, One Night and One Piece Story: 2 + 1 + 1 = 4, with
        // each chip counting its kind.
        QTest::newRow("a search in three groups")
            << "one" << 0 << QStringList{"CHANNELS 2", "MOVIES 1", "SERIES 1"}
            << QStringList{"all 4", "channels 2", "movies 1", "series 1"} << "4 results"
            << "";
        // Kind 2 is the films chip: only the films group shows, yet every chip keeps its count and
        // the text turns singular, "1 result".
        QTest::newRow("only films")
            << "one" << 2 << QStringList{"MOVIES 1"} << QStringList{"all 1", "channels 0", "movies 1", "series 0"}
            << "1 result"
            << "";
        // Kind 1 is the channels chip: two channels, with the other kinds at 0.
        QTest::newRow("only channels")
            << "one" << 1 << QStringList{"CHANNELS 2"}
            << QStringList{"all 2", "channels 2", "movies 0", "series 0"} << "2 results"
            << "";
        // The quoted text in the message is trimmed, and no group is left.
        QTest::newRow("no match") << " zqzq " << 0 << QStringList()
                                  << QStringList{"all 0", "channels 0", "movies 0", "series 0"} << "0 results"
                                  << "No match for \"zqzq\".";
        // The list command shows only the list group; the watched titles are left out and the
        // chips carry no counts.
        QTest::newRow("/list: every favourite")
            << "/list" << 0 << QStringList{"MY LIST 2"} << plain << "" << "";
    }
    void groups() {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, chips);
        QFETCH(QString, count);
        QFETCH(QString, message);
        watched({"One Night", "Dark Water", "Paper Moon", "Long Road", "Quiet Harbour", "Salt Marsh",
                 "Night Visitors", "Crime Time", "One Piece Story"});
        favourites({"Music Box", "Sport One"});
        ConsoleHomeModel m;
        model(m);
        // The kind is set before the query, so the query's grouping already applies the filter.
        m.setKind(kind);
        m.setQuery(typed);
        QCOMPARE(groupTitles(m), groups);
        QCOMPARE(m.chips(), chips);
        QCOMPARE(m.resultText(), count);
        QCOMPARE(m.message(), message);
        // resultCount must equal the items in all groups: 2 + 1 + 1 = 4 for "one", or 8 + 2 = 10
        // on the empty prompt.
        qsizetype items = 0;
        for (const ConsoleHomeModel::Group &g : m.groups())
            items += g.items.size();
        QCOMPARE(m.resultCount(), int(items));
    }

    // The empty prompt without anything played or liked: the help text and at most 6 remembered
    // searches, newest first; choosing one puts it in the prompt.
    void helpAndRemembered() {
        // Seven searches are remembered; the help shows only the six newest, so "s1" is dropped.
        for (const char *s : {"s1", "s2", "s3", "s4", "s5", "s6", "s7"})
            app().rememberSearch(QString::fromLatin1(s));
        ConsoleHomeModel m;
        model(m);
        QCOMPARE(m.groups().size(), 0);
        QCOMPARE(m.message(), QStringLiteral("Type to find a channel, movie or series.\nStart with / for commands, "
                                             "such as /live or /guide."));
        QCOMPARE(m.remembered(), (QStringList{"s7", "s6", "s5", "s4", "s3", "s2"}));
        // Choosing a search fills the prompt; "s5" matches no item, so the message turns to no
        // match.
        m.chooseSearch(QStringLiteral("s5"));
        QCOMPARE(m.query(), QStringLiteral("s5"));
        QVERIFY(m.remembered().isEmpty()); // searching now
        QCOMPARE(m.message(), QStringLiteral("No match for \"s5\"."));
    }

    // Channels are numbered by their place among all results; films and series show "·".
    void numbering_data() {
        // Eight titles are watched and three are favourites, so the empty prompt shows 8 continue
        // lines, then the list.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sub");
        // Numbers count places among all results, films and series included: after 8 continue
        // lines, Music Box is 9th and Sport One 10th.
        QTest::newRow("a channel after 8 titles to continue") << "" << "Music Box" << "9" << "News";
        QTest::newRow("the second channel of the list") << "" << "Sport One" << "10" << "Sport";
        // A film's sub-text is its rating with a star; a rating of 0 or none leaves it empty.
        QTest::newRow("a film of the list") << "" << "One Night" << "·" << "★ 7.5";
        QTest::newRow("a film rated 0: no sub-text") << "" << "Dark Water" << "·" << "";
        QTest::newRow("a film without rating") << "" << "Paper Moon" << "·" << "";
        // When searching, channels come first, so the one match is numbered 1; the sub-text is the
        // channel's category.
        QTest::newRow("channels first when searching") << "sport one" << "Sport One" << "1" << "Sport";
    }
    void numbering() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, sub);
        watched({"Dark Water", "Paper Moon", "Long Road", "Quiet Harbour", "Salt Marsh", "Night Visitors",
                 "Crime Time", "One Piece Story"});
        favourites({"Music Box", "Sport One", "One Night"});
        ConsoleHomeModel m;
        model(m);
        m.setQuery(typed);
        const int line = lineOf(m, name);
        QVERIFY(line >= 0);
        QCOMPARE(role(m, line, ConsoleHomeModel::NumberRole), number);
        QCOMPARE(role(m, line, ConsoleHomeModel::SubRole), sub);
        // The heart is compared with the application's own answer, so the row always reflects the
        // favourites as stored.
        QCOMPARE(m.data(m.index(line), ConsoleHomeModel::FavoriteRole).toBool(), app().isFavorite(*m.itemAt(line)));
    }

    // A group's first line carries its heading and size; the others none.
    void headings() {
        ConsoleHomeModel m;
        model(m);
        m.setQuery(QStringLiteral("one"));
        QStringList seen;
        for (int i = 0; i < m.lineCount(); ++i)
            if (const QString h = role(m, i, ConsoleHomeModel::HeadingRole); !h.isEmpty())
                seen << QString::number(i) + u' ' + h + u' ' + role(m, i, ConsoleHomeModel::HeadingCountRole);
        QCOMPARE(seen, (QStringList{"0 CHANNELS 2", "2 MOVIES 1", "3 SERIES 1"}));
    }

    // --- The previewed item ---

    void preview() {
        ConsoleHomeModel m;
        model(m);
        // With nothing typed, watched or liked, there is no item to preview.
        QVERIFY(!m.preview().valid());
        m.setQuery(QStringLiteral("one"));
        // Taken from results() rather than named, so either channel may rank first.
        const QString first = m.results().at(0)->name;
        QCOMPARE(m.previewName(), first);
        QCOMPARE(m.previewMeta(), QStringLiteral("channel"));
        // The focused row is previewed.
        m.focusLine(lineOf(m, QStringLiteral("One Piece Story")));
        QCOMPARE(m.previewName(), QStringLiteral("One Piece Story"));
        // The meta reads kind, then "★" and the rating; the text is the series plot.
        QCOMPARE(m.previewMeta(), QStringLiteral("series · ★ 8.1"));
        QCOMPARE(m.previewText(), QStringLiteral("Pirates sail."));
        // A kind chip keeps the focused item while it is among the results ...
        m.setKind(ConsoleHomeModel::Series);
        QCOMPARE(m.previewName(), QStringLiteral("One Piece Story"));
        // ... and falls back to the first result when it is not.
        m.setKind(ConsoleHomeModel::Movie);
        QCOMPARE(m.previewName(), QStringLiteral("One Night"));
        QCOMPARE(m.previewMeta(), QStringLiteral("movie · ★ 7.5"));
        // One Night has no plot, so the preview text is empty.
        QCOMPARE(m.previewText(), QString());
        m.setKind(ConsoleHomeModel::All);
        // Going back to all results brings back the row focused before the film filter, so the
        // focus is not lost on a fallback.
        QCOMPARE(m.previewName(), QStringLiteral("One Piece Story"));
        // Typing forgets the focused row: the first result again.
        m.setQuery(QStringLiteral("one "));
        QCOMPARE(m.previewName(), first);
        m.setQuery(QStringLiteral("zqzq"));
        // Without results, nothing is previewed and the meta is empty.
        QVERIFY(!m.preview().valid());
        QCOMPARE(m.previewMeta(), QString());
    }

    // --- Opening ---

    // Enter: the first result opens (a channel with every live result as its queue) and the trimmed
    // text is remembered; nothing happens without results.
    void runOpens_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");  // empty: nothing
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<QStringList>("searches");
        // The opened name is left empty here and read from the results at run time; the queue
        // holds both matching channels.
        QTest::newRow("a channel first, the live results its queue")
            << "  one " << "" << QStringList{"News One", "Sport One"} << QStringList{"one"};
        QTest::newRow("a film: no queue") << "salt" << "Salt Marsh" << QStringList() << QStringList{"salt"};
        QTest::newRow("no result: nothing") << "zqzq" << "" << QStringList() << QStringList();
        // On the empty prompt Enter opens Crime Time, the only watched title, and nothing is
        // remembered.
        QTest::newRow("empty prompt: the first to continue") << "" << "Crime Time" << QStringList() << QStringList();
        // A single character is treated like the empty prompt, so it opens the continue title and
        // is not remembered.
        QTest::newRow("one character: not remembered") << "x" << "Crime Time" << QStringList() << QStringList();
    }
    void runOpens() {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QFETCH(QStringList, queue);
        QFETCH(QStringList, searches);
        watched({"Crime Time"});
        ConsoleHomeModel m;
        model(m);
        m.setQuery(typed);
        if (!queue.isEmpty()) opened = m.results().at(0)->name; // the best ranked channel
        m.run();
        QCOMPARE(m_routes.log, opened.isEmpty() ? QStringList() : QStringList{u"open "_qs + opened});
        // Sorting the queue's names makes the check independent of the order the channels are
        // handed over.
        QStringList q = names(m_routes.queue);
        q.sort();
        QCOMPARE(q, queue);
        QCOMPARE(app().searches(), searches);
    }

    // A row chosen opens its item; only a search is remembered (not "/recent").
    void openLine_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("searches");
        // Opening a row while searching remembers the trimmed search text.
        QTest::newRow("while searching") << "one" << "One Night" << QStringList{"one"};
        // A command text opens its row but is never remembered.
        QTest::newRow("/recent") << "/recent" << "Crime Time" << QStringList();
        QTest::newRow("the empty prompt") << "" << "Crime Time" << QStringList();
    }
    void openLine() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QStringList, searches);
        watched({"Crime Time"});
        ConsoleHomeModel m;
        model(m);
        m.setQuery(typed);
        // Lines are looked up by name, so the check holds whatever line the group puts the item
        // on.
        m.openLine(lineOf(m, name));
        QCOMPARE(m_routes.log, QStringList{u"open "_qs + name});
        QCOMPARE(app().searches(), searches);
    }

    // Remembered searches: newest first, at most 8, a text in other letter case replaced.
    void remembering() {
        ConsoleHomeModel m;
        model(m);
        for (const char *s : {"one", "night", "ONE"}) {
            m.setQuery(QString::fromLatin1(s));
            m.run();
        }
        // After "one" and "night", "ONE" replaces "one" as the newest, leaving two entries rather
        // than three.
        QCOMPARE(app().searches(), (QStringList{"ONE", "night"}));
    }

    // --- The status line ---

    void status_data() {
        QTest::addColumn<bool>("h24");
        QTest::addColumn<bool>("twoProfiles");
        QTest::addColumn<QString>("status");
        // 18 items are 9 channels + 7 films + 2 series from the one source.
        QTest::newRow("24-hour clock") << true << false << "18 items · 1 source · 20:05";
        // With the 12-hour form, 20:05 is shown as "8:05 PM".
        QTest::newRow("12-hour clock") << false << false << "18 items · 1 source · 8:05 PM";
        QTest::newRow("two profiles: the current named") << true << true << "18 items · 1 source · Main · 20:05";
    }
    void status() {
        QFETCH(bool, h24);
        QFETCH(bool, twoProfiles);
        QFETCH(QString, status);
        // A manual clock fixed at 20:05 makes the time in the status line certain.
        ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(20, 5)).toMSecsSinceEpoch());
        ScopedClock use(clock);
        m_account.f->settings->set(QStringLiteral("use24h"), Json(h24));
        ProfilesState &profiles = *m_account.f->profiles;
        const QString firstId = profiles.current().id;
        // The first profile is renamed "Main" so the two-profile row can show its name.
        profiles.updateProfile(firstId, QStringLiteral("Main"), false, false, false);
        QString added;
        // addProfile answers with a map whose "id" is kept, so the added profile can be removed
        // afterwards.
        if (twoProfiles) added = profiles.addProfile(QStringLiteral("Kid"), true).value(QStringLiteral("id")).toString();
        ConsoleHomeModel m;
        model(m);
        QCOMPARE(m.status(), status);
        // Removing the second profile leaves the shared profiles as they were for later tests.
        if (!added.isEmpty()) QVERIFY(profiles.remove(added));
        // Restoring the 24-hour setting must rebuild the status on an existing model, so the model
        // follows setting changes, not only its creation.
        m_account.f->settings->set(QStringLiteral("use24h"), Json(true));
        QCOMPARE(m.status().endsWith(u"20:05"), true); // rebuilt on the settings' change
    }

    // Without an active source: "0 sources".
    void statusWithoutSource() {
        ManualClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30)).toMSecsSinceEpoch());
        ScopedClock use(clock);
        // A bare fixture has no source, so the counts are zero and the plural "sources" is kept
        // for 0.
        StateFixture bare;
        bare.settings->set(QStringLiteral("use24h"), Json(true));
        ConsoleHomeModel m;
        m.setStates(bare.app.get(), bare.settings.get(), bare.profiles.get());
        // The 24-hour time keeps a leading zero: "09:30".
        QCOMPARE(m.status(), QStringLiteral("0 items · 0 sources · 09:30"));
    }

    // A change of the state that leaves the lines as they were keeps the rows and renews the marks.
    void heartFollowsFavourites() {
        ConsoleHomeModel m;
        model(m);
        m.setQuery(QStringLiteral("one"));
        // One Night is not a favourite at first, since init() cleared the favourites.
        const int line = lineOf(m, QStringLiteral("One Night"));
        QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        QVERIFY(!m.data(m.index(line), ConsoleHomeModel::FavoriteRole).toBool());
        app().toggleFavorite(*m.itemAt(line));
        QVERIFY(m.data(m.index(line), ConsoleHomeModel::FavoriteRole).toBool());
        QVERIFY(!changed.isEmpty());
        // The line stays a row: only dataChanged is emitted, with no reset and no rows removed.
        QVERIFY(reset.isEmpty() && removed.isEmpty());
    }

    // --- The view in a window ---

    void arrival_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("preview");
        // At 1280 wide the preview is shown; at 600 it is hidden; the TV form keeps it at 1280.
        QTest::newRow("wide") << false << 1280 << true;
        QTest::newRow("narrow") << false << 600 << false;
        QTest::newRow("tv") << true << 1280 << true;
    }
    void arrival() {
        QFETCH(bool, tv);
        QFETCH(int, width);
        QFETCH(bool, preview);
        // One watched film gives the home at least one row, so consoleRow0 can show.
        watched({"One Night"});
        LauncherView view(*m_account.f, QStringLiteral("console"), tv, QSize(width, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        view.search = LauncherFind::Items;
        auto *prompt = view.home->property("prompt").value<QQuickItem *>();
        QVERIFY(prompt);
        // The prompt has the focus: its field, or in TV mode its display.
        auto *target = prompt->property(tv ? "display" : "input").value<QQuickItem *>();
        QTRY_COMPARE(view.window.activeFocusItem(), target);
        QTRY_VERIFY(view.shown(QStringLiteral("consoleRow0")));
        QCOMPARE(view.shown(QStringLiteral("consolePreview")), preview);
        // The key hint shows from a width of 800 up, or always in TV mode.
        QCOMPARE(view.shown(QStringLiteral("consoleKeyHint")), width >= 800 || tv);
        QVERIFY(view.shown(QStringLiteral("consoleStatus")));
    }

    void keys() {
        // Crime Time is watched so the final Enter on the empty prompt has a title to open.
        watched({"Crime Time"});
        LauncherView view(*m_account.f, QStringLiteral("console"), false, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        view.search = LauncherFind::Items;
        auto *m = modelOf(view);
        auto *input = promptInput(view);
        QTRY_COMPARE(view.window.activeFocusItem(), input);

        // Typing searches.
        typeInto(view.window, "one");
        QTRY_COMPARE(m->query(), QStringLiteral("one"));
        // The same four results as the "one" search in groups_data.
        QTRY_COMPARE(view.text(QStringLiteral("consoleCount")), QStringLiteral("4 results"));
        // Down: the chips, then the first result; the focused row is previewed.
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleChip0"));
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleRow0"));
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleRow1"));
        // Focusing row 1 moves the preview to that row's item.
        QCOMPARE(m->previewName(), m->itemAt(1)->name);
        // OK on a row opens it, remembering the search.
        view.press(Qt::Key_Return);
        // OK on the focused row opens it and remembers "one", as openLine does.
        QTRY_COMPARE(m_routes.log, QStringList{u"open "_qs + m->itemAt(1)->name});
        QCOMPARE(app().searches(), QStringList{"one"});
        // Up, back to the prompt.
        view.press(Qt::Key_Up);
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleRow0"));
        view.press(Qt::Key_Up);
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleChip0"));
        view.press(Qt::Key_Up);
        QTRY_COMPARE(view.window.activeFocusItem(), input);
        // A chip chosen with the keys narrows the search.
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Right);
        view.press(Qt::Key_Right);
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleChip2"));
        view.press(Qt::Key_Return);
        // OK on the films chip sets the kind, leaving one film.
        QTRY_COMPARE(m->kind(), int(ConsoleHomeModel::Movie));
        QTRY_COMPARE(view.text(QStringLiteral("consoleCount")), QStringLiteral("1 result"));

        // Enter in the prompt runs it: a command with a tab clears the prompt and switches tabs.
        input->forceActiveFocus();
        QTRY_COMPARE(view.window.activeFocusItem(), input);
        // Clearing the query through the model empties the field, so the field follows the model.
        m->setQuery(QString());
        QTRY_COMPARE(input->property("text").toString(), QString());
        typeInto(view.window, "/mo");
        QTRY_COMPARE(m->query(), QStringLiteral("/mo"));
        // "/mo" lists the movies command as its one suggestion line.
        QTRY_VERIFY(view.shown(QStringLiteral("consoleCommand0")));
        view.press(Qt::Key_Return);
        // Enter runs /movies: tab 3 is asked of the shell and the field is emptied.
        QTRY_COMPARE(view.tabs(), QList<int>{3});
        QTRY_COMPARE(input->property("text").toString(), QString());
        // "/lis" completes to "/list" in the field too.
        typeInto(view.window, "/lis");
        view.press(Qt::Key_Return);
        // Enter on "/lis" writes the completed "/list" back into the field.
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("/list"));
        // Enter on the empty prompt opens the first title to continue.
        m->setQuery(QStringLiteral("/lis"));
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("/lis"));
        // Four backspaces remove the four characters of "/lis", leaving the empty prompt.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(&view.window, Qt::Key_Backspace);
        QTRY_COMPARE(m->query(), QString());
        m_routes.log.clear();
        NavGuard::reset(); // (the guard holds back a second opening right after the first)
        view.press(Qt::Key_Return);
        QTRY_COMPARE(m_routes.log, QStringList{"open Crime Time"});
    }

    // Rows put aside when a search finds nothing stay out of the arrows' reach: Down from the chips
    // has nowhere to go, and rows come back with the next results.
    void noMatchAfterResults() {
        LauncherView view(*m_account.f, QStringLiteral("console"), false, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        view.search = LauncherFind::Items;
        auto *m = modelOf(view);
        auto *input = promptInput(view);
        QTRY_COMPARE(view.window.activeFocusItem(), input);
        // "one" shows four rows, so consoleRow3 exists before the rows are put aside.
        typeInto(view.window, "one");
        QTRY_VERIFY(view.shown(QStringLiteral("consoleRow3")));
        // Typing on makes "onezzz", which matches nothing, and the line count drops to 0.
        typeInto(view.window, "zzz");
        QTRY_COMPARE(m->lineCount(), 0);
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleChip0"));
        view.press(Qt::Key_Down);
        // With no rows, a second Down keeps the focus on the first chip.
        QCOMPARE(view.focused(), QStringLiteral("consoleChip0"));
        m->setQuery(QStringLiteral("one"));
        QTRY_VERIFY(view.shown(QStringLiteral("consoleRow0")));
        view.press(Qt::Key_Down);
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleRow0"));
        // The focused row's semantics label names its item, the first result.
        QCOMPARE(view.window.activeFocusItem()->property("semanticsLabel").toString(), m->itemAt(0)->name);
    }

    // Up where nothing is above leaves the home; the help's remembered searches take the keys.
    void edges() {
        // One remembered search and no recents or favourites: the empty prompt shows the help with
        // "night" in it.
        app().rememberSearch(QStringLiteral("night"));
        LauncherView view(*m_account.f, QStringLiteral("console"), false, QSize(1280, 720));
        QVERIFY2(view.error.isEmpty(), qPrintable(view.error));
        view.search = LauncherFind::Items;
        auto *m = modelOf(view);
        auto *input = promptInput(view);
        QTRY_COMPARE(view.window.activeFocusItem(), input);
        QTRY_VERIFY(view.shown(QStringLiteral("consoleMessage")));
        QSignalSpy up(view.home, SIGNAL(exitUp()));
        view.press(Qt::Key_Up);
        // Up from the prompt has nothing above it in the home, so exitUp is emitted once.
        QTRY_COMPARE(up.size(), 1);
        view.press(Qt::Key_Down);
        view.press(Qt::Key_Down);
        // Two Downs reach the first remembered search.
        QTRY_COMPARE(view.focused(), QStringLiteral("consoleSearch0"));
        view.press(Qt::Key_Return);
        // OK on it puts "night" in the model and in the field; Night Visitors and One Night match,
        // so rows show.
        QTRY_COMPARE(m->query(), QStringLiteral("night"));
        QTRY_COMPARE(input->property("text").toString(), QStringLiteral("night"));
        QTRY_VERIFY(view.shown(QStringLiteral("consoleRow0")));
    }
};

// QTEST_MAIN creates the application and runs the private slots in order; the moc include is
// needed because the Q_OBJECT class sits in this source file.
QTEST_MAIN(TstConsoleHome)
#include "tst_console_home.moc"
