// The watch page's panes over a real application state and a page that has not begun playing:
// the description's cut and its flip, the rating and the facts line, the action buttons' states
// and what they change, other copies and related titles of a film and of an episode, the season
// picker, the channel window and its rows, and the now and next card.
#include "app_state_fixture.h"
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "series_rules.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "watch_panes.h"
#include "watch_session.h"

#include <QSignalSpy>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// A host for a page that is never begun: only the settings are read.
class IdleHost final : public PlayerHost {
public:
    // Every override answers with an empty, false or null value and ignores what it is given, so
    // nothing a page does here is stored. Because makePlayer gives nullptr, a session built on
    // this host must never be begun.
    PlayerPrefs prefs() const override { return {}; }
    void setSetting(const QString &, const Json &, bool) override {}
    ItemList alternatesFor(const MediaItem &) override { return {}; }
    void savePosition(const MediaItem &, std::chrono::milliseconds, std::chrono::milliseconds,
                      bool) override {}
    void markWatched(const MediaItemPtr &) override {}
    QCoro::Task<QList<EpgEntry>> epg(MediaItem) override { co_return QList<EpgEntry>(); }
    bool isFavorite(const MediaItem &) override { return false; }
    void toggleFavorite(const MediaItem &) override {}
    bool isDead(const MediaItem &) override { return false; }
    WakeLock *wakeLock() override { return nullptr; }
    QObject *lifecycle() override { return nullptr; }
    void setBusy(bool) override {}
    std::unique_ptr<Player> makePlayer(const PlayerOptions &) override { return nullptr; }
};

// Routes that only record what they are asked.
struct RecordingRoutes : ItemRoutes {
    // Each route call appends exactly one line in call order, so a test can compare the whole log
    // against an exact list.
    QStringList log;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &) override {
        // The page kind is logged as its enum's integer, for example "page N Parks and
        // Recreation", which the episode test rebuilds with int(ItemPage::seriesPage).
        log << QStringLiteral("page %1 %2").arg(int(page)).arg(item.name);
    }
    void openChannelPage(const MediaItem &channel) override { log << u"channel "_qs + channel.name; }
    void play(const PlayRequest &r) override { log << u"play "_qs + r.item.name; }
    void message(const QString &text) override { log << u"message "_qs + text; }
};

// A library from a loopback Xtream server: four films (two copies of one, another of the same
// category, one of another) and three series (two of one category).
struct Library {
    // Members are built in declaration order, so the fake server exists before the state fixture
    // and the host, and is destroyed after both.
    FakeXtream xt;
    StateFixture f;
    IdleHost host;

    Library() {
        // Category 10 holds both Dune copies and Arrival, and category 11 holds only Heat; the
        // film tests rely on this split.
        xt.setList(
            XtreamList::MovieCategories,
            QByteArray(
                R"j([{"category_id":"10","category_name":"Sci-Fi"},{"category_id":"11","category_name":"Crime"}])j"));
        xt.setList(XtreamList::Movies, QByteArray(R"j([
 {"name":"Dune (2021) 1080p","stream_id":201,"rating":"7.5","category_id":"10","container_extension":"mkv"},
 {"name":"Dune (2021) 4K","stream_id":202,"rating":"7.5","category_id":"10","container_extension":"mkv"},
 {"name":"Arrival (2016)","stream_id":203,"rating":"8.0","category_id":"10","container_extension":"mkv"},
 {"name":"Heat (1995)","stream_id":204,"rating":"8.3","category_id":"11","container_extension":"mkv"}])j"));
        xt.setList(
            XtreamList::SeriesCategories,
            QByteArray(
                R"j([{"category_id":"20","category_name":"Comedy"},{"category_id":"21","category_name":"Drama"}])j"));
        // "The Office" and "Parks and Recreation" share category 20 and "The Wire" is alone in 21,
        // so the only series related to The Office is Parks.
        xt.setList(XtreamList::Series, QByteArray(R"j([
 {"name":"The Office","series_id":301,"rating":"8.9","category_id":"20"},
 {"name":"Parks and Recreation","series_id":302,"rating":"8.6","category_id":"20"},
 {"name":"The Wire","series_id":303,"rating":"9.3","category_id":"21"}])j"));
        // The live lists answer with empty arrays, so the catalog built from this source has films
        // and series but no channels.
        for (XtreamList l : {XtreamList::LiveCategories, XtreamList::Live})
            xt.setList(l, QByteArray("[]"));
        // waitTask blocks until the source has been added; settle() then runs before any lookup by
        // name reads the shown catalog.
        waitTask(f.app->addSource(xtreamSource(u"X"_qs, xt.serverAddress(), u"alice"_qs, u"secret"_qs)));
        f.settle();
    }

