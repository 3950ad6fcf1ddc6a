// The index home: its rules (the words with their counts and tabs, the selection a view starts
// from, the size of the words, the panel's texts, the line under a title), its view-model over a
// real application state with a loopback Xtream account (counts, the panel of each word, the
// companion and Anime words, "Continue" wide and narrow, the resume bar) and over an empty one,
// and the view itself in a window under a shell marker: the focus on arrival, the arrows, OK and
// the Search button, wide, narrow and in TV mode.
#include "app_state_fixture.h"
#include "home/home_routes.h"
#include "indexhome/index_home_model.h"
#include "indexhome/index_rules.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "nav_guard.h"
#include "qml_states.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/items.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Turns each routing call into one readable line, so a test can compare the whole log with a list
// of expected strings. initTestCase installs it in the ItemRouter and cleanupTestCase removes it.
// The page kind picks the prefix: a series page, a film page, and the player for anything else. "
// with a queue" is added only when the queue is not empty, which is how wideContinue checks that a
// channel starts as "player Bravo TV" with no queue.
struct Recorder : ItemRoutes {
    QStringList log;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) override {
        log << (page == ItemPage::seriesPage ? QStringLiteral("series page ")
                : page == ItemPage::filmPage ? QStringLiteral("film page ")
                                             : QStringLiteral("player ")) +
                   item.name + (queue.isEmpty() ? QString() : QStringLiteral(" with a queue"));
    }
    // Channel pages and messages are not logged, so a call to either leaves the log unchanged.
    void openChannelPage(const MediaItem &) override {}
    // Direct play requests get their own "play " prefix, so they can never be mistaken for a page
    // opened through openPage.
    void play(const PlayRequest &r) override {
        log << QStringLiteral("play ") + r.item.name + (r.queue.isEmpty() ? QString() : QStringLiteral(" with a queue"));
    }
    void message(const QString &) override {}
};

// Four channels, five films (the first with a poster), four series (one in an anime category).
QByteArray numbered(const char *kind, const QStringList &names, const char *idKey, int base, const char *cat,
                    const char *extra = "") {
    // Builds a JSON array with one object per name. Each object has "num" starting at 1, the given
    // stream_type, the id key set to base plus the index, and the category. The extra text goes
    // only into the first object. Example: kind "live", names {"Alpha TV","Bravo TV"}, base 1
    // gives stream_id 1 and 2. Names are inserted as they are, so they must hold nothing that JSON
    // would need escaped.
    QByteArray out = "[";
    for (int i = 0; i < names.size(); ++i)
        out += QByteArray(i ? "," : "") + "{\"num\":" + QByteArray::number(i + 1) + ",\"name\":\"" +
               names.at(i).toUtf8() + "\",\"stream_type\":\"" + kind + "\",\"" + idKey +
               "\":" + QByteArray::number(base + i) + ",\"category_id\":\"" + cat + "\"" +
               (i == 0 ? QByteArray(extra) : QByteArray()) + "}";
    return out + "]";
}

