// A series' page: the episode to continue with and its line (minutes left, rounded), the season
// chips and the season on screen, marking a season, starting over, the playable items of the
// episodes (with the series' source name and headers), one real path from a loopback Xtream
// server's series info to the rows and the play request.
#include "app_state_fixture.h"
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "series_page_model.h"
#include "series_rules.h"
#include "support/factories.h"
#include "support/fake_xtream.h"

#include <QSignalSpy>
#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

Episode episode(int season, int number, const QString &title = {}, std::optional<int> minutes = 45) {
    Episode e;
    e.id = QStringLiteral("%1%2").arg(season).arg(number, 2, 10, QLatin1Char('0'));
    e.season = season;
    e.episodeNum = number;
    e.title = title.isEmpty() ? QStringLiteral("Chapter %1.%2").arg(season).arg(number) : title;
    e.url = QStringLiteral("http://x.test/series/%1.mkv").arg(e.id);
    e.minutes = minutes;
    return e;
}

QList<Episode> seasonOf(int season, int count) {
    QList<Episode> out;
    for (int i = 1; i <= count; ++i)
        out << episode(season, i);
    return out;
}

MediaItemPtr seriesItem(const QString &src = {}, std::optional<Headers> hdr = std::nullopt) {
    MediaItem s;
    s.kind = MediaKind::series;
    s.id = QStringLiteral("77");
    s.name = QStringLiteral("Harbour Lights");
    s.poster = QStringLiteral("http://img.test/harbour.jpg");
    s.cat = QStringLiteral("9");
    if (!src.isEmpty()) s.src = src;
    s.hdr = std::move(hdr);
    return makeItem(std::move(s));
}

// Answers given at once: the page's two requests without a network.
SeriesPageModel::Lookups given(QList<Episode> episodes, std::optional<TmdbInfo> info = std::nullopt) {
    SeriesPageModel::Lookups l;
    l.episodes = [episodes](MediaItem) -> QCoro::Task<QList<Episode>> { co_return episodes; };
    l.details = [info](MediaItem) -> QCoro::Task<std::optional<TmdbInfo>> { co_return info; };
    return l;
}

// Routes that keep every play request.
struct RecordingRoutes : ItemRoutes {
    QList<PlayRequest> plays;
    QStringList pages;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &) override {
        pages << QStringLiteral("%1 %2").arg(int(page)).arg(item.name);
    }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &r) override { plays << r; }
    void message(const QString &) override {}
};

// Installs recording routes for the life of a test.
struct Recorder {
    RecordingRoutes routes;
    Recorder() {
        ItemRouter::instance().setRoutes(&routes);
        NavGuard::reset();
    }
    ~Recorder() { ItemRouter::instance().setRoutes(nullptr); }
};

QStringList rowTitles(const SeriesPageModel &page) {
    QStringList out;
    for (const QVariant &v : page.rows())
        out << v.toMap().value(u"title"_qs).toString();
    return out;
}

QString factValue(const QVariantList &facts, const QString &label) {
    for (const QVariant &v : facts) {
        const QVariantList row = v.toList();
        if (row.value(0).toString() == label) return row.value(1).isNull() ? u"<none>"_qs : row.value(1).toString();
    }
    return u"<absent>"_qs;
}

std::unique_ptr<SeriesPageModel> openPage(StateFixture &f, const MediaItemPtr &series, const QList<Episode> &eps,
                                          std::optional<TmdbInfo> info = std::nullopt) {
    auto page = std::make_unique<SeriesPageModel>(f.app.get(), f.settings.get(), series, given(eps, info));
    if (!page->finished()) {
        QSignalSpy loaded(page.get(), &SeriesPageModel::loaded);
        loaded.wait(5000);
    }
    return page;
}

} // namespace

class TestSeriesPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() {
        Pages::instance().closeAll();
        ItemRouter::instance().setRoutes(nullptr);
    }

    // The continue button by the marks and positions of a season of five.
    void continueButton_data() {
        QTest::addColumn<QList<int>>("watched");   // episode numbers
        QTest::addColumn<int>("started");          // episode number with a saved position, 0 for none
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("plays");            // episode number played, 0 for none
        QTest::addColumn<qint64>("startMs");       // -1: from the beginning
        QTest::newRow("nothing watched or started") << QList<int>{} << 0 << u"Continue S1 · E1"_qs << 1 << qint64(-1);
        QTest::newRow("1 and 2 watched, 3 started")
            << QList<int>{1, 2} << 3 << u"Continue S1 · E3"_qs << 3 << qint64(600'000);
        QTest::newRow("1 to 3 watched, nothing after") << QList<int>{1, 2, 3} << 0 << u"Continue S1 · E4"_qs << 4
                                                        << qint64(-1);
        QTest::newRow("1 and 3 watched, 2 not") << QList<int>{1, 3} << 0 << u"Continue S1 · E4"_qs << 4 << qint64(-1);
        QTest::newRow("the last watched") << QList<int>{5} << 0 << u"Watch again from the start"_qs << 1 << qint64(0);
    }
    void continueButton() {
        QFETCH(QList<int>, watched);
        QFETCH(int, started);
        QFETCH(QString, label);
        QFETCH(int, plays);
        QFETCH(qint64, startMs);
        StateFixture f;
        const MediaItemPtr series = seriesItem();
        const QList<Episode> eps = seasonOf(1, 5);
        QList<MediaItemPtr> marked;
        for (int n : watched)
            marked << makeItem(series::episodeItem(*series, eps.at(n - 1)));
        f.app->setWatched(marked, true);
        if (started)
            f.app->savePosition(series::episodeItem(*series, eps.at(started - 1)), 600s, 2700s);
        auto page = openPage(f, series, eps);
        QCOMPARE(page->playLabel(), label);

        Recorder rec;
        page->playNext();
        QCOMPARE(rec.routes.plays.size(), 1);
        const PlayRequest &r = rec.routes.plays.constFirst();
        QCOMPARE(r.item.id, u"ep"_qs + eps.at(plays - 1).id);
        QCOMPARE(r.at ? qint64(r.at->count()) : qint64(-1), startMs);
        QCOMPARE(r.episodes.size(), 5);
        QVERIFY(r.episodes.sameAs(page->items()));
        if (startMs == 0) { // started over: every mark of the series cleared
            for (const MediaItemPtr &item : page->items())
                QVERIFY(!f.app->isWatched(*item));
            QCOMPARE(page->playLabel(), u"Continue S1 · E1"_qs);
        }
    }

    // With autoResume off, the continue button starts a started episode from the beginning.
    void continueWithoutAutoResume() {
        StateFixture f;
        f.settings->set(u"autoResume"_qs, Json(false));
        const MediaItemPtr series = seriesItem();
        const QList<Episode> eps = seasonOf(1, 3);
        f.app->savePosition(series::episodeItem(*series, eps.at(1)), 300s, 2700s);
        auto page = openPage(f, series, eps);
        QCOMPARE(page->playLabel(), u"Continue S1 · E2"_qs);
        Recorder rec;
        page->playNext();
        QCOMPARE(rec.routes.plays.size(), 1);
        QCOMPARE(rec.routes.plays[0].item.id, u"ep"_qs + eps.at(1).id);
        QVERIFY(!rec.routes.plays[0].at);
    }

    // The next-up line: the minutes left to the nearest minute when more than one is left, else
    // the episode's length.
    void nextUpLine_data() {
        QTest::addColumn<qint64>("leftMs"); // -1: no saved position
        QTest::addColumn<int>("minutes");   // the episode's length, 0 for unknown
        QTest::addColumn<QString>("line");
        QTest::newRow("90 s left") << qint64(90'000) << 45 << u"Low Tide · 2 min left"_qs;
        QTest::newRow("60 s left: the length") << qint64(60'000) << 45 << u"Low Tide · 45 min"_qs;
        QTest::newRow("61 s left") << qint64(61'000) << 45 << u"Low Tide · 1 min left"_qs;
        QTest::newRow("2 min 29 s left") << qint64(149'000) << 45 << u"Low Tide · 2 min left"_qs;
        QTest::newRow("2 min 30 s left, a half up") << qint64(150'000) << 45 << u"Low Tide · 3 min left"_qs;
        QTest::newRow("not started") << qint64(-1) << 45 << u"Low Tide · 45 min"_qs;
        QTest::newRow("no length, 30 s left") << qint64(30'000) << 0 << u"Low Tide"_qs;
    }
    void nextUpLine() {
        QFETCH(qint64, leftMs);
        QFETCH(int, minutes);
        QFETCH(QString, line);
        StateFixture f;
        const MediaItemPtr series = seriesItem();
        QList<Episode> eps = seasonOf(1, 3);
        eps[1] = episode(1, 2, u"Low Tide"_qs, minutes > 0 ? std::optional<int>(minutes) : std::nullopt);
        f.app->setWatched({makeItem(series::episodeItem(*series, eps.at(0)))}, true);
        if (leftMs >= 0) {
            const qint64 duration = 600'000; // (more than 97 % played would count as watched)
            f.app->savePosition(series::episodeItem(*series, eps.at(1)), std::chrono::milliseconds(duration - leftMs),
                                std::chrono::milliseconds(duration));
        }
        auto page = openPage(f, series, eps);
        QCOMPARE(page->playLabel(), u"Continue S1 · E2"_qs);
        QCOMPARE(page->nextLine(), line);
    }

    // The season chips, the season on screen, the hero's counts and the Details tab's counts.
    void seasons_data() {
        QTest::addColumn<QList<int>>("seasons");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("seasonCount");
        QTest::newRow("specials and two seasons") << QList<int>{2, 0, 1} << QStringList{u"Specials"_qs, u"Season 1"_qs, u"Season 2"_qs}
                                                  << u"3 seasons"_qs;
        QTest::newRow("a single season") << QList<int>{1} << QStringList{} << u"1 season"_qs;
        QTest::newRow("seasons 1 and 3") << QList<int>{3, 1} << QStringList{u"Season 1"_qs, u"Season 3"_qs}
                                         << u"2 seasons"_qs;
    }
    void seasons() {
        QFETCH(QList<int>, seasons);
        QFETCH(QStringList, chips);
        QFETCH(QString, seasonCount);
        StateFixture f;
        QList<Episode> eps;
        QList<int> sorted = seasons;
        std::sort(sorted.begin(), sorted.end());
        for (int s : sorted)
            eps << seasonOf(s, 2);
        auto page = openPage(f, seriesItem(), eps);
        QCOMPARE(page->seasonLabels(), chips);
        QVERIFY(page->meta().contains(seasonCount));
        QVERIFY(page->meta().contains(QString::number(eps.size()) + u" episodes"_qs));
        QCOMPARE(factValue(page->facts(), u"Seasons"_qs), QString::number(seasons.size()));
        QCOMPARE(factValue(page->facts(), u"Episodes"_qs), QString::number(eps.size()));
        // Nothing watched: the season of the first listed episode, chosen chip and rows alike.
        QCOMPARE(page->shownSeason(), sorted.first());
        QCOMPARE(page->seasonIndex(), chips.isEmpty() ? -1 : 0);
        QCOMPARE(page->seasonLine(), u"2 episodes · 0 watched"_qs);
        QCOMPARE(rowTitles(*page), (QStringList{eps.at(0).title, eps.at(1).title}));
        // Choosing the last chip shows that season.
        if (!chips.isEmpty()) {
            page->chooseSeason(int(chips.size()) - 1);
            QCOMPARE(page->shownSeason(), sorted.last());
            QCOMPARE(rowTitles(*page), (QStringList{eps.at(eps.size() - 2).title, eps.last().title}));
        }
    }

    // Marking a season keeps it on screen, also when the next episode then lies in another one;
    // the line and the button follow the marks.
    void markSeasonKeepsTheSeason() {
        StateFixture f;
        const MediaItemPtr series = seriesItem();
        const QList<Episode> eps = seasonOf(1, 2) + seasonOf(2, 3);
        QList<MediaItemPtr> first;
        for (int i = 0; i < 2; ++i)
            first << makeItem(series::episodeItem(*series, eps.at(i)));
        f.app->setWatched(first, true);
        f.app->savePosition(series::episodeItem(*series, eps.at(2)), 60s, 2700s);
        auto page = openPage(f, series, eps);
        QCOMPARE(page->playLabel(), u"Continue S2 · E1"_qs);
        QCOMPARE(page->shownSeason(), 2); // the season of the next episode
        QVERIFY(!page->seasonWatched());
        QCOMPARE(page->rows().at(0).toMap().value(u"progress"_qs).toDouble(), 60.0 / 2700.0);

        page->markSeason();
        QCOMPARE(page->playLabel(), u"Watch again from the start"_qs);
        QCOMPARE(page->shownSeason(), 2);
        QCOMPARE(page->seasonIndex(), 1);
        QVERIFY(page->seasonWatched());
        QCOMPARE(page->seasonLine(), u"3 episodes · 3 watched"_qs);
        for (const QVariant &v : page->rows()) {
            QVERIFY(v.toMap().value(u"watched"_qs).toBool());
            QCOMPARE(v.toMap().value(u"progress"_qs).toDouble(), -1.0); // the position went with the mark
        }
        QVERIFY(!f.app->resumeFor(*page->items().at(2)));

        page->markSeason(); // all watched: Mark season not watched
        QCOMPARE(page->shownSeason(), 2);
        QCOMPARE(page->seasonLine(), u"3 episodes · 0 watched"_qs);
        QCOMPARE(page->playLabel(), u"Continue S2 · E1"_qs);
        QVERIFY(f.app->isWatched(*page->items().at(0))); // the other season is left as it was
    }

    // A row's menu action turns its mark over; OK plays it with the whole list.
    void rowActions() {
        StateFixture f;
        const MediaItemPtr series = seriesItem();
        auto page = openPage(f, series, seasonOf(1, 3));
        page->toggleWatched(1);
        QVERIFY(f.app->isWatched(*page->items().at(1)));
        QVERIFY(page->rows().at(1).toMap().value(u"watched"_qs).toBool());
        QCOMPARE(page->playLabel(), u"Continue S1 · E3"_qs);
        page->toggleWatched(1);
        QVERIFY(!f.app->isWatched(*page->items().at(1)));

        f.app->savePosition(*page->items().at(2), 90s, 2700s);
        Recorder rec;
        page->playEpisode(2);
        QCOMPARE(rec.routes.plays.size(), 1);
        QCOMPARE(rec.routes.plays[0].at, std::optional<std::chrono::milliseconds>(90s));
        QCOMPARE(rec.routes.plays[0].episodes.size(), 3);
    }

    // "Watch again from the start" clears every mark and starts the first listed episode, the
    // specials' first when there are specials, at 0.
    void watchAgainStartsWithTheSpecials() {
        StateFixture f;
        const MediaItemPtr series = seriesItem();
        const QList<Episode> eps = seasonOf(0, 1) + seasonOf(1, 2) + seasonOf(2, 2);
        QList<MediaItemPtr> all;
        for (const Episode &e : eps)
            all << makeItem(series::episodeItem(*series, e));
        f.app->setWatched(all, true);
        auto page = openPage(f, series, eps);
        QVERIFY(page->playAgain());
        QCOMPARE(page->playLabel(), u"Watch again from the start"_qs);
        QCOMPARE(page->nextLine(), QString());
        QCOMPARE(page->shownSeason(), 0); // no next episode: the lowest season
        Recorder rec;
        page->playNext();
        for (const MediaItemPtr &item : all)
            QVERIFY(!f.app->isWatched(*item));
        QCOMPARE(rec.routes.plays.size(), 1);
        QCOMPARE(rec.routes.plays[0].item.id, u"ep"_qs + eps.at(0).id);
        QCOMPARE(rec.routes.plays[0].at, std::optional<std::chrono::milliseconds>(0ms));
    }

    // The playable item of an episode carries the series' source name and headers: a same-id
    // episode of another source is another item, and the play goes out with the headers.
    void episodeItems() {
        Headers hdr;
        hdr.set(u"Referer"_qs, u"http://portal.test/"_qs);
        hdr.set(u"User-Agent"_qs, u"Box/2"_qs);
        const MediaItemPtr second = seriesItem(u"Second"_qs, hdr);
        const MediaItemPtr first = seriesItem();
        Episode e = episode(1, 4, u"Low Tide"_qs);
        const MediaItem a = series::episodeItem(*second, e);
        QCOMPARE(a.id, u"ep104"_qs);
        QCOMPARE(a.name, u"Harbour Lights – Low Tide"_qs);
        QCOMPARE(a.kind, MediaKind::movie);
        QCOMPARE(a.url, std::optional<QString>(e.url));
        QCOMPARE(a.poster, second->poster);
        QCOMPARE(a.cat, QString());
        QCOMPARE(a.arch, 0);
        QCOMPARE(a.src, std::optional<QString>(u"Second"_qs));
        QCOMPARE(a.hdr, std::optional<Headers>(hdr));
        const MediaItem b = series::episodeItem(*first, e);
        QVERIFY(!b.hdr);
        QVERIFY(!b.src);
        QCOMPARE(b.key(), u"movie:ep104"_qs);
        QVERIFY(a.key() != b.key());

        StateFixture f;
        auto page = openPage(f, second, {e});
        f.app->setWatched({makeItem(series::episodeItem(*first, e))}, true); // the other source's
        QVERIFY(!page->rows().at(0).toMap().value(u"watched"_qs).toBool());
        Recorder rec;
        page->playEpisode(0);
        QCOMPARE(rec.routes.plays.size(), 1);
        QCOMPARE(rec.routes.plays[0].headers, std::optional<Headers>(hdr));
        QCOMPARE(rec.routes.plays[0].item.src, std::optional<QString>(u"Second"_qs));
        QCOMPARE(rec.routes.plays[0].url, e.url);
    }

    // Row texts: the number, the length and plot line, the NEW badge of an episode aired in the
    // last 15 days; the facts of the episodes.
    void rowTextsAndFacts() {
        StateFixture f;
        const QDate today = QDate::currentDate();
        QList<Episode> eps = seasonOf(1, 3);
        eps[0].plot = u"The boats come in."_qs;
        eps[0].released = today.addDays(-40).toString(Qt::ISODate);
        eps[1].minutes = std::nullopt;
        eps[1].released = today.addDays(-3).toString(Qt::ISODate);
        eps[2].minutes = 50;
        TmdbInfo info;
        info.year = u"2024"_qs;
        info.voteAverage = 7.84;
        info.status = u"Returning Series"_qs;
        info.network = u"Coast TV"_qs;
        info.directors = {u"Ana Ruiz"_qs, u"Ben Holt"_qs};
        info.genres = {u"Drama"_qs, u"Mystery"_qs};
        auto page = openPage(f, seriesItem(), eps, info);
        const QVariantMap r0 = page->rows().at(0).toMap(), r1 = page->rows().at(1).toMap();
        QCOMPARE(r0.value(u"detail"_qs).toString(), u"45 min · The boats come in."_qs);
        QCOMPARE(r1.value(u"detail"_qs).toString(), QString());
        QVERIFY(!r0.value(u"isNew"_qs).toBool());
        QVERIFY(r1.value(u"isNew"_qs).toBool());
        QCOMPARE(r1.value(u"label"_qs).toString(), u"Episode 2, Chapter 1.2"_qs);
        QCOMPARE(page->meta(), (QStringList{u"2024"_qs, u"1 season"_qs, u"3 episodes"_qs, u"★ 7.8"_qs,
                                            u"Returning Series"_qs}));
        QCOMPARE(factValue(page->facts(), u"Total running time"_qs), u"1h 35m"_qs);
        QCOMPARE(factValue(page->facts(), u"Latest episode aired"_qs), eps[1].released.value());
        QCOMPARE(factValue(page->facts(), u"Network"_qs), u"Coast TV"_qs);
        QCOMPARE(factValue(page->facts(), u"Genre"_qs), u"Drama · Mystery"_qs);
        QCOMPARE(factValue(page->facts(), u"Age rating"_qs), u"<none>"_qs);
        QCOMPARE(page->facts().size(), 12);
        QCOMPARE(page->creators(), u"Ana Ruiz, Ben Holt"_qs);
        QVERIFY(!page->hasTrailer());
    }

    // Against a loopback Xtream server: the state's episode request, the rows of the first
    // season, the play request with the whole list, and an episode request that fails.
    void fromTheXtreamSeriesInfo() {
        FakeXtream xt;
        xt.setList(XtreamList::SeriesCategories, fixture(u"xtream"_qs, u"series_categories.json"_qs));
        xt.setList(XtreamList::Series, fixture(u"xtream"_qs, u"series.json"_qs));
        for (XtreamList l : {XtreamList::LiveCategories, XtreamList::Live, XtreamList::MovieCategories,
                             XtreamList::Movies})
            xt.setList(l, QByteArray("[]"));
        xt.setAnswer(u"get_series_info"_qs, u"301"_qs, Reply::json(fixture(u"xtream"_qs, u"series_info.json"_qs)));
        xt.setAnswer(u"get_series_info"_qs, u"302"_qs, Reply::status(500));
        StateFixture f;
        waitTask(f.app->addSource(xtreamSource(u"X"_qs, xt.serverAddress(), u"alice"_qs, u"secret"_qs)));
        QVERIFY(f.settle());
        MediaItemPtr office, mystery;
        for (const MediaItemPtr &s : f.app->shown()->series)
            (s->id == u"301" ? office : mystery) = s;
        QVERIFY(office && mystery);

        SeriesPageModel page(f.app.get(), f.settings.get(), office);
        QVERIFY(page.loading());
        QCOMPARE(page.emptyText(), u"Loading episodes…"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page.finished(), 10000);
        QCOMPARE(page.episodes().size(), 3);
        QCOMPARE(page.seasonLabels(), (QStringList{u"Season 1"_qs, u"Season 2"_qs}));
        QCOMPARE(page.shownSeason(), 1);
        QCOMPARE(rowTitles(page), (QStringList{u"Episode 1"_qs, u"Diversity Day"_qs}));
        QCOMPARE(page.playLabel(), u"Continue S1 · E1"_qs);
        QCOMPARE(page.seasonLine(), u"2 episodes · 0 watched"_qs);
        QCOMPARE(page.facts().size(), 12);
        QCOMPARE(factValue(page.facts(), u"Latest episode aired"_qs), u"2005-09-20"_qs);

        Recorder rec;
        page.playEpisode(1);
        QCOMPARE(rec.routes.plays.size(), 1);
        const PlayRequest &r = rec.routes.plays[0];
        QCOMPARE(r.item.id, u"ep5001"_qs);
        QCOMPARE(r.item.name, u"The Office – Diversity Day"_qs);
        QCOMPARE(r.url, xt.serverAddress() + u"/series/alice/secret/5001.mp4"_qs);
        QCOMPARE(r.episodes.size(), 3);
        QStringList ids;
        for (const MediaItemPtr &e : r.episodes)
            ids << e->id;
        QCOMPARE(ids, (QStringList{u"ep5000"_qs, u"ep5001"_qs, u"ep5002"_qs}));

        SeriesPageModel failed(f.app.get(), f.settings.get(), mystery);
        QTRY_VERIFY_WITH_TIMEOUT(failed.finished(), 10000);
        QVERIFY(failed.episodes().isEmpty());
        QCOMPARE(failed.playLabel(), QString());
        QCOMPARE(failed.emptyText(), u"No episodes listed by your provider."_qs);
        QCOMPARE(factValue(failed.facts(), u"Seasons"_qs), u"<none>"_qs);
    }
};

QTEST_MAIN(TestSeriesPage)
#include "tst_series_page.moc"