    // Searches the shown catalog's films first, then its series, by exact name; the first match
    // wins.
    MediaItemPtr named(const QString &name) const {
        const CatalogPtr shown = f.app->shown();
        for (const ItemList *list : {&shown->movies, &shown->series})
            for (const MediaItemPtr &item : *list)
                if (item->name == name) return item;
        // qFatal aborts the whole test run, so callers may dereference the result without a null
        // check.
        qFatal("no item %s", qPrintable(name));
    }

    // Copies the named film into a watch-page request; the session is given the idle host, which
    // plays nothing.
    std::unique_ptr<WatchSession> filmPage(const QString &name) {
        PlayRequest r;
        r.item = *named(name);
        r.watchPage = true;
        return std::make_unique<WatchSession>(r, &host);
    }

    // An episode of "The Office" with seasons as given (episode counts per season).
    std::unique_ptr<WatchSession> episodePage(const QList<int> &seasons, int season, int number) {
        // The series item is looked up by name, so "The Office" must be in the library's series
        // list.
        const MediaItemPtr series = named(u"The Office"_qs);
        PlayRequest r;
        // Seasons are numbered from 1 in list order; {3, 2} gives S1E1 to S1E3, then S2E1 and
        // S2E2, all appended to watchEpisodes in that order.
        for (int s = 0; s < seasons.size(); ++s)
            for (int e = 1; e <= seasons[s]; ++e) {
                Episode ep;
                // The id is the season number followed by the episode number padded to two digits;
                // season 1, episode 2 gives "102".
                ep.id = QStringLiteral("%1%2").arg(s + 1).arg(e, 2, 10, QLatin1Char('0'));
                ep.season = s + 1;
                ep.episodeNum = e;
                ep.title = QStringLiteral("Episode %1").arg(e);
                ep.minutes = 22;
                const MediaItemPtr item = makeItem(series::episodeItem(*series, ep));
                r.watchEpisodes.append({ep, item});
                // Only the episode matching both season and number becomes the request's item;
                // with no match the item stays default-constructed.
                if (s + 1 == season && e == number) r.item = *item;
            }
        r.series = *series;
        r.watchPage = true;
        return std::make_unique<WatchSession>(r, &host);
    }
};

// A bare live item whose id is its number and whose name is "Channel N", with no source or URL.
MediaItemPtr channel(int i) {
    MediaItem m;
    m.kind = MediaKind::live;
    m.id = QString::number(i);
    m.name = QStringLiteral("Channel %1").arg(i);
    return makeItem(std::move(m));
}

// Channels are numbered from 1, so channel N sits at index N - 1 of the list.
ItemList channels(int count) {
    ItemList::Vector v;
    for (int i = 1; i <= count; ++i)
        v.push_back(channel(i));
    return ItemList(std::move(v));
}

// Reads only each row's number, in model order, so tests can compare the window against a plain
// range.
QList<int> numbers(const WatchChannelRows &rows) {
    QList<int> out;
    for (const WatchChannelRows::Row &r : rows.rows())
        out << r.number;
    return out;
}

// Inclusive at both ends; first greater than last gives an empty list.
QList<int> range(int first, int last) {
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

// A row without a "key" entry contributes an empty string rather than being skipped.
QStringList keysOf(const QVariantList &rows) {
    QStringList out;
    for (const QVariant &v : rows)
        out << v.toMap().value(u"key"_qs).toString();
    return out;
}

} // namespace