// One fake server account, filled before start() so the source sees every list on its first load.
// The extra text on the films gives only Echo a stream_icon, which is why only the Movies panel
// shows a poster. The series list is written out by hand because Mike sits in category 4 and the
// other three sit in category 3.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    Account() {
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"News"}])");
        xt.setList(XtreamList::Live, numbered("live", {"Alpha TV", "Bravo TV", "Charlie TV", "Delta TV"},
                                              "stream_id", 1, "1"));
        xt.setList(XtreamList::MovieCategories, R"([{"category_id":"2","category_name":"Drama"}])");
        xt.setList(XtreamList::Movies,
                   numbered("movie", {"Echo", "Foxtrot", "Golf", "Hotel", "India"}, "stream_id", 20, "2",
                            R"(,"stream_icon":"http://127.0.0.1:9/echo.jpg","container_extension":"mkv")"));
        xt.setList(XtreamList::SeriesCategories,
                   R"([{"category_id":"3","category_name":"Crime"},{"category_id":"4","category_name":"Anime"}])");
        xt.setList(XtreamList::Series, R"([{"num":1,"name":"Juliet","series_id":40,"category_id":"3"},
            {"num":2,"name":"Kilo","series_id":41,"category_id":"3"},
            {"num":3,"name":"Lima","series_id":42,"category_id":"3"},
            {"num":4,"name":"Mike","series_id":43,"category_id":"4"}])");
    }
    // Makes a fresh application state, adds the fake account as a source, and waits for both the
    // task and the settle. It returns true only when the 4 channels and 5 films have arrived.
    // initTestCase calls it once, so every test shares this one library, and init() only resets
    // the parts a test changes.
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(
            xtreamSource(QStringLiteral("Index"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"))));
        return f->settle() && f->app->shown()->live.size() == 4 && f->app->shown()->movies.size() == 5;
    }
    AppState &app() { return *f->app; }
    SettingsState &settings() { return *f->settings; }
    // The numbers are 1-based positions in the shown lists. By the tests' expectations, film(1) is
    // Echo and film(2) is Foxtrot, channel(2) is Bravo TV, and series(1) is Juliet.
    MediaItemPtr film(int n) { return app().shown()->movies.at(n - 1); }
    MediaItemPtr channel(int n) { return app().shown()->live.at(n - 1); }
    MediaItemPtr series(int n) { return app().shown()->series.at(n - 1); }
    // Anime offered or not; the companion tab offered or not.
    void offer(bool anime, bool companion) {
        // animePage takes the strings "on"/"off" while pellixTab takes a bool. The tabs test shows
        // that a live model adds or removes those words as soon as these settings change.
        settings().set(QStringLiteral("animePage"), Json(anime ? "on" : "off"));
        settings().set(QStringLiteral("pellixTab"), Json(companion));
    }
};

// The words of a model as "LABEL count>tab" ("-" for none), the selection marked with "*".
QStringList words(const IndexHomeModel &m) {
    // Example: a selected "Live now" with count 4 and tab 1 gives "*LIVE NOW 4>1". "Continue" with
    // an empty count text and a negative tab gives "CONTINUE ->-". The word role carries the
    // upper-case form of the label.
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i) {
        const QModelIndex at = m.index(i);
        const QString count = m.data(at, IndexHomeModel::CountTextRole).toString();
        const int tab = m.data(at, IndexHomeModel::TabRole).toInt();
        out << (m.data(at, IndexHomeModel::SelectedRole).toBool() ? QStringLiteral("*") : QString()) +
                   m.data(at, IndexHomeModel::WordRole).toString() + u' ' + (count.isEmpty() ? u"-"_qs : count) +
                   u'>' + (tab < 0 ? u"-"_qs : QString::number(tab));
    }
    return out;
}

// Name and line of each row of an item list.
QStringList lines(const IndexItemsModel *m) {
    // Each row becomes "name / line", for example "Foxtrot / Resume 95 min". That lets a whole
    // panel or inline list be compared in one step.
    QStringList out;
    for (int i = 0; i < m->rowCount(); ++i)
        out << m->data(m->index(i), ItemRowsModel::NameRole).toString() + u" / " +
                   m->data(m->index(i), IndexItemsModel::SubRole).toString();
    return out;
}

// Returns -1 when no row has the label. panels() checks for this before it focuses the row.
int rowOf(const IndexHomeModel &m, const QString &label) {
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.label(i) == label) return i;
    return -1;
}

} // namespace

// The account and the recorder are members, so the fake server and the routes live for the whole
// run and every slot shares them.
class TstIndexHome : public QObject {
    Q_OBJECT

