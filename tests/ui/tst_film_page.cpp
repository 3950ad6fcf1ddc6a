// A film's page: its buttons by the saved position, the autoResume setting and the watched mark;
// the time left and the bit rate as written; the hero's facts and their order; the facts and the
// file's table; and the page itself over a real application state: what its buttons do to the
// state, how it plays the play options' answer, the details arriving late, other copies from a
// loopback playlist, and the route that opens it.
#include "app_state_fixture.h"
#include "film_page_model.h"
#include "film_rules.h"
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "sheet_rules.h"
#include "support/factories.h"
#include "support/loopback_server.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTest>

using namespace kv;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kMin = 60'000;

// Routes that only record what they are asked.
struct RecordingRoutes : ItemRoutes {
    QStringList log;
    QList<PlayRequest> plays;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &) override {
        log << QStringLiteral("page %1 %2").arg(int(page)).arg(item.name);
    }
    void openChannelPage(const MediaItem &channel) override { log << u"channel "_qs + channel.name; }
    void play(const PlayRequest &r) override {
        plays << r;
        log << u"play "_qs + r.item.name;
    }
    void message(const QString &text) override { log << u"message "_qs + text; }
};

// The routes recorded for one test; the default ones back afterwards.
struct ScopedRoutes {
    RecordingRoutes routes;
    ScopedRoutes() {
        NavGuard::reset();
        ItemRouter::instance().setRoutes(&routes);
    }
    ~ScopedRoutes() { ItemRouter::instance().setRoutes(nullptr); }
};

QString buttonLine(const QList<film::FilmButton> &buttons) {
    QStringList out;
    for (const film::FilmButton &b : buttons)
        out << b.text;
    return out.join(u'|');
}

QStringList factLabels(const QList<std::pair<QString, QString>> &rows) {
    QStringList out;
    for (const auto &[label, value] : rows)
        out << label + u'=' + value;
    return out;
}

QStringList shownRows(const QVariantList &rows) {
    QStringList out;
    for (const QVariant &v : rows) {
        const QVariantList row = v.toList();
        if (!row.value(1).toString().trimmed().isEmpty()) out << row.value(0).toString() + u'=' + row.value(1).toString();
    }
    return out;
}

MediaItem aFilm(const QString &name, const std::optional<QString> &rating = std::nullopt) {
    MediaItem m;
    m.kind = MediaKind::movie;
    m.id = u"f1"_qs;
    m.name = name;
    m.rating = rating;
    return m;
}

// Details that answer at once.
DetailsLoad::Loader answer(std::optional<TmdbInfo> info) {
    return [info](MediaItem) -> QCoro::Task<std::optional<TmdbInfo>> { co_return info; };
}

TmdbInfo fullInfo() {
    TmdbInfo info;
    info.year = u"2019"_qs;
    info.runtime = 112;
    info.voteAverage = 7.14;
    info.certification = u"PG-13"_qs;
    info.genres = {u"Drama"_qs, u"Science Fiction"_qs};
    info.countries = {u"France"_qs, u"Belgium"_qs};
    info.directors = {u"Ann Lee"_qs, u"Bo Park"_qs};
    TechInfo tech;
    tech.videoCodec = u"h264"_qs;
    tech.audioCodec = u"eac3"_qs;
    tech.container = u"mkv"_qs;
    tech.audioLanguage = u"fre"_qs;
    tech.width = 1920;
    tech.height = 1080;
    tech.audioChannels = 6;
    tech.bitrate = 4500;
    info.tech = tech;
    return info;
}

} // namespace

class TestFilmPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Pages::instance().closeAll(); }

    void buttons_data() {
        QTest::addColumn<qint64>("resumeMs"); // -1: none
        QTest::addColumn<bool>("autoResume");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<QString>("expected");
        const qint64 pos = 12 * kMin + 34'000;
        QTest::newRow("new film") << qint64(-1) << true << false
                                  << u"Play|Play options|My list|Collection|Mark watched"_qs;
        QTest::newRow("new film, autoResume off") << qint64(-1) << false << false
                                                  << u"Play|Play options|My list|Collection|Mark watched"_qs;
        QTest::newRow("watched, no position") << qint64(-1) << true << true
                                              << u"Watch again|Play options|My list|Collection|Mark not watched"_qs;
        QTest::newRow("watched, no position, autoResume off")
            << qint64(-1) << false << true << u"Watch again|Play options|My list|Collection|Mark not watched"_qs;
        QTest::newRow("position, autoResume on")
            << pos << true << false << u"Resume 12:34|Start over|Play options|My list|Collection|Mark watched"_qs;
        QTest::newRow("position, autoResume off")
            << pos << false << false << u"Play from start|Resume 12:34|Play options|My list|Collection|Mark watched"_qs;
        QTest::newRow("position and watched, autoResume on")
            << pos << true << true << u"Resume 12:34|Start over|Play options|My list|Collection|Mark not watched"_qs;
        QTest::newRow("position of over an hour, autoResume off")
            << qint64(62 * kMin + 5'000) << false << true
            << u"Play from start|Resume 1:02:05|Play options|My list|Collection|Mark not watched"_qs;
    }
    void buttons() {
        QFETCH(qint64, resumeMs);
        QFETCH(bool, autoResume);
        QFETCH(bool, watched);
        QFETCH(QString, expected);
        film::ButtonFacts facts;
        if (resumeMs >= 0) facts.resume = std::chrono::milliseconds(resumeMs);
        facts.autoResume = autoResume;
        facts.watched = watched;
        const QList<film::FilmButton> list = film::buttons(facts);
        QCOMPARE(buttonLine(list), expected);
        // Only the first is filled (it takes the focus); the icons follow the kind of button.
        QVERIFY(list.first().filled);
        for (qsizetype i = 1; i < list.size(); ++i)
            QVERIFY2(!list[i].filled, qPrintable(list[i].text));
        for (const film::FilmButton &b : list) {
            if (b.id == u"startOver") QCOMPARE(b.icon, u"replay"_qs);
            if (b.id == u"resume" && !autoResume) QCOMPARE(b.icon, u"history"_qs);
            if (b.id == u"options") QCOMPARE(b.icon, u"tune"_qs);
        }
    }

    void favouriteCollectionAndTrailer() {
        film::ButtonFacts facts;
        facts.favourite = true;
        facts.inCollection = true;
        facts.trailer = true;
        const QList<film::FilmButton> list = film::buttons(facts);
        QCOMPARE(buttonLine(list), u"Play|Play options|In My list|In a collection|Trailer|Mark watched"_qs);
        QCOMPARE(list[2].icon, u"favorite"_qs);
        QCOMPARE(film::buttons({}).at(2).icon, u"favorite_outlined"_qs);
    }

    void timeLeft_data() {
        QTest::addColumn<qint64>("durationMs"); // -1: no saved length
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("59 min") << 100 * kMin << 41 * kMin << u"59 min left"_qs;
        QTest::newRow("59 min 59 s, cut to whole minutes") << 100 * kMin << 40 * kMin + 1000 << u"59 min left"_qs;
        QTest::newRow("60 min") << 100 * kMin << 40 * kMin << u"1h left"_qs;
        QTest::newRow("75 min") << 120 * kMin << 45 * kMin << u"1h 15m left"_qs;
        QTest::newRow("65 min") << 120 * kMin << 55 * kMin << u"1h 5m left"_qs;
        QTest::newRow("1 min") << 100 * kMin << 99 * kMin << u"1 min left"_qs;
        QTest::newRow("30 s") << 100 * kMin << 100 * kMin - 30'000 << QString();
        QTest::newRow("position past the length") << 100 * kMin << 101 * kMin << QString();
        QTest::newRow("no saved length") << qint64(-1) << 10 * kMin << QString();
    }
    void timeLeft() {
        QFETCH(qint64, durationMs);
        QFETCH(qint64, positionMs);
        QFETCH(QString, expected);
        QCOMPARE(film::timeLeftText(durationMs >= 0 ? std::optional<qint64>(durationMs) : std::nullopt, positionMs),
                 expected);
    }

    void bitrate_data() {
        QTest::addColumn<qint64>("kbps"); // -1: none
        QTest::addColumn<QString>("expected");
        QTest::newRow("4500 kb/s") << qint64(4500) << u"4.5 Mb/s"_qs;
        QTest::newRow("one decimal, rounded") << qint64(4560) << u"4.6 Mb/s"_qs;
        QTest::newRow("whole") << qint64(12000) << u"12.0 Mb/s"_qs;
        QTest::newRow("below one Mb/s") << qint64(800) << u"0.8 Mb/s"_qs;
        QTest::newRow("nothing") << qint64(0) << QString();
        QTest::newRow("none") << qint64(-1) << QString();
    }
    void bitrate() {
        QFETCH(qint64, kbps);
        QFETCH(QString, expected);
        QCOMPARE(film::bitrateText(kbps >= 0 ? std::optional<qint64>(kbps) : std::nullopt), expected);
    }

    void rating_data() {
        QTest::addColumn<bool>("details");
        QTest::addColumn<double>("vote"); // -1: the details have none
        QTest::addColumn<QString>("itemRating"); // "": none
        QTest::addColumn<QString>("expected");   // "": no rating among the facts
        QTest::newRow("details' 0 wins over the item's 7.5") << true << 0.0 << u"7.5"_qs << QString();
        QTest::newRow("no details: the item's own") << false << -1.0 << u"7.5"_qs << u"★ 7.5"_qs;
        QTest::newRow("details without a vote: the item's own") << true << -1.0 << u"7.5"_qs << u"★ 7.5"_qs;
        QTest::newRow("details' vote, one decimal") << true << 6.84 << u"7.5"_qs << u"★ 6.8"_qs;
        QTest::newRow("details' whole vote") << true << 8.0 << QString() << u"★ 8.0"_qs;
        QTest::newRow("item's 0") << false << -1.0 << u"0"_qs << QString();
        QTest::newRow("item's 0.0") << false << -1.0 << u"0.0"_qs << QString();
        QTest::newRow("none at all") << false << -1.0 << QString() << QString();
    }
    void rating() {
        QFETCH(bool, details);
        QFETCH(double, vote);
        QFETCH(QString, itemRating);
        QFETCH(QString, expected);
        std::optional<TmdbInfo> info;
        if (details) {
            info = TmdbInfo{};
            if (vote >= 0) info->voteAverage = vote;
        }
        const MediaItem item = aFilm(u"Plain title"_qs, itemRating.isEmpty() ? std::nullopt : std::optional(itemRating));
        const QStringList meta = film::metaTexts(info, item, std::nullopt);
        QStringList ratings;
        for (const QString &m : meta)
            if (m.startsWith(u"★")) ratings << m;
        QCOMPARE(ratings, expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    void metaOrder_data() {
        QTest::addColumn<bool>("details");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("everything known")
            << true << u"Some Film 4K"_qs << u"fr"_qs
            << QStringList{u"2019"_qs, u"1h 52m"_qs, u"★ 7.1"_qs, u"PG-13"_qs, u"1080p"_qs, u"5.1"_qs, u"French"_qs};
        QTest::newRow("no details: rating, the name's quality, language")
            << false << u"Some Film 4K"_qs << u"fr"_qs << QStringList{u"★ 6.5"_qs, u"4K"_qs, u"French"_qs};
        QTest::newRow("nothing but the rating") << false << u"Some Film"_qs << QString() << QStringList{u"★ 6.5"_qs};
    }
    void metaOrder() {
        QFETCH(bool, details);
        QFETCH(QString, name);
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        const std::optional<TmdbInfo> info = details ? std::optional(fullInfo()) : std::nullopt;
        QCOMPARE(film::metaTexts(info, aFilm(name, u"6.5"_qs), language.isEmpty() ? std::nullopt : std::optional(language)),
                 expected);
    }

    void runtimeOfNothingIsLeftOut() {
        TmdbInfo info;
        info.runtime = 0;
        QCOMPARE(film::metaTexts(info, aFilm(u"X"_qs), std::nullopt), QStringList());
    }

    void facts() {
        // Without details: the language (when one was found) and the category only.
        QCOMPARE(factLabels(sheets::shownFacts(film::factRows(std::nullopt, u"fr"_qs, u"Films FR"_qs))),
                 (QStringList{u"Language=French"_qs, u"Category=Films FR"_qs}));
        QVERIFY(sheets::shownFacts(film::factRows(std::nullopt, std::nullopt, QString())).isEmpty());
        // With details, in the table's order.
        QCOMPARE(factLabels(sheets::shownFacts(film::factRows(fullInfo(), std::nullopt, u"Drama"_qs))),
                 (QStringList{u"Year=2019"_qs, u"Runtime=1h 52m"_qs, u"Genre=Drama · Science Fiction"_qs,
                              u"Country=France · Belgium"_qs, u"Director=Ann Lee, Bo Park"_qs, u"Age rating=PG-13"_qs,
                              u"Category=Drama"_qs}));
    }

    void fileTable() {
        QCOMPARE(factLabels(film::fileRows(*fullInfo().tech)),
                 (QStringList{u"Video=1080p · H264"_qs, u"Audio=EAC3 · 5.1 · FRE"_qs, u"Bitrate=4.5 Mb/s"_qs,
                              u"Container=MKV"_qs}));
        TechInfo some;
        some.audioCodec = u"aac"_qs;
        some.audioChannels = 2;
        QCOMPARE(factLabels(film::fileRows(some)), QStringList{u"Audio=AAC · Stereo"_qs});
    }

    void copyRows() {
        QCOMPARE(film::copyTitle(aFilm(u"Dune 2021 4K"_qs)), u"4K"_qs);
        QCOMPARE(film::copyTitle(aFilm(u"Dune 2021"_qs)), u"Copy"_qs);
        QCOMPARE(film::copySubtitle(aFilm(u"Dune 2021"_qs), u"Films"_qs), u"Dune 2021  ·  Films"_qs);
    }

    // The button list keeps the rows of the buttons that stay: a turned label changes the row in
    // place, a set of play buttons that changes inserts, moves and removes only those rows.
    void buttonRowsStay() {
        FilmButtonList list;
        film::ButtonFacts facts;
        facts.resume = 5min;
        list.set(film::buttons(facts));
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        facts.favourite = true;
        list.set(film::buttons(facts));
        QCOMPARE(removed.size() + inserted.size() + reset.size(), 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(list.data(list.index(3), FilmButtonList::LabelRole).toString(), u"In My list"_qs);
        facts.autoResume = false; // Resume moves behind Play from start; Start over goes
        list.set(film::buttons(facts));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(buttonLine(list.list()), buttonLine(film::buttons(facts)));
        facts.resume.reset();
        list.set(film::buttons(facts));
        QCOMPARE(buttonLine(list.list()), buttonLine(film::buttons(facts)));
        QCOMPARE(list.rowCount(), int(film::buttons(facts).size()));
        QCOMPARE(list.data(list.index(0), FilmButtonList::LookRole).toString(), u"filled"_qs);
    }

    // Over the demo library: a position with autoResume on and off, the time left and the
    // progress; Mark watched drops the position; the texts come back with Mark not watched.
    void followsTheState() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const MediaItemPtr bunny = f.app->shown()->movies.at(0);
        f.app->savePosition(*bunny, 12min + 34s, 100min);
        FilmPageModel page(f.app.get(), f.settings.get(), bunny, answer(std::nullopt));
        QVERIFY(!page.loading());
        QCOMPARE(buttonLine(page.buttonList()), u"Resume 12:34|Start over|Play options|My list|Collection|Mark watched"_qs);
        QCOMPARE(page.timeLeft(), u"1h 27m left"_qs);
        QVERIFY(page.hasProgress());
        QCOMPARE(page.resumeMs(), qint64(12 * kMin + 34'000));
        // The demo films: the item's rating and plot, no cast, the two other films alike.
        QCOMPARE(page.meta(), QStringList{u"★ 7.0"_qs});
        QCOMPARE(page.description(), u"Blender Foundation open movie (demo content)."_qs);
        QVERIFY(page.cast().isEmpty());
        QCOMPARE(page.similar().size(), 2);
        QVERIFY(page.copies().isEmpty());
        QVERIFY(page.fileFacts().isEmpty());
        QCOMPARE(shownRows(page.facts()), QStringList{u"Category=Open Movies"_qs});

        f.settings->set(u"autoResume"_qs, Json(false));
        QCOMPARE(buttonLine(page.buttonList()),
                 u"Play from start|Resume 12:34|Play options|My list|Collection|Mark watched"_qs);
        f.settings->set(u"autoResume"_qs, Json(true));

        QVERIFY(page.press(u"mylist"_qs));
        QVERIFY(f.app->isFavorite(*bunny));
        QVERIFY(f.app->createCollection(u"Weekend"_qs));
        f.app->toggleInCollection(u"Weekend"_qs, *bunny);
        page.refresh(); // as the view does when the collections sheet closes
        QCOMPARE(buttonLine(page.buttonList()),
                 u"Resume 12:34|Start over|Play options|In My list|In a collection|Mark watched"_qs);

        QVERIFY(page.press(u"watched"_qs));
        QVERIFY(f.app->isWatched(*bunny));
        QVERIFY(!f.app->resumeFor(*bunny));
        QCOMPARE(buttonLine(page.buttonList()), u"Watch again|Play options|In My list|In a collection|Mark not watched"_qs);
        QCOMPARE(page.timeLeft(), QString());
        QVERIFY(!page.hasProgress());
        QCOMPARE(page.resumeMs(), qint64(-1));
        QVERIFY(page.press(u"watched"_qs));
        QVERIFY(!f.app->isWatched(*bunny));
        QCOMPARE(page.buttonList().first().text, u"Play"_qs);
        QVERIFY(!page.press(u"options"_qs)); // the view's: it opens the sheet
    }

    // Play, Resume and Start over go through the router; Start over forgets the position.
    void playButtons() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const MediaItemPtr bunny = f.app->shown()->movies.at(0);
        f.app->savePosition(*bunny, 20min, 100min);
        FilmPageModel page(f.app.get(), f.settings.get(), bunny, answer(std::nullopt));
        ScopedRoutes r;
        QVERIFY(page.press(u"resume"_qs));
        QCOMPARE(r.routes.plays.size(), 1);
        QCOMPARE(r.routes.plays[0].at, std::optional<std::chrono::milliseconds>(20min));
        QVERIFY(r.routes.plays[0].episodes.isEmpty());
        NavGuard::reset();
        QVERIFY(page.press(u"startOver"_qs));
        QCOMPARE(r.routes.plays.size(), 2);
        QCOMPARE(r.routes.plays[1].at, std::nullopt);
        QVERIFY(!f.app->resumeFor(*bunny)); // gone from the table in memory
        QCOMPARE(page.buttonList().first().text, u"Play"_qs);
    }

    // The play options' answer: the chosen copy with its start and choices; without a start the
    // copy's position is forgotten first; nothing once the page is closing.
    void playChosen_data() {
        QTest::addColumn<QVariantMap>("request");
        QTest::addColumn<qint64>("atMs"); // -1: from the beginning
        QTest::addColumn<bool>("positionKept");
        QTest::addColumn<QString>("audio");    // "-": none
        QTest::addColumn<QString>("subtitle"); // "-": none
        QTest::addColumn<int>("subsOn");       // -1: none
        QTest::addColumn<double>("speed");     // 0: none
        QTest::newRow("as in the settings, from the position")
            << QVariantMap{{u"startMs"_qs, 600000.0}, {u"audio"_qs, u""_qs}, {u"subtitle"_qs, u""_qs},
                           {u"subsOn"_qs, -1}, {u"speed"_qs, 0}}
            << qint64(600000) << true << u"-"_qs << u"-"_qs << -1 << 0.0;
        QTest::newRow("from the beginning with every choice")
            << QVariantMap{{u"startMs"_qs, -1}, {u"audio"_qs, u"fre,fra,fr"_qs}, {u"subtitle"_qs, u"eng,en"_qs},
                           {u"subsOn"_qs, 1}, {u"speed"_qs, 1.25}}
            << qint64(-1) << false << u"fre,fra,fr"_qs << u"eng,en"_qs << 1 << 1.25;
        QTest::newRow("subtitles off")
            << QVariantMap{{u"startMs"_qs, -1}, {u"audio"_qs, u""_qs}, {u"subtitle"_qs, u""_qs}, {u"subsOn"_qs, 0},
                           {u"speed"_qs, 0}}
            << qint64(-1) << false << u"-"_qs << u"-"_qs << 0 << 0.0;
    }
    void playChosen() {
        QFETCH(QVariantMap, request);
        QFETCH(qint64, atMs);
        QFETCH(bool, positionKept);
        QFETCH(QString, audio);
        QFETCH(QString, subtitle);
        QFETCH(int, subsOn);
        QFETCH(double, speed);
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const MediaItemPtr bunny = f.app->shown()->movies.at(0);
        const MediaItemPtr sintel = f.app->shown()->movies.at(2);
        f.app->savePosition(*sintel, 10min, 100min);
        f.app->savePosition(*bunny, 30min, 100min);
        FilmPageModel page(f.app.get(), f.settings.get(), bunny, answer(std::nullopt));
        ScopedRoutes r;
        request.insert(u"itemKey"_qs, sintel->key()); // another copy was chosen
        page.playChosen(request);
        QCOMPARE(r.routes.plays.size(), 1);
        const PlayRequest &play = r.routes.plays[0];
        QCOMPARE(play.item.key(), sintel->key());
        QCOMPARE(play.at, atMs >= 0 ? std::optional<std::chrono::milliseconds>(atMs) : std::nullopt);
        QCOMPARE(play.choices.audioLang.value_or(u"-"_qs), audio);
        QCOMPARE(play.choices.subLang.value_or(u"-"_qs), subtitle);
        QCOMPARE(play.choices.subsOn ? int(*play.choices.subsOn) : -1, subsOn);
        QCOMPARE(play.choices.speed.value_or(0.0), speed);
        QCOMPARE(bool(f.app->resumeFor(*sintel)), positionKept);
        QVERIFY(f.app->resumeFor(*bunny)); // the page's own film keeps its position

        // Once the page is closing the answer is dropped.
        NavGuard::reset();
        page.pageClosing();
        page.playChosen(request);
        QCOMPARE(r.routes.plays.size(), 1);
    }

    // The details arrive after the first drawing: the hero, the tabs and the trailer follow.
    void detailsArriveLate() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        const MediaItemPtr bunny = f.app->shown()->movies.at(0);
        TmdbInfo info = fullInfo();
        info.voteAverage = 0.0; // the details' 0 wins over the item's 7.0
        info.overview = u"A giant rabbit."_qs;
        info.trailerKey = u"abc&x=1"_qs;
        info.backdrop = u"https://img.test/back.jpg"_qs;
        info.tagline = u"One big bunny."_qs;
        info.cast = {Person{u"Ann Lee"_qs, u"Rabbit"_qs, std::nullopt}};
        auto gate = std::make_shared<bool>(false);
        DetailsLoad::Loader late = [gate, info](MediaItem) -> QCoro::Task<std::optional<TmdbInfo>> {
            while (!*gate)
                co_await QCoro::sleepFor(5ms);
            co_return info;
        };
        FilmPageModel page(f.app.get(), f.settings.get(), bunny, late);
        QVERIFY(page.loading());
        QCOMPARE(page.meta(), QStringList{u"★ 7.0"_qs});
        QVERIFY(!buttonLine(page.buttonList()).contains(u"Trailer"));
        *gate = true;
        QTRY_VERIFY(!page.loading());
        QCOMPARE(page.meta(), (QStringList{u"2019"_qs, u"1h 52m"_qs, u"PG-13"_qs, u"1080p"_qs, u"5.1"_qs}));
        QCOMPARE(page.description(), u"A giant rabbit."_qs);
        QCOMPARE(page.tagline(), u"One big bunny."_qs);
        QCOMPARE(page.backdrop(), u"https://img.test/back.jpg"_qs);
        QCOMPARE(page.genres(), (QStringList{u"Drama"_qs, u"Science Fiction"_qs}));
        QCOMPARE(page.directors(), u"Ann Lee, Bo Park"_qs);
        QCOMPARE(page.cast().size(), 1);
        QCOMPARE(shownRows(page.fileFacts()).value(2), u"Bitrate=4.5 Mb/s"_qs);
        QCOMPARE(buttonLine(page.buttonList()), u"Play|Play options|My list|Collection|Trailer|Mark watched"_qs);
    }

    // A details answer that comes after the page closed is dropped.
    void closedPageTakesNoDetails() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        auto gate = std::make_shared<bool>(false);
        DetailsLoad::Loader late = [gate](MediaItem) -> QCoro::Task<std::optional<TmdbInfo>> {
            while (!*gate)
                co_await QCoro::sleepFor(5ms);
            co_return fullInfo();
        };
        FilmPageModel page(f.app.get(), f.settings.get(), f.app->shown()->movies.at(0), late);
        page.pageClosing();
        *gate = true;
        QTest::qWait(50);
        QVERIFY(!page.details());
        QCOMPARE(page.meta(), QStringList{u"★ 7.0"_qs});
    }

    // Two copies of one film in a loopback playlist: each lists the other under Other copies, and
    // the play options get the other copy's key.
    void otherCopies() {
        test::LoopbackServer web;
        web.route(u"/lib.m3u"_qs,
                  test::Reply::text("#EXTM3U\n"
                                    "#EXTINF:-1 group-title=\"Films HD\",Dune (2021) 1080p\nhttp://v.test/movie/1.mkv\n"
                                    "#EXTINF:-1 group-title=\"Films 4K\",Dune (2021) 4K\nhttp://v.test/movie/2.mkv\n"
                                    "#EXTINF:-1 group-title=\"Films HD\",Arrival (2016)\nhttp://v.test/movie/3.mkv\n"));
        test::StateFixture f;
        waitTask(f.app->addSource(test::m3uSource(u"Lib"_qs, web.url(u"/lib.m3u"_qs))));
        MediaItemPtr hd, uhd;
        for (const MediaItemPtr &item : f.app->shown()->movies) {
            if (item->name.endsWith(u"1080p")) hd = item;
            if (item->name.endsWith(u"4K")) uhd = item;
        }
        QVERIFY(hd && uhd);
        FilmPageModel page(f.app.get(), f.settings.get(), hd, answer(std::nullopt));
        QCOMPARE(page.versionKeys(), QStringList{uhd->key()});
        QCOMPARE(page.copies().size(), 1);
        const QVariantMap row = page.copies().first().toMap();
        QCOMPARE(row.value(u"title"_qs).toString(), u"4K"_qs);
        QCOMPARE(row.value(u"subtitle"_qs).toString(), u"Dune (2021) 4K  ·  Films 4K"_qs);
        QVERIFY(page.meta().contains(u"1080p"_qs));
        // Choosing the row opens that copy through the router.
        ScopedRoutes r;
        page.openItem(uhd->key());
        QCOMPARE(r.routes.log, QStringList{u"page 1 Dune (2021) 4K"_qs});
    }

    // The router's film request pushes the film's page.
    void routeOpensThePage() {
        test::StateFixture f;
        waitTask(f.app->activate(AppState::demoSource()));
        ItemRouter::instance().setRoutes(nullptr);
        FilmRoute route(f.app.get(), f.settings.get());
        const MediaItemPtr sintel = f.app->shown()->movies.at(2);
        NavGuard::reset();
        ItemRouter::instance().openItem(*sintel);
        QCOMPARE(Pages::instance().depth(), 1);
        QCOMPARE(Pages::instance().data(Pages::instance().index(0), Pages::SourceRole).toUrl(), FilmPageModel::page());
        auto *page = qobject_cast<FilmPageModel *>(Pages::instance().top());
        QVERIFY(page);
        QCOMPARE(page->itemKey(), sintel->key());
        QCOMPARE(page->tab(), 0);
        page->setTab(9);
        QCOMPARE(page->tab(), 3);
        Pages::instance().closeAll();
        // A channel is not the film route's.
        NavGuard::reset();
        ItemRouter::instance().openChannelPage(*f.app->shown()->live.at(0));
        QCOMPARE(Pages::instance().depth(), 0);
    }
};

QTEST_MAIN(TestFilmPage)
#include "tst_film_page.moc"