// Each test builds its own library or state fixture; only the Pages and ItemRouter singletons
// outlive a test, and cleanup resets them.
class TestWatchPanes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Clearing the routes matters because episodePage installs a RecordingRoutes that lives on its
    // stack and is gone once that test returns.
    void cleanup() {
        Pages::instance().closeAll();
        ItemRouter::instance().setRoutes(nullptr);
    }

    // The description: whole up to 260 characters, else 4 lines and "Show more" until flipped;
    // the subject's plot without details; the placeholder without either.
    void description_data() {
        // -1 means setInfo is never called; 0 means details are given with an empty overview. Both
        // rows expect the placeholder.
        QTest::addColumn<int>("overview"); // characters; -1: no details
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("placeholder");
        // 260 is the largest length shown whole; one more character cuts the text to 4 lines
        // behind a "more" button.
        QTest::newRow("260: whole") << 260 << 0 << u"none"_qs << false;
        QTest::newRow("261: cut") << 261 << 4 << u"more"_qs << false;
        QTest::newRow("blank overview, no plot") << 0 << 0 << u"none"_qs << true;
        QTest::newRow("no details") << -1 << 0 << u"none"_qs << true;
    }
    void description() {
        QFETCH(int, overview);
        QFETCH(int, lines);
        QFETCH(QString, button);
        QFETCH(bool, placeholder);
        Library lib;
        auto page = lib.filmPage(u"Arrival (2016)"_qs);
        WatchPanes panes(lib.f.app.get(), lib.f.settings.get(), page.get());
        // A string of overview 'x' characters; the -1 row is clamped to an empty string and is
        // never passed on.
        const QString text(overview < 0 ? 0 : overview, u'x');
        if (overview >= 0) {
            TmdbInfo info;
            info.overview = text;
            panes.setInfo(std::optional<TmdbInfo>(info));
        }
        QCOMPARE(panes.placeholder(), placeholder);
        // With the placeholder showing, the description is empty even when an empty overview was
        // set.
        QCOMPARE(panes.description(), placeholder ? QString() : text);
        QCOMPARE(panes.descriptionLines(), lines);
        QCOMPARE(panes.moreButton(), button);
        // The flip, handed back by the page.
        page->togglePlot();
        QCOMPARE(panes.descriptionLines(), 0);
        QCOMPARE(panes.moreButton(), button == u"more" ? u"less"_qs : button);
        // A second flip restores the first state, so the flip toggles and does not latch.
        page->togglePlot();
        QCOMPARE(panes.moreButton(), button);
    }

    // The facts line: year, running time, rating, age rating, the name's quality first; the
    // rating from the details' vote (none when 0), else the item's own.
    void facts_data() {
        // Facts are joined by two spaces, a middle dot and two spaces; the runtime of 155 minutes
        // is shown as "2h 35m".
        QTest::addColumn<QString>("film");
        QTest::addColumn<bool>("details");
        QTest::addColumn<double>("vote"); // < 0: none
        QTest::addColumn<QString>("facts");
        // A vote of 8.04 is shown to one decimal as "★ 8.0", in place of the item's own 7.5.
        QTest::newRow("all, in order")
            << u"Dune (2021) 4K"_qs << true << 8.04 << u"2021  ·  2h 35m  ·  ★ 8.0  ·  PG-13  ·  4K"_qs;
        // A vote of exactly 0 drops the rating altogether rather than falling back to the item's
        // 7.5.
        QTest::newRow("vote 0 hides the item's rating")
            << u"Dune (2021) 4K"_qs << true << 0.0 << u"2021  ·  2h 35m  ·  PG-13  ·  4K"_qs;
        QTest::newRow("no vote: the item's rating")
            << u"Dune (2021) 4K"_qs << true << -1.0 << u"2021  ·  2h 35m  ·  ★ 7.5  ·  PG-13  ·  4K"_qs;
        QTest::newRow("no details") << u"Dune (2021) 1080p"_qs << false << -1.0 << u"★ 7.5  ·  1080p"_qs;
        // Arrival's name carries no quality tag, so the 1920×1080 tech info supplies "1080p", and
        // the vote of 6.96 is rounded to "★ 7.0".
        QTest::newRow("no tag: the file's resolution")
            << u"Arrival (2016)"_qs << true << 6.96 << u"2021  ·  2h 35m  ·  ★ 7.0  ·  PG-13  ·  1080p"_qs;
    }
    void facts() {
        QFETCH(QString, film);
        QFETCH(bool, details);
        QFETCH(double, vote);
        QFETCH(QString, facts);
        Library lib;
        auto page = lib.filmPage(film);
        WatchPanes panes(lib.f.app.get(), lib.f.settings.get(), page.get());
        if (details) {
            TmdbInfo info;
            info.year = u"2021"_qs;
            info.runtime = 155;
            // For the negative rows voteAverage is left unset, which differs from setting it to 0,
            // as the second row shows.
            if (vote >= 0) info.voteAverage = vote;
            info.certification = u"PG-13"_qs;
            TechInfo tech;
            tech.width = 1920;
            tech.height = 1080;
            info.tech = tech;
            panes.setInfo(std::optional<TmdbInfo>(info));
        }
        QCOMPARE(panes.facts(), facts);
    }

    // Genres, directors, the first six cast names and the trailer come from the details.
    void credits() {
        Library lib;
        auto page = lib.filmPage(u"Arrival (2016)"_qs);
        WatchPanes panes(lib.f.app.get(), lib.f.settings.get(), page.get());
        QVERIFY(!panes.hasTrailer());
        QVERIFY(panes.directors().isEmpty());
        TmdbInfo info;
        // The blank " " genre is expected to be dropped, leaving two genres.
        info.genres = {u"Drama"_qs, u" "_qs, u"Sci-Fi"_qs};
        info.directors = {u"Denis Villeneuve"_qs, u"Ann Lee"_qs};
        // Eight cast members are given; the cast line must stop at the first six.
        for (int i = 1; i <= 8; ++i)
            info.cast.append(Person{QStringLiteral("P%1").arg(i), std::nullopt, std::nullopt});
        info.trailerKey = u"abc"_qs;
        panes.setInfo(std::optional<TmdbInfo>(info));
        QCOMPARE(panes.genres(), (QStringList{u"Drama"_qs, u"Sci-Fi"_qs}));
        QCOMPARE(panes.directors(), u"Directed by Denis Villeneuve, Ann Lee"_qs);
        QCOMPARE(panes.castLine(), u"P1, P2, P3, P4, P5, P6"_qs);
        QVERIFY(panes.hasTrailer());
    }

    // A film: its other copies by their quality, related films of its category (not itself, not
    // its copies' category elsewhere), no episodes.
    void filmCopiesAndRelated() {
        Library lib;
        auto page = lib.filmPage(u"Dune (2021) 1080p"_qs);
        WatchPanes panes(lib.f.app.get(), lib.f.settings.get(), page.get());
        QCOMPARE(panes.title(), u"Dune (2021) 1080p"_qs);
        QVERIFY(panes.secondLine().isEmpty());
        // The 1080p copy's only sibling is the 4K one, labelled by its quality tag alone.
        QCOMPARE(panes.copies().size(), 1);
        const QVariantMap copy = panes.copies().first().toMap();
        QCOMPARE(copy.value(u"key"_qs).toString(), lib.named(u"Dune (2021) 4K"_qs)->key());
        QCOMPARE(copy.value(u"label"_qs).toString(), u"4K"_qs);
        const QStringList related = keysOf(panes.related());
        QVERIFY(related.contains(lib.named(u"Arrival (2016)"_qs)->key()));
        // Heat is in the other film category, and the page's own item must never appear among the
        // related titles.
        QVERIFY(!related.contains(lib.named(u"Heat (1995)"_qs)->key()));
        QVERIFY(!related.contains(page->itemKey()));
        for (const QVariant &v : panes.related())
            QVERIFY(!v.toMap().value(u"series"_qs).toBool());
        const QVariantMap arrival =
            panes.related().at(related.indexOf(lib.named(u"Arrival (2016)"_qs)->key())).toMap();
        // A related row's line is its category name and its rating, joined like the facts line.
        QCOMPARE(arrival.value(u"line"_qs).toString(), u"Sci-Fi  ·  ★ 8.0"_qs);
        QVERIFY(panes.episodes().isEmpty());
        QVERIFY(panes.seasonLabels().isEmpty());
    }

    // An episode: the series' heading, no other copies, related series of the series' category,
    // and a related series opens its page.
    void episodePage() {
        Library lib;
        // Seasons of 3 and 2 episodes, opened on S1E2; the heading becomes the series, and the
        // episode moves to the second line.
        auto page = lib.episodePage({3, 2}, 1, 2);
        WatchPanes panes(lib.f.app.get(), lib.f.settings.get(), page.get());
        QCOMPARE(panes.title(), u"The Office"_qs);
        // The second line uses single spaces around its dots, unlike the facts line.
        QCOMPARE(panes.secondLine(), u"S1 · E2 · Episode 2"_qs);
        QCOMPARE(panes.subjectKey(), lib.named(u"The Office"_qs)->key());
        QVERIFY(panes.copies().isEmpty());
        const QString parks = lib.named(u"Parks and Recreation"_qs)->key();
        // Only Parks shares The Office's category, so it is the one related row, flagged as a
        // series.
        QCOMPARE(keysOf(panes.related()), QStringList{parks});
        QVERIFY(panes.related().first().toMap().value(u"series"_qs).toBool());
        // The series' rating without details.
        QCOMPARE(panes.facts(), u"★ 8.9"_qs);

        RecordingRoutes routes;
        NavGuard::reset();
        // The recorder replaces the real routes, so openRelated only logs; cleanup clears the
        // recorder afterwards.
        ItemRouter::instance().setRoutes(&routes);
        panes.openRelated(parks);
        QCOMPARE(routes.log,
                 QStringList{QStringLiteral("page %1 Parks and Recreation").arg(int(ItemPage::seriesPage))});
    }

    // The season picker: one label per season with two or more, the shown season's episodes, the
    // current one marked; choosing a season shows its episodes. One season: no picker.
    void seasons_data() {
        // shown is the number of episodes in season 1, since every page here opens on S1E2.
        QTest::addColumn<QList<int>>("seasons");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("shown");
        QTest::newRow("two seasons") << QList<int>{3, 2} << QStringList{u"Season 1"_qs, u"Season 2"_qs} << 3;
        QTest::newRow("one season") << QList<int>{4} << QStringList{} << 4;
    }
    void seasons() {
        QFETCH(QList<int>, seasons);
        QFETCH(QStringList, labels);
        QFETCH(int, shown);
        Library lib;
        auto page = lib.episodePage(seasons, 1, 2);
        WatchPanes panes(lib.f.app.get(), lib.f.settings.get(), page.get());
        QCOMPARE(panes.seasonLabels(), labels);
        // Without a picker the season index is -1; otherwise it is 0-based, so season 1 gives 0.
        QCOMPARE(panes.seasonIndex(), labels.isEmpty() ? -1 : 0);
        QCOMPARE(panes.episodes().size(), shown);
        // Row 1 is E2: its title is "number. title", its facts come from the 22 minutes, and its
        // progress is -1 because nothing was watched.
        const QVariantMap second = panes.episodes().at(1).toMap();
        QVERIFY(second.value(u"current"_qs).toBool());
        QVERIFY(!panes.episodes().at(0).toMap().value(u"current"_qs).toBool());
        QCOMPARE(second.value(u"title"_qs).toString(), u"2. Episode 2"_qs);
        QCOMPARE(second.value(u"facts"_qs).toString(), u"22 min"_qs);
        QCOMPARE(second.value(u"progress"_qs).toDouble(), -1.0);
        if (labels.isEmpty()) return;
        // The index is 0-based, so choosing 1 moves the session itself to season 2; the current
        // episode is in season 1, so no row there is marked.
        panes.chooseSeason(1);
        QCOMPARE(page->season(), 2);
        QCOMPARE(panes.seasonIndex(), 1);
        QCOMPARE(panes.episodes().size(), seasons.at(1));
        for (const QVariant &v : panes.episodes())
            QVERIFY(!v.toMap().value(u"current"_qs).toBool());
    }

    // My list, the watched mark and collections reach the state, and the panes follow it.
    void buttons() {
        Library lib;
        auto page = lib.episodePage({3}, 1, 1);
        WatchPanes panes(lib.f.app.get(), lib.f.settings.get(), page.get());
        const MediaItemPtr series = lib.named(u"The Office"_qs);
        QVERIFY(!panes.favorite());
        // My list on an episode page marks the series, never the episode.
        panes.toggleFavorite();
        QVERIFY(lib.f.app->isFavorite(*series));
        QVERIFY(!lib.f.app->isFavorite(page->current()));
        QVERIFY(panes.favorite());
        QVERIFY(!panes.watched());
        // The watched mark goes the other way: it lands on the episode, not the series, and the
        // episode's row follows.
        panes.toggleWatched();
        QVERIFY(lib.f.app->isWatched(page->current()));
        QVERIFY(!lib.f.app->isWatched(*series));
        QVERIFY(panes.watched());
        QVERIFY(panes.episodes().at(0).toMap().value(u"watched"_qs).toBool());
        panes.toggleWatched();
        QVERIFY(!lib.f.app->isWatched(page->current()));
        QVERIFY(!panes.watched());
        // A change made elsewhere shows too.
        lib.f.app->toggleFavorite(*series);
        QVERIFY(!panes.favorite());
        // Collections do not notify: the panes look again when asked.
        QVERIFY(!panes.inCollection());
        QVERIFY(lib.f.app->createCollection(u"Sitcoms"_qs));
        lib.f.app->toggleInCollection(u"Sitcoms"_qs, *series);
        panes.refresh();
        QVERIFY(panes.inCollection());
    }

    // The channel window: the whole list up to 100 channels, else 100 around the current one
    // inside the list; fewer than two channels: no list.
    void channelWindow_data() {
        // first and last are channel numbers counted from 1; first 0 means no channel list at all.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current"); // counted from 1
        QTest::addColumn<int>("first");   // 0: no list
        QTest::addColumn<int>("last");
        // The window keeps 100 rows and puts the current channel 8 rows from its start when it
        // can: at 120 it gives 112 to 211, while at 200 it is pushed back to 151 to 250 to end at
        // the last channel.
        QTest::newRow("250, at 200") << 250 << 200 << 151 << 250;
        // Near the start the window cannot begin before channel 1, so channel 5 gives 1 to 100.
        QTest::newRow("250, at 5") << 250 << 5 << 1 << 100;
        QTest::newRow("250, at 120") << 250 << 120 << 112 << 211;
        QTest::newRow("100: all") << 100 << 100 << 1 << 100;
        QTest::newRow("2") << 2 << 1 << 1 << 2;
        QTest::newRow("1: none") << 1 << 1 << 0 << 0;
    }
    void channelWindow() {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(int, first);
        QFETCH(int, last);
        StateFixture f;
        IdleHost host;
        const ItemList list = channels(count);
        PlayRequest r;
        // current counts from 1, so the request's item is at index current - 1 of a queue holding
        // the whole list.
        r.item = *list.at(current - 1);
        r.queue = list;
        WatchSession page(r, &host);
        WatchPanes panes(f.app.get(), f.settings.get(), &page);
        QCOMPARE(panes.channelList(), first > 0);
        QCOMPARE(numbers(*panes.channels()), first > 0 ? range(first, last) : QList<int>{});
        // Exactly one row, the current channel's, carries the current flag.
        for (const WatchChannelRows::Row &row : panes.channels()->rows())
            QCOMPARE(row.current, row.number == current);
        QCOMPARE(panes.channelName(), QStringLiteral("Channel %1").arg(current));
    }

    // A window that slides keeps the rows that stay: the ones gone removed, the new inserted,
    // never a reset.
    void channelRowsSlide() {
        WatchChannelRows rows;
        // Builds rows of key, number, name, two empty fields and the current flag, so each window
        // can be compared to its expected rows.
        const auto window = [](int first, int last, int current) {
            QList<WatchChannelRows::Row> out;
            for (int i = first; i <= last; ++i)
                out.append(
                    {QString::number(i), i, QStringLiteral("Channel %1").arg(i), {}, {}, i == current});
            return out;
        };
        rows.set(window(1, 100, 5));
        // The spies start after the first fill, so only the slide's signals are counted.
        QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        // Going from 1–100 to 3–102 keeps channels 3 to 100 at rows 0 to 97, so the model removes
        // rows 0–1 and then inserts rows 98–99.
        rows.set(window(3, 102, 11));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(removed.size(), 1);
        // Row signals carry parent, first and last, so arguments 1 and 2 are the first and last
        // row.
        QCOMPARE(removed.first().at(1).toInt(), 0);
        QCOMPARE(removed.first().at(2).toInt(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 98);
        QCOMPARE(inserted.first().at(2).toInt(), 99);
        // One dataChanged clears channel 5's current flag and one sets it on channel 11; the rows
        // that only shift are not reported.
        QCOMPARE(changed.size(), 2); // channel 5 no longer current, channel 11 current
        QCOMPARE(rows.rows(), window(3, 102, 11));
        // Back the other way.
        rows.set(window(1, 100, 2));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(rows.rows(), window(1, 100, 2));
        // Another list altogether.
        rows.set(window(300, 310, 301));
        QCOMPARE(rows.rows(), window(300, 310, 301));
    }

    // The now and next card by the clock.
    void nowAndNext_data() {
        // Each entry starts the given minutes after noon and lasts 30 minutes.
        QTest::addColumn<QList<qint64>>("starts"); // minutes from the clock, each 30 long
        QTest::addColumn<bool>("now");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("nowTitle");
        QTest::addColumn<QString>("nextTitle");
        QTest::addColumn<double>("progress");
        QTest::newRow("future only: next")
            << QList<qint64>{10, 40} << false << true << QString() << u"P10"_qs << 0.0;
        // The entry from -15 to 15 minutes holds the clock and is 15 of its 30 minutes in, giving
        // 0.5; the first entry after it is next.
        QTest::newRow("now and next")
            << QList<qint64>{-15, 15, 45} << true << true << u"P-15"_qs << u"P15"_qs << 0.5;
        // Six minutes into a 30-minute entry gives a progress of 0.2.
        QTest::newRow("now only") << QList<qint64>{-6} << true << false << u"P-6"_qs << QString() << 0.2;
        // An entry that ended 30 minutes before the clock counts as neither now nor next.
        QTest::newRow("past only: none")
            << QList<qint64>{-60} << false << false << QString() << QString() << 0.0;
    }
    void nowAndNext() {
        QFETCH(QList<qint64>, starts);
        QFETCH(bool, now);
        QFETCH(bool, next);
        QFETCH(QString, nowTitle);
        QFETCH(QString, nextTitle);
        QFETCH(double, progress);
        StateFixture f;
        IdleHost host;
        PlayRequest r;
        r.item = *channel(1);
        WatchSession page(r, &host);
        WatchPanes panes(f.app.get(), f.settings.get(), &page);
        const QDateTime clock = QDateTime::fromMSecsSinceEpoch(kNoon);
        // A fixed clock at noon makes every case independent of the real time.
        panes.setClock([clock] { return clock; });
        QList<EpgEntry> guide;
        for (qint64 m : starts)
            guide.append({QStringLiteral("P%1").arg(m), kNoon + m * 60'000, kNoon + (m + 30) * 60'000});
        panes.setGuide(guide);
        QCOMPARE(panes.hasNow(), now);
        QCOMPARE(panes.hasNext(), next);
        QCOMPARE(panes.nowTitle(), nowTitle);
        QCOMPARE(panes.nextTitle(), nextTitle);
        QCOMPARE(panes.nowProgress(), progress);
        // Each time range shows a spaced en dash between its times only when that entry exists.
        QCOMPARE(panes.nowTimes().contains(u" – "), now);
        QCOMPARE(panes.nextTimes().contains(u" – "), next);
        // One channel: no list.
        QVERIFY(!panes.channelList());
        QCOMPARE(panes.channels()->rowCount(), 0);
    }

    // My list on a live page is the channel's.
    void liveFavourite() {
        StateFixture f;
        IdleHost host;
        const ItemList list = channels(3);
        PlayRequest r;
        // The middle of three channels; My list must mark this channel itself.
        r.item = *list.at(1);
        r.queue = list;
        WatchSession page(r, &host);
        WatchPanes panes(f.app.get(), f.settings.get(), &page);
        QVERIFY(!panes.favorite());
        panes.toggleFavorite();
        QVERIFY(f.app->isFavorite(*list.at(1)));
        QVERIFY(panes.favorite());
    }
};

// Builds the application object and runs every private slot in order, calling cleanup after each
// test.
QTEST_MAIN(TestWatchPanes)
#include "tst_watch_panes.moc"