    Account m_account;
    Recorder m_routes;

private Q_SLOTS:
    void initTestCase() {
        // English is set first, because every heading, notice and line the tests compare is
        // English text.
        L10n::use(QStringLiteral("en"));
        // The routes must be in place before the source loads, so that no opening can reach a
        // missing route.
        ItemRouter::instance().setRoutes(&m_routes);
        QVERIFY(m_account.start());
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    // Clears what the previous test left behind: the log, recents, saved positions, and the Anime
    // and companion offers. NavGuard is reset too, because some tests reset it between two
    // openings before the second one is expected to reach the routes.
    void init() {
        m_routes.log.clear();
        m_account.app().clearRecents();
        m_account.app().clearPositions();
        m_account.offer(false, false);
        NavGuard::reset();
    }

    // --- The rules ---

    void entries_data() {
        // Each row fixes the two offers and the expected words in order. The companion word goes
        // after Anime and before Guide whether or not Anime is shown.
        QTest::addColumn<bool>("anime");
        QTest::addColumn<bool>("companion");
        QTest::addColumn<QStringList>("labels"); // label:count>tab
        QTest::newRow("neither") << false << false
                                 << QStringList{"Live now:4>1", "Continue:2>-", "Movies:5>3", "Series:0>4",
                                                "Guide:->2", "Settings:->6"};
        QTest::newRow("Anime") << true << false
                               << QStringList{"Live now:4>1", "Continue:2>-", "Movies:5>3", "Series:0>4",
                                              "Anime:7>7", "Guide:->2", "Settings:->6"};
        QTest::newRow("companion after Anime, before Guide")
            << true << true
            << QStringList{"Live now:4>1", "Continue:2>-", "Movies:5>3", "Series:0>4", "Anime:7>7",
                           "Pellix:->8", "Guide:->2", "Settings:->6"};
        QTest::newRow("companion without Anime") << false << true
                                                 << QStringList{"Live now:4>1", "Continue:2>-", "Movies:5>3",
                                                                "Series:0>4", "Pellix:->8", "Guide:->2",
                                                                "Settings:->6"};
    }
    void entries() {
        QFETCH(bool, anime);
        QFETCH(bool, companion);
        QFETCH(QStringList, labels);
        // By the expectations, the facts give in order the channels (4), recents (2), films (5)
        // and series (0), the Anime flag, the Anime count (7) and the companion flag. A zero count
        // still shows as "0" here, and Continue never has a tab.
        indexhome::Facts facts{4, 2, 5, 0, anime, 7, companion};
        QStringList shown;
        // Count and tab are optionals; "-" marks an empty one, so Guide and Settings show "->2"
        // and "->6".
        for (const indexhome::Entry &e : indexhome::entries(facts))
            shown << e.label + u':' + (e.count ? QString::number(*e.count) : u"-"_qs) + u'>' +
                         (e.tab ? QString::number(*e.tab) : u"-"_qs);
        QCOMPARE(shown, labels);
    }

    void selection_data() {
        // The cases trace the rule. With no stored word and nothing watched the answer is 0 (Live
        // now); with recents it is 1 (Continue); a stored word beats both. A stored 7 in a list of
        // 6 falls back to the last index, 5, but stays 7 when there are 8 words.
        QTest::addColumn<int>("stored"); // -1: none
        QTest::addColumn<bool>("recents");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("selection");
        QTest::newRow("nothing watched: Live now") << -1 << false << 6 << 0;
        QTest::newRow("something watched: Continue") << -1 << true << 6 << 1;
        QTest::newRow("a stored word wins") << 4 << true << 6 << 4;
        QTest::newRow("stored Live now with recents") << 0 << true << 6 << 0;
        QTest::newRow("a stored word past a shorter list: the last") << 7 << false << 6 << 5;
        QTest::newRow("the last of eight") << 7 << false << 8 << 7;
    }
    void selection() {
        QFETCH(int, stored);
        QFETCH(bool, recents);
        QFETCH(int, entries);
        QFETCH(int, selection);
        // -1 in the data row stands for "none" and becomes an empty optional.
        const std::optional<int> s = stored < 0 ? std::nullopt : std::optional<int>(stored);
        QCOMPARE(indexhome::selection(s, recents, entries), selection);
    }

    void wordSize_data() {
        // Wide always gives 64, whatever the width. The narrow rows match 0.15 of the width held
        // between 40 and 72: 266 × 0.15 = 39.9 → 40, 400 → 60, 480 → 72, and 799 stays at 72.
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("size");
        QTest::newRow("wide") << true << 1280.0 << 64.0;
        QTest::newRow("wide in a small TV window") << true << 360.0 << 64.0;
        QTest::newRow("200: held at 40") << false << 200.0 << 40.0;
        QTest::newRow("266: still 40") << false << 266.0 << 40.0;
        QTest::newRow("400: 60") << false << 400.0 << 60.0;
        QTest::newRow("480: 72 exactly") << false << 480.0 << 72.0;
        QTest::newRow("600: held at 72") << false << 600.0 << 72.0;
        QTest::newRow("799: held at 72") << false << 799.0 << 72.0;
    }
    void wordSize() {
        QFETCH(bool, wide);
        QFETCH(double, width);
        QFETCH(double, size);
        QCOMPARE(indexhome::wordSize(wide, width), size);
    }

    void panelTexts_data() {
        // Only Continue's heading counts titles. It uses the singular only for exactly one ("1
        // title") and the plural for 0 and 3. Only Continue and Settings have their own notice,
        // and only Settings uses the "tune" icon.
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("recents");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("icon");
        const QString nothing = QStringLiteral("Nothing here yet.");
        QTest::newRow("Live now") << "Live now" << 0 << "On now" << nothing << "play_arrow";
        QTest::newRow("Continue, one title") << "Continue" << 1 << "Continue · 1 title"
                                             << "Nothing started yet. Titles you watch show up here."
                                             << "play_arrow";
        QTest::newRow("Continue, none") << "Continue" << 0 << "Continue · 0 titles"
                                        << "Nothing started yet. Titles you watch show up here." << "play_arrow";
        QTest::newRow("Continue, three") << "Continue" << 3 << "Continue · 3 titles"
                                         << "Nothing started yet. Titles you watch show up here." << "play_arrow";
        QTest::newRow("Movies") << "Movies" << 0 << "In Movies" << nothing << "play_arrow";
        QTest::newRow("Series") << "Series" << 0 << "In Series" << nothing << "play_arrow";
        QTest::newRow("Anime") << "Anime" << 0 << "In Anime" << nothing << "play_arrow";
        QTest::newRow("Pellix") << "Pellix" << 0 << "Pellix" << nothing << "play_arrow";
        QTest::newRow("Guide") << "Guide" << 0 << "The TV guide" << nothing << "play_arrow";
        QTest::newRow("Settings") << "Settings" << 0 << "Settings"
                                  << "Layout, TV size, playback, sources and more." << "tune";
    }
    void panelTexts() {
        QFETCH(QString, label);
        QFETCH(int, recents);
        QFETCH(QString, heading);
        QFETCH(QString, empty);
        QFETCH(QString, icon);
        QCOMPARE(indexhome::heading(label, recents), heading);
        QCOMPARE(indexhome::emptyText(label), empty);
        QCOMPARE(indexhome::icon(label), icon);
    }

    void sub_data() {
        // The kind goes in as an int and is cast back to MediaKind. A resumeMs of -1 means no
        // saved position.
        QTest::addColumn<int>("kind"); // MediaKind
        QTest::addColumn<qint64>("resumeMs"); // -1: none
        QTest::addColumn<QString>("sub");
        // Positions are shown in whole minutes with the rest dropped: 95 min 40 s gives 95, and 59
        // s gives 0. Without a position the line names the kind instead.
        QTest::newRow("film at 95 min 40 s: the seconds dropped")
            << int(MediaKind::movie) << qint64((95 * 60 + 40) * 1000) << "Resume 95 min";
        QTest::newRow("film at 59 s") << int(MediaKind::movie) << qint64(59'000) << "Resume 0 min";
        QTest::newRow("series with a position") << int(MediaKind::series) << qint64(3 * 60'000) << "Resume 3 min";
        QTest::newRow("film") << int(MediaKind::movie) << qint64(-1) << "Movie";
        QTest::newRow("series") << int(MediaKind::series) << qint64(-1) << "Series";
        QTest::newRow("channel") << int(MediaKind::live) << qint64(-1) << "Live channel";
    }
    void sub() {
        QFETCH(int, kind);
        QFETCH(qint64, resumeMs);
        QFETCH(QString, sub);
        // Only the kind matters to the line. The id "1" and the name "X" are filler for the item
        // factory.
        const MediaItemPtr i = item(QStringLiteral("1"), QStringLiteral("X"), MediaKind(kind));
        const std::optional<std::chrono::milliseconds> at =
            resumeMs < 0 ? std::nullopt : std::optional(std::chrono::milliseconds(resumeMs));
        QCOMPARE(indexhome::sub(*i, at), sub);
    }

    // --- The view-model over the account ---

    // Nothing watched: "Live now" is the selection; once a title is watched a new view starts on
    // "Continue", whose heading counts one title. The counts are those of the shown library.
    void startSelection() {
        AppState &app = m_account.app();
        {
            // A scope of its own, so this first model is gone before the film is marked watched.
            // The next model is then built fresh and picks its starting selection again.
            IndexHomeModel model;
            model.setStates(&app, &m_account.settings());
            // SERIES counts all four series, including Mike in the Anime category. Continue shows
            // no figure with nothing watched, because the model's count text is empty for a zero
            // count (see emptyLibrary), unlike the "0" that entries() keeps.
            QCOMPARE(words(model), (QStringList{"*LIVE NOW 4>1", "CONTINUE ->-", "MOVIES 5>3", "SERIES 4>4",
                                                "GUIDE ->2", "SETTINGS ->6"}));
            QCOMPARE(model.heading(), QStringLiteral("On now"));
        }
        app.markWatched(m_account.film(2));
        IndexHomeModel model;
        model.setStates(&app, &m_account.settings());
        QCOMPARE(model.selection(), 1);
        QCOMPARE(words(model).at(1), QStringLiteral("*CONTINUE 1>-"));
        QCOMPARE(model.heading(), QStringLiteral("Continue · 1 title"));
        // A word that had the focus stays the selection while more is watched.
        model.focusEntry(3);
        app.markWatched(m_account.film(3));
        QCOMPARE(model.selection(), 3);
        QCOMPARE(words(model).at(1), QStringLiteral("CONTINUE 2>-"));
    }

    // The panel of each word, wide: its first three titles with their lines, the poster of a
    // first title that has one (never a channel's), the notice when it has none.
    void panels_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("poster");
        QTest::addColumn<QString>("empty");
        const QStringList channels{"Alpha TV / Live channel", "Bravo TV / Live channel", "Charlie TV / Live channel"};
        QTest::newRow("Live now") << "Live now" << channels << false << "";
        QTest::newRow("Guide: the channels too") << "Guide" << channels << false << "";
        QTest::newRow("Continue: the recent titles, latest first")
            << "Continue" << QStringList{"Foxtrot / Resume 95 min", "Alpha TV / Live channel", "Kilo / Series"}
            << false << "";
        QTest::newRow("Movies: the first with its poster")
            << "Movies" << QStringList{"Echo / Movie", "Foxtrot / Resume 95 min", "Golf / Movie"} << true << "";
        QTest::newRow("Series") << "Series" << QStringList{"Juliet / Series", "Kilo / Series", "Lima / Series"}
                                << false << "";
        QTest::newRow("Settings") << "Settings" << QStringList() << false
                                  << "Layout, TV size, playback, sources and more.";
        QTest::newRow("Anime") << "Anime" << QStringList() << false << "Nothing here yet.";
        QTest::newRow("Pellix") << "Pellix" << QStringList() << false << "Nothing here yet.";
    }
    void panels() {
        QFETCH(QString, label);
        QFETCH(QStringList, items);
        QFETCH(bool, poster);
        QFETCH(QString, empty);
        AppState &app = m_account.app();
        // Both offers are on so that the Anime and companion rows exist to be looked up. The watch
        // order Echo, Kilo, Alpha TV, Foxtrot makes Foxtrot the latest, so Continue lists Foxtrot,
        // Alpha TV, Kilo and leaves out the fourth, Echo.
        m_account.offer(true, true);
        app.markWatched(m_account.film(1));
        app.markWatched(m_account.series(2));
        app.markWatched(m_account.channel(1));
        app.markWatched(m_account.film(2));
        // The saved 95 min 40 s turns Foxtrot's line into "Resume 95 min" in every panel that
        // lists it, Movies included.
        app.savePosition(*m_account.film(2), std::chrono::milliseconds((95 * 60 + 40) * 1000), 120min);
        IndexHomeModel model;
        model.setStates(&app, &m_account.settings());
        const int row = rowOf(model, label);
        QVERIFY(row >= 0);
        model.focusEntry(row);
        QCOMPARE(model.selection(), row);
        QCOMPARE(lines(model.panelItems()), items);
        QCOMPARE(model.hasPoster(), poster);
        if (poster) QVERIFY(model.poster().toString().startsWith(u"image://net/"));
        if (items.isEmpty()) QCOMPARE(model.emptyText(), empty);
        // The narrow form lists nothing in a panel.
        model.setWide(false);
        QCOMPARE(model.panelItems()->rowCount(), 0);
        QVERIFY(!model.hasPoster());
    }

    // An empty library with nothing watched: no word shows a figure, and every panel but those of
    // "Continue" and "Settings" says "Nothing here yet.".
    void emptyLibrary() {
        // A fresh fixture with no source, so the library is empty and no title is watched. Anime
        // is switched on here so that all eight words are checked.
        StateFixture f;
        f.settings->set(QStringLiteral("animePage"), Json("on"));
        IndexHomeModel model;
        model.setStates(f.app.get(), f.settings.get());
        QStringList notices;
        for (int i = 0; i < model.rowCount(); ++i) {
            QCOMPARE(model.data(model.index(i), IndexHomeModel::CountTextRole).toString(), QString());
            model.focusEntry(i);
            QCOMPARE(model.panelItems()->rowCount(), 0);
            notices << model.label(i) + u": " + model.emptyText();
        }
        QCOMPARE(notices, (QStringList{"Live now: Nothing here yet.",
                                       "Continue: Nothing started yet. Titles you watch show up here.",
                                       "Movies: Nothing here yet.", "Series: Nothing here yet.",
                                       "Anime: Nothing here yet.", "Pellix: Nothing here yet.",
                                       "Guide: Nothing here yet.", "Settings: Layout, TV size, playback, sources and more."}));
        // After the loop the last word focused, Settings, is the selection. This shows that
        // focusEntry alone sets it.
        QCOMPARE(model.selection(), model.rowCount() - 1);
        // Nothing to open or unfold.
        model.setWide(true);
        // On an empty library, Continue gives no tab in either form, opens nothing and unfolds
        // nothing.
        QCOMPARE(model.activate(1), -1);
        model.setWide(false);
        QCOMPARE(model.activate(1), -1);
        QVERIFY(!model.inlineOpen());
        QVERIFY(!model.hasResume());
        QVERIFY(m_routes.log.isEmpty());
    }

    // The words with a tab give it; the companion's word, when offered, gives tab 8. The Anime and
    // companion words come and go with their settings, and the selection stays within the list.
    void tabs() {
        m_account.offer(true, true);
        IndexHomeModel model;
        model.setStates(&m_account.app(), &m_account.settings());
        QStringList given;
        for (int i = 0; i < model.rowCount(); ++i)
            if (i != model.continueRow()) given << model.label(i) + u' ' + QString::number(model.activate(i));
        QCOMPARE(given, (QStringList{"Live now 1", "Movies 3", "Series 4", "Anime 7", "Pellix 8", "Guide 2",
                                     "Settings 6"}));
        QVERIFY(m_routes.log.isEmpty());
        // Settings is index 7 among eight words. When the offers are taken away the list shrinks
        // to six, and the selection becomes 5, the last row, which is Settings again.
        model.focusEntry(7);
        QCOMPARE(model.label(model.selection()), QStringLiteral("Settings"));
        m_account.offer(false, false);
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.selection(), 5);
        QCOMPARE(model.label(model.selection()), QStringLiteral("Settings"));
    }

    // Narrow: "Continue" unfolds the first three recent titles and folds them again; the resume
    // bar holds the latest title. Without recent titles nothing unfolds and there is no bar.
    void narrowContinue() {
        AppState &app = m_account.app();
        // Films 1 to 4 are watched in order, so Hotel is the latest and the inline list starts
        // Hotel, Golf, Foxtrot. Positions were cleared in init(), so each line reads "Movie".
        for (int n : {1, 2, 3, 4})
            app.markWatched(m_account.film(n));
        IndexHomeModel model;
        model.setStates(&app, &m_account.settings());
        model.setWide(false);
        QVERIFY(model.hasResume());
        QCOMPARE(model.resumeItem().name(), QStringLiteral("Hotel"));
        QCOMPARE(model.resumeLabel(), QStringLiteral("Resume Hotel"));
        // In narrow form, Continue returns -1 and unfolds without calling any route.
        QCOMPARE(model.activate(1), -1);
        QVERIFY(model.inlineOpen());
        QCOMPARE(lines(model.inlineItems()),
                 (QStringList{"Hotel / Movie", "Golf / Movie", "Foxtrot / Movie"}));
        QVERIFY(m_routes.log.isEmpty());
        model.openInline(1);
        QCOMPARE(m_routes.log, QStringList{"film page Golf"});
        // Reset between the two openings so that the resume call reaches the routes.
        NavGuard::reset();
        model.resume();
        QCOMPARE(m_routes.log, (QStringList{"film page Golf", "film page Hotel"}));
        model.activate(1);
        QVERIFY(!model.inlineOpen());
        QCOMPARE(model.inlineItems()->rowCount(), 0);

        // Open, then the list is emptied: the flag falls back.
        model.activate(1);
        QVERIFY(model.inlineOpen());
        // Clearing recents while the list is open folds it and drops the resume bar. A later
        // activate on the now empty Continue does not unfold it again.
        app.clearRecents();
        QVERIFY(!model.inlineOpen());
        QCOMPARE(model.inlineItems()->rowCount(), 0);
        QVERIFY(!model.hasResume());
        model.activate(1);
        QVERIFY(!model.inlineOpen());
        QCOMPARE(model.inlineItems()->rowCount(), 0);
    }

    // Wide: "Continue" opens the latest title at once, without a queue.
    void wideContinue_data() {
        QTest::addColumn<QString>("latest"); // "film", "channel", "series"
        QTest::addColumn<QString>("opened");
        QTest::newRow("a film: its page") << "film" << "film page Golf";
        QTest::newRow("a series: its page") << "series" << "series page Juliet";
        QTest::newRow("a channel: the player, no queue") << "channel" << "player Bravo TV";
    }
    void wideContinue() {
        QFETCH(QString, latest);
        QFETCH(QString, opened);
        AppState &app = m_account.app();
        // Echo goes first so that the title under test is the latest. The open must pick that
        // title, not simply the only one watched.
        app.markWatched(m_account.film(1));
        app.markWatched(latest == u"film"     ? m_account.film(3)
                        : latest == u"series" ? m_account.series(1)
                                              : m_account.channel(2));
        // watchPage is turned off for this test, and init() does not set it back.
        m_account.settings().set(QStringLiteral("watchPage"), Json(false));
        IndexHomeModel model;
        model.setStates(&app, &m_account.settings());
        // In wide form, Continue also returns -1, but it opens the latest title at once through
        // the routes. It leaves no inline list and no resume bar, which only the narrow form
        // shows.
        QCOMPARE(model.activate(model.continueRow()), -1);
        QCOMPARE(m_routes.log, QStringList{opened});
        QVERIFY(!model.inlineOpen());
        QVERIFY(!model.hasResume());
    }

    // --- The view in a window ---

    // Wide and narrow by the window's width and TV mode; the selected word has the focus on
    // arrival in every form.
    void forms_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("focus");
        // By these rows, 800 and wider is wide and 799 is narrow, while TV mode keeps a 600-wide
        // window wide. The focused row is 1 whenever a film was watched, and 0 otherwise.
        QTest::newRow("1280, nothing watched") << 1280 << false << false << true << "indexRow0";
        QTest::newRow("1280, watched") << 1280 << false << true << true << "indexRow1";
        QTest::newRow("799: narrow") << 799 << false << true << false << "indexRow1";
        QTest::newRow("800: wide") << 800 << false << false << true << "indexRow0";
        QTest::newRow("600 in TV mode: wide") << 600 << true << true << true << "indexRow1";
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, watched);
        QFETCH(bool, wide);
        QFETCH(QString, focus);
        if (watched) m_account.app().markWatched(m_account.film(1));
        // The view is built after the watch, so the model starts its selection with the recent
        // title already in place.
        View view(m_account, tv, QSize(width, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), focus);
        QCOMPARE(view.shown("indexPanel"), wide);
        QCOMPARE(view.shown("indexClock"), wide);
        // The hint shows only when both wide and in TV mode. The resume bar shows only when narrow
        // with something watched. Search shows in every form.
        QCOMPARE(view.shown("indexHint"), wide && tv);
        QCOMPARE(view.shown("indexResume"), !wide && watched);
        QVERIFY(view.shown("indexSearch"));
        // Narrow here means 799 wide, which stays at the 72 limit. Wide is 64 whatever the width.
        QCOMPARE(view.model()->wordSize(), wide ? 64.0 : 72.0);
    }

    // Wide: Down and Up move between the words and the panel follows; Up from the first word
    // reaches the Search button (OK: tab 5); Down stops on the last word; OK on a word switches to
    // its tab, on "Continue" opens the latest title.
    void wideKeys() {
        // One watched film makes "Continue" the word that has focus on arrival, and puts its count
        // in the heading.
        m_account.app().markWatched(m_account.film(2));
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        IndexHomeModel *model = view.model();
        QTRY_COMPARE(view.focused(), QStringLiteral("indexRow1"));
        // The heading item shows the upper-case form of the model's heading.
        QCOMPARE(view.text("indexHeading"), QStringLiteral("CONTINUE · 1 TITLE"));
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("indexRow2"));
        QCOMPARE(model->selection(), 2);
        QCOMPARE(view.text("indexHeading"), QStringLiteral("IN MOVIES"));
        QTest::keyClick(&view.window, Qt::Key_Up);
        QTest::keyClick(&view.window, Qt::Key_Up);
        QCOMPARE(view.focused(), QStringLiteral("indexRow0"));
        QCOMPARE(view.text("indexHeading"), QStringLiteral("ON NOW"));
        // Up from the first word moves focus to the Search button, but the model's selection stays
        // at 0. Return there asks for tab 5.
        QTest::keyClick(&view.window, Qt::Key_Up);
        QCOMPARE(view.focused(), QStringLiteral("indexSearch"));
        QCOMPARE(model->selection(), 0);
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(view.asked(), QList<int>{5});
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("indexRow0"));
        // Eight presses pass the six words, and focus stops on the last one, Settings.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("indexRow5"));
        QCOMPARE(view.text("indexHeading"), QStringLiteral("SETTINGS"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(view.asked(), (QList<int>{5, 6}));
        QTest::keyClick(&view.window, Qt::Key_Up);
        QTest::keyClick(&view.window, Qt::Key_Up);
        // Three Ups from Settings reach Movies, whose OK asks for tab 3. One more Up reaches
        // Continue, whose OK opens Foxtrot and asks for no tab.
        QTest::keyClick(&view.window, Qt::Key_Up);
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(view.asked(), (QList<int>{5, 6, 3}));
        QTest::keyClick(&view.window, Qt::Key_Up);
        QCOMPARE(view.focused(), QStringLiteral("indexRow1"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{"film page Foxtrot"});
        QCOMPARE(view.asked(), (QList<int>{5, 6, 3}));
    }

    // Narrow: OK on "Continue" unfolds the recent titles under it, Down enters them and OK opens
    // one; OK on "Continue" again folds them. The resume bar closes the list.
    void narrowKeys() {
        AppState &app = m_account.app();
        for (int n : {1, 2, 3, 4})
            app.markWatched(m_account.film(n));
        // Short enough that the list scrolls.
        View view(m_account, false, QSize(600, 480));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("indexRow1"));
        QVERIFY(!view.shown("indexInline"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QTRY_VERIFY(view.shown("indexInline"));
        // Down from the unfolded Continue enters its first inline title before any word below it.
        // The second title is Golf.
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("indexInline0"));
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("indexInline1"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.log, QStringList{"film page Golf"});
        // Two Downs from the second title pass the third and reach Movies (row 2). Four Ups go
        // back through the three inline titles to Continue.
        QTest::keyClick(&view.window, Qt::Key_Down);
        QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("indexRow2"));
        QTest::keyClick(&view.window, Qt::Key_Up);
        QTest::keyClick(&view.window, Qt::Key_Up);
        QTest::keyClick(&view.window, Qt::Key_Up);
        QTest::keyClick(&view.window, Qt::Key_Up);
        QCOMPARE(view.focused(), QStringLiteral("indexRow1"));
        QTest::keyClick(&view.window, Qt::Key_Return);
        QTRY_VERIFY(!view.shown("indexInline"));
        // With the list folded, eight Downs pass Movies through Settings and stop on the resume
        // bar, the last item that can take focus.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(&view.window, Qt::Key_Down);
        QCOMPARE(view.focused(), QStringLiteral("indexResume"));
        // The list scrolled the bar into the window.
        QQuickItem *bar = view.find("indexResume");
        // Waits until the bar's bottom edge is inside the window, which shows that the list
        // scrolled to the focused bar.
        QTRY_VERIFY(bar->mapToScene(QPointF(0, bar->height())).y() <= view.window.height());
        // Reset so that the bar's OK reaches the routes after the earlier opening of Golf.
        NavGuard::reset();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.log, (QStringList{"film page Golf", "film page Hotel"}));
        QCOMPARE(view.asked(), QList<int>{});
    }

private:
    // The home view in a window of its own, loaded from its registered file inside a TV scope under
    // a shell marker that records the tabs asked for.
    struct View : LauncherView {
        // Loads the home under the name "indexList" with the shared fixture, the TV flag and the
        // window size. It searches the loaded items for named objects.
        View(Account &account, bool tv, QSize size)
            : LauncherView(*account.f, QStringLiteral("indexList"), tv, size) {
            search = LauncherFind::Items;
        }
        IndexHomeModel *model() const {
            // Reads the view's "model" property. This gives null when it does not hold an
            // IndexHomeModel.
            return qobject_cast<IndexHomeModel *>(home->property("model").value<QObject *>());
        }
        QString text(const char *name) const {
            // Reads an item's "shown" property rather than its text. It returns an empty string
            // when no item has that name.
            QQuickItem *item = find(QString::fromLatin1(name));
            return item ? item->property("shown").toString() : QString();
        }
        // The tabs the shell marker recorded, in the order they were asked for.
        QList<int> asked() const { return tabs(); }
    };
};

QTEST_MAIN(TstIndexHome)
#include "tst_index_home.moc"
