// Film data: title cleaning, certificates, technical facts, merging, the details and discovery
// answers, and the client against a loopback TMDB.
#include "metadata/tmdb_client.h"
#include "util/wait.h"
#include "support/fake_tmdb.h"
#include "support/factories.h"

#include <QFile>
#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// JSON written with single quotes, to keep the tables readable.
Json JJ(const char *text) { return Json::parse(QByteArray(text).replace('\'', '"').toStdString()); }
// Loads a saved answer from the tmdb fixture directory.
Json fixtureJson(const QString &name) {
    return Json::parse(test::fixture(QStringLiteral("tmdb"), name).toStdString());
}

// Only the name and kind vary. The name is what the service cleans and searches for.
MediaItem item(MediaKind kind, const QString &name) {
    MediaItem m;
    m.id = u"1"_qs;
    m.name = name;
    m.kind = kind;
    return m;
}

// Expected image URLs are this base, then a size segment such as `/w342`, then the file path from
// the answer.
const QString kImg = QStringLiteral("https://image.tmdb.org/t/p");

} // namespace

class TestTmdb : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeTmdb> tmdb;
    // `apiBase` and `timeout` are statics shared by every `TmdbService`. `init` saves the base and
    // `cleanup` restores both, so the loopback address and shortened timeout do not outlast one
    // test.
    QString savedBase;

private Q_SLOTS:
    // A new fake server for each test, expecting this key, with canned answers for the two
    // searches, the two details pages and the trending list.
    void init() {
        tmdb = std::make_unique<FakeTmdb>(u"k3y&x"_qs);
        tmdb->setJson(u"search/movie"_qs, test::fixture(QStringLiteral("tmdb"), u"search_movie.json"_qs));
        tmdb->setJson(u"movie/438631"_qs, test::fixture(QStringLiteral("tmdb"), u"movie_438631.json"_qs));
        tmdb->setJson(u"search/tv"_qs, test::fixture(QStringLiteral("tmdb"), u"search_tv.json"_qs));
        tmdb->setJson(u"tv/2316"_qs, test::fixture(QStringLiteral("tmdb"), u"tv_2316.json"_qs));
        tmdb->setJson(u"trending/movie/week"_qs, test::fixture(QStringLiteral("tmdb"), u"trending.json"_qs));
        savedBase = TmdbService::apiBase;
        TmdbService::apiBase = tmdb->base();
    }
    void cleanup() {
        // Fails the test when the fake recorded any problems, with all of them joined into the
        // message.
        QVERIFY2(tmdb->problems().isEmpty(), qPrintable(tmdb->problems().join(u"; ")));
        TmdbService::apiBase = savedBase;
        TmdbService::timeout = 15000ms;
        tmdb.reset();
    }

    // --- values

    void cleanTitle_data() {
        // Per the rows: an upper-case code before ':' or '|' is dropped, while a lower-case one
        // stays. Years (bare or in parentheses), bracketed or braced parts and quality words in
        // any case are removed. Blanks, including a no-break space, collapse to one space. A name
        // with nothing left gives a null string.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("code, year, release words") << QStringLiteral("FR: Le Dîner de Cons (1998) [MULTI] 1080p") << QStringLiteral("Le Dîner de Cons");
        QTest::newRow("lower-case code stays") << u"fr: Title"_qs << u"fr: Title"_qs;
        QTest::newRow("code with bar") << u"UK | The Crown 4K"_qs << u"The Crown"_qs;
        QTest::newRow("any letter case of quality words") << u"Movie Hevc x265 VOSTFR uhd"_qs << u"Movie"_qs;
        QTest::newRow("words only as whole words") << u"Hdtv Shadow"_qs << u"Hdtv Shadow"_qs;
        QTest::newRow("bare year and braces") << u"Alien 1979 {Director's Cut}"_qs << u"Alien"_qs;
        QTest::newRow("blanks collapse") << QStringLiteral("  A \u00a0  B\tC ") << u"A B C"_qs;
        QTest::newRow("nothing left") << u"[4K] (2020)"_qs << QString();
    }
    void cleanTitle() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(kv::cleanTitle(name), title);
    }

    void resolution_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("label");
        // The label does not follow the height alone: 1920x800 gives 1080p and 1280x536 gives
        // 720p, as letterboxed films would.
        QTest::newRow("1920x800") << 1920 << 800 << u"1080p"_qs;
        QTest::newRow("1280x536") << 1280 << 536 << u"720p"_qs;
        QTest::newRow("720x576") << 720 << 576 << u"576p"_qs;
        QTest::newRow("3840x1600") << 3840 << 1600 << u"4K"_qs;
        QTest::newRow("1440x1080") << 1440 << 1080 << u"1080p"_qs;
        QTest::newRow("width 0") << 0 << 1080 << u"-"_qs;
        QTest::newRow("unknown width") << -1 << 1080 << u"-"_qs;
    }
    void resolution() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, label);
        TechInfo t;
        // For -1 the width stays unset. Both rows still give no label, whether the width is unset
        // or 0.
        if (width >= 0) t.width = width;
        t.height = height;
        QCOMPARE(t.resolution().value_or(u"-"_qs), label);
    }

    void channels_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1 << u"Mono"_qs;
        QTest::newRow("2") << 2 << u"Stereo"_qs;
        QTest::newRow("6") << 6 << u"5.1"_qs;
        QTest::newRow("8") << 8 << u"7.1"_qs;
        // Counts without a name fall back to the number followed by "ch".
        QTest::newRow("3") << 3 << u"3 ch"_qs;
    }
    void channels() {
        QFETCH(int, count);
        QFETCH(QString, label);
        TechInfo t;
        QCOMPARE(t.channels(), std::nullopt);
        t.audioChannels = count;
        QCOMPARE(t.channels(), std::optional(label));
    }

    // The TMDB side wins wherever it holds a value. Blank text and empty lists count as missing,
    // but a 0 rating counts as present and non-blank text is kept untrimmed. When only one side
    // exists, it comes back unchanged.
    void merge() {
        TmdbInfo tmdbSide;
        tmdbSide.overview = u"   "_qs;
        tmdbSide.voteAverage = 0.0;
        tmdbSide.certification = u" PG "_qs;
        tmdbSide.network = u""_qs;
        TmdbInfo provider;
        provider.overview = u"From the provider."_qs;
        provider.voteAverage = 7.5;
        provider.genres = QStringList{u"Drama"_qs};
        provider.certification = u"12"_qs;
        provider.tech = TechInfo();
        provider.tech->videoCodec = u"h264"_qs;
        const auto m = mergeInfo(tmdbSide, provider);
        QVERIFY(m);
        QCOMPARE(m->overview, std::optional(u"From the provider."_qs));  // blank TMDB overview
        QCOMPARE(m->voteAverage, std::optional(0.0));                   // a TMDB 0 still wins
        QCOMPARE(m->genres, QStringList{u"Drama"_qs});                  // empty TMDB list
        QCOMPARE(m->certification, std::optional(u" PG "_qs));         // taken untrimmed
        QCOMPARE(m->network, std::nullopt);                             // blank on both sides
        QCOMPARE(m->tech->videoCodec, std::optional(u"h264"_qs));
        QCOMPARE(mergeInfo(std::nullopt, provider), std::optional(provider));
        QCOMPARE(mergeInfo(tmdbSide, std::nullopt), std::optional(tmdbSide));
        QCOMPARE(mergeInfo(std::nullopt, std::nullopt), std::nullopt);
    }

    void certification_data() {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<bool>("series");
        QTest::addColumn<QString>("cert");
        // For films, a US entry wins wherever it stands. Otherwise the first non-blank
        // certification in list order is taken, trimmed, so " 16 " becomes "16".
        QTest::newRow("US wins when listed last") << QByteArray("{'release_dates':{'results':[{'iso_3166_1':'DE','release_dates':[{'certification':'12'}]},{'iso_3166_1':'US','release_dates':[{'certification':'R'}]}]}}") << false << u"R"_qs;
        QTest::newRow("first non-blank of any country") << QByteArray("{'release_dates':{'results':[{'iso_3166_1':'GB','release_dates':[{'certification':' '}]},{'iso_3166_1':'FR','release_dates':[{'certification':''},{'certification':' 16 '}]}]}}") << false << u"16"_qs;
        QTest::newRow("blank US is skipped") << QByteArray("{'release_dates':{'results':[{'iso_3166_1':'US','release_dates':[{'certification':''}]},{'iso_3166_1':'NL','release_dates':[{'certification':'AL'}]}]}}") << false << u"AL"_qs;
        QTest::newRow("none at all") << QByteArray("{'release_dates':{'results':[{'iso_3166_1':'US','release_dates':[]}]}}") << false << u"-"_qs;
        QTest::newRow("series ratings") << QByteArray("{'content_ratings':{'results':[{'iso_3166_1':'GB','rating':'15'},{'iso_3166_1':'US','rating':'TV-MA'}]}}") << true << u"TV-MA"_qs;
        // A null rating is skipped and a numeric rating comes back as text, so 12 becomes "12".
        QTest::newRow("series without US") << QByteArray("{'content_ratings':{'results':[{'iso_3166_1':'DE','rating':null},{'iso_3166_1':'GB','rating':12}]}}") << true << u"12"_qs;
        // A wrong shape gives no certification rather than an error.
        QTest::newRow("wrong shapes") << QByteArray("{'content_ratings':[]}") << true << u"-"_qs;
    }
    void certification() {
        QFETCH(QByteArray, details);
        QFETCH(bool, series);
        QFETCH(QString, cert);
        QCOMPARE(certificationOf(JJ(details.constData()), series).value_or(u"-"_qs), cert);
    }

    void filmDetails() {
        const TmdbInfo t = TmdbService::infoFromDetails(fixtureJson(u"movie_438631.json"_qs), false);
        // The parser keeps a blank overview and a 0 rating as it reads them. Blank values are
        // dropped only when merging.
        QCOMPARE(t.overview, std::optional(u"   "_qs));
        QCOMPARE(t.voteAverage, std::optional(0.0));
        QCOMPARE(t.year, std::optional(u"2021"_qs));
        // Backdrops use w780, posters w342 and cast photos w185.
        QCOMPARE(t.backdrop, std::optional(kImg + u"/w780/jYEW5xZkZk2WTrdbMGAPFuBqbDc.jpg"));
        QCOMPARE(t.poster, std::optional(kImg + u"/w342/d5NXSklXo0qyIYkgV94XAgMIckC.jpg"));
        QCOMPARE(t.runtime, std::optional(155));
        // The details fixture yields 8 entries in `castNames` and 16 in `cast`.
        QCOMPARE(t.castNames.size(), 8);
        QCOMPARE(t.cast.size(), 16);
        QCOMPARE(t.cast[0], (Person{QStringLiteral("Timothée Chalamet"), u"Paul Atreides"_qs, kImg + u"/w185/BE2sdjpgsa2rNTFa66f7upkaOP.jpg"}));
        QCOMPARE(t.cast[2].character, std::nullopt);
        QCOMPARE(t.trailerKey, std::optional(u"n9xhJrPXop4"_qs));
        QCOMPARE(t.genres, (QStringList{u"Science Fiction"_qs, u"Adventure"_qs}));
        QCOMPARE(t.directors, (QStringList{u"Denis Villeneuve"_qs, u"42"_qs}));
        QCOMPARE(t.countries, QStringList{u"United States of America"_qs});
        QCOMPARE(t.certification, std::optional(u"PG-13"_qs));
        QCOMPARE(t.status, std::optional(u"Released"_qs));
        QCOMPARE(t.tagline, std::nullopt);  // empty
        // Details answers carry no technical facts.
        QCOMPARE(t.tech, std::nullopt);
    }

    void seriesDetails() {
        const TmdbInfo t = TmdbService::infoFromDetails(fixtureJson(u"tv_2316.json"_qs), true);
        QCOMPARE(t.year, std::optional(u"2005"_qs));
        // The series answer gives neither a runtime nor a backdrop, so both stay empty.
        QCOMPARE(t.runtime, std::nullopt);
        QCOMPARE(t.backdrop, std::nullopt);
        QCOMPARE(t.directors, (QStringList{u"Greg Daniels"_qs, u"Ricky Gervais"_qs}));
        QCOMPARE(t.network, std::optional(u"NBC"_qs));
        QCOMPARE(t.numberOfSeasons, std::optional(9));
        QCOMPARE(t.numberOfEpisodes, std::optional(201));
        QCOMPARE(t.certification, std::optional(u"TV-14"_qs));
        QCOMPARE(t.trailerKey, std::nullopt);
    }

    void detailEdges_data() {
        QTest::addColumn<QByteArray>("details");
        // A row expecting "!" must throw `FormatError`. Any other row must parse, and its year is
        // compared, with "-" meaning none.
        QTest::addColumn<QString>("year");  // "!" when the answer is refused
        QTest::newRow("film without release_date takes first_air_date") << QByteArray("{'first_air_date':'1999-01-01'}") << u"1999"_qs;
        // The year is taken from the first four characters, so a three-character date gives none.
        QTest::newRow("date shorter than 4 characters") << QByteArray("{'release_date':'199'}") << u"-"_qs;
        // A value of the wrong type throws instead of being skipped.
        QTest::newRow("cast name not text") << QByteArray("{'credits':{'cast':[{'name':7}]}}") << u"!"_qs;
        QTest::newRow("results of the wrong type") << QByteArray("{'genres':{'name':'x'}}") << u"!"_qs;
        QTest::newRow("overview a number") << QByteArray("{'overview':3}") << u"!"_qs;
    }
    void detailEdges() {
        QFETCH(QByteArray, details);
        QFETCH(QString, year);
        try {
            const TmdbInfo t = TmdbService::infoFromDetails(JJ(details.constData()), false);
            QCOMPARE(t.year.value_or(u"-"_qs), year);
        } catch (const FormatError &) {
            QCOMPARE(year, u"!"_qs);
        }
    }

    // A count beyond what any series has is taken as missing rather than converted past its range.
    void countsOutOfRange_data() {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<int>("episodes"); // -1: missing
        QTest::newRow("within range") << QByteArray("{'number_of_episodes':201.0}") << 201;
        QTest::newRow("far too large") << QByteArray("{'number_of_episodes':2e106}") << -1;
        QTest::newRow("beyond an int") << QByteArray("{'number_of_episodes':3000000000}") << -1;
        QTest::newRow("far too small") << QByteArray("{'number_of_episodes':-1e300}") << -1;
    }
    void countsOutOfRange() {
        QFETCH(QByteArray, details);
        QFETCH(int, episodes);
        QCOMPARE(TmdbService::infoFromDetails(JJ(details.constData()), true).numberOfEpisodes.value_or(-1), episodes);
    }

    void discoverAnswer() {
        // The fixture has more entries than this. Those with no title, a text id or no id are
        // dropped, which leaves three.
        const auto list = TmdbService::parseDiscover(fixtureJson(u"trending.json"_qs), false);
        QVERIFY(list);
        QCOMPARE(list->size(), 3);  // no title, text id and missing id are dropped
        QCOMPARE(list->at(0), (DiscoverTitle{u"Full Entry"_qs, 2024, kImg + u"/w342/p1.jpg", 7.25, u"One."_qs, false}));
        // A missing overview becomes an empty string, while the other missing fields stay empty
        // optionals.
        QCOMPARE(list->at(1), (DiscoverTitle{u"Bare"_qs, std::nullopt, std::nullopt, std::nullopt, QString(), false}));
        // A 0 rating, a year too short to read ("20") and an empty poster path all give no value.
        QCOMPARE(list->at(2).voteAverage, std::nullopt);  // 0
        QCOMPARE(list->at(2).year, std::nullopt);         // "20"
        QCOMPARE(list->at(2).poster, std::nullopt);       // empty path
        // An answer without `results` gives no list at all. A title of the wrong type throws.
        QCOMPARE(TmdbService::parseDiscover(JJ("{'page':1}"), true), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(FormatError, TmdbService::parseDiscover(JJ("{'results':[{'id':1,'name':5}]}"), true));
    }

    // --- against the loopback service

    void lookupFilm() {
        TmdbService s(u"k3y&x"_qs);
        // The name is cleaned to a plain title before the search. The year from the name is
        // neither sent nor used to pick a hit.
        const auto info = waitTask(s.lookup(item(MediaKind::movie, u"EN: Dune (1984) [HEVC]"_qs)));
        QVERIFY(info);
        QCOMPARE(info->runtime, std::optional(155));  // the first hit, although its year differs
        QCOMPARE(tmdb->paths(), (QStringList{u"search/movie"_qs, u"movie/438631"_qs}));
        const QList<QUrlQuery> q = tmdb->queries();
        // The key contains '&'. It must decode intact while the query holds exactly two items, so
        // the '&' did not split it into an extra item.
        QCOMPARE(q[0].queryItemValue(u"api_key"_qs, QUrl::FullyDecoded), u"k3y&x"_qs);
        QCOMPARE(q[0].queryItemValue(u"query"_qs, QUrl::FullyDecoded), u"Dune"_qs);  // no year sent
        QCOMPARE(q[0].queryItems().size(), 2);
        // The details request asks for credits, videos and film release dates in the same answer.
        QCOMPARE(q[1].queryItemValue(u"append_to_response"_qs, QUrl::FullyDecoded), u"credits,videos,release_dates"_qs);
    }

    void lookupSeries() {
        TmdbService s(u"k3y&x"_qs);
        const auto info = waitTask(s.lookup(item(MediaKind::series, u"The Office (US)"_qs)));
        QVERIFY(info);
        QCOMPARE(info->network, std::optional(u"NBC"_qs));
        QCOMPARE(tmdb->paths(), (QStringList{u"search/tv"_qs, u"tv/2316"_qs}));
        // Series ask for content ratings in place of release dates.
        QCOMPARE(tmdb->queries()[1].queryItemValue(u"append_to_response"_qs, QUrl::FullyDecoded), u"credits,videos,content_ratings"_qs);
    }

    void noRequestWithoutKeyOrForChannels() {
        // Without a key, and for live channels, each call gives nothing at once. The request count
        // checks that none reached the server.
        QCOMPARE(waitTask(TmdbService(QString()).lookup(item(MediaKind::movie, u"Dune"_qs))), std::nullopt);
        QCOMPARE(waitTask(TmdbService(QString()).posterFor(item(MediaKind::movie, u"Dune"_qs))),
                 std::nullopt);
        QCOMPARE(waitTask(TmdbService(QString()).discoverList(u"trending/movie/week"_qs, false)),
                 std::nullopt);
        QCOMPARE(waitTask(TmdbService(u"k3y&x"_qs).lookup(item(MediaKind::live, u"Dune TV"_qs))),
                 std::nullopt);
        QCOMPARE(waitTask(TmdbService(u"k3y&x"_qs).posterFor(item(MediaKind::live, u"Dune TV"_qs))),
                 std::nullopt);
        QCOMPARE(tmdb->server.requestCount(), 0);
    }

    void failuresGiveNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rateLimited");
        QTest::addColumn<QByteArray>("detailsBody");
        QTest::addColumn<int>("detailsStatus");
        // Each row breaks a different step: the key, the search (rate limited), the details
        // status, or the details body. Every row must give an empty result, not an exception. In
        // the last row, the wrong type that makes `infoFromDetails` throw is absorbed by `lookup`.
        QTest::newRow("wrong key") << u"wrong"_qs << 0 << QByteArray() << 0;
        QTest::newRow("rate limited") << u"k3y&x"_qs << 1 << QByteArray() << 0;
        QTest::newRow("rate limited on the details") << u"k3y&x"_qs << 0 << QByteArray("{}") << 429;
        QTest::newRow("server error") << u"k3y&x"_qs << 0 << QByteArray("{}") << 500;
        QTest::newRow("not JSON") << u"k3y&x"_qs << 0 << QByteArray("<html>") << 200;
        QTest::newRow("JSON but no object") << u"k3y&x"_qs << 0 << QByteArray("[1]") << 200;
        QTest::newRow("wrong types inside") << u"k3y&x"_qs << 0 << QByteArray("{\"credits\":{\"cast\":[{\"name\":[1]}]}}") << 200;
    }
    void failuresGiveNothing() {
        QFETCH(QString, key);
        QFETCH(int, rateLimited);
        QFETCH(QByteArray, detailsBody);
        QFETCH(int, detailsStatus);
        tmdb->rateLimitNext(rateLimited);
        // A status of 0 leaves the fixture details in place.
        if (detailsStatus) tmdb->setJson(u"movie/438631"_qs, detailsBody, detailsStatus);
        QCOMPARE(waitTask(TmdbService(key).lookup(item(MediaKind::movie, u"Dune"_qs))), std::nullopt);
    }

    void slowServiceGivesNothing() {
        // The static timeout is restored in `cleanup`. The silent reply never answers, so only the
        // 300 ms timeout can end the lookup.
        TmdbService::timeout = 300ms;
        tmdb->setReply(u"search/movie"_qs, Reply::silent());
        QCOMPARE(waitTask(TmdbService(u"k3y&x"_qs).lookup(item(MediaKind::movie, u"Dune"_qs))), std::nullopt);
        // Drops the connection the silent reply left open before `cleanup` runs.
        tmdb->server.closeAllConnections();
    }

    void posters() {
        TmdbService s(u"k3y&x"_qs);
        QCOMPARE(waitTask(s.posterFor(item(MediaKind::movie, u"Dune (2021)"_qs))),
                 std::optional(kImg + u"/w342/d5NXSklXo0qyIYkgV94XAgMIckC.jpg"));
        // A year in a film name is sent as `primary_release_year`.
        QCOMPARE(tmdb->queries().last().queryItemValue(u"primary_release_year"_qs), u"2021"_qs);

        // the first result with a poster; a series year goes in first_air_date_year
        QCOMPARE(waitTask(s.posterFor(item(MediaKind::series, u"The Office 2005"_qs))),
                 std::optional(kImg + u"/w342/office.jpg"));
        QCOMPARE(tmdb->queries().last().queryItemValue(u"first_air_date_year"_qs), u"2005"_qs);
        QCOMPARE(tmdb->queries().last().queryItemValue(u"query"_qs), u"The Office"_qs);

        // known, but without any poster: the empty text
        tmdb->setJson(u"search/movie"_qs,
                      test::fixture(QStringLiteral("tmdb"), u"search_no_posters.json"_qs));
        // A title that is found but has no poster gives an empty string. A failed request, as with
        // the rate limit below, gives no value.
        QCOMPARE(waitTask(s.posterFor(item(MediaKind::movie, u"Obscure"_qs))), std::optional(QString()));
        // Without a year in the name, no year parameter is sent.
        QVERIFY(!tmdb->queries().last().hasQueryItem(u"primary_release_year"_qs));

        tmdb->rateLimitNext(1);
        QCOMPARE(waitTask(s.posterFor(item(MediaKind::movie, u"Obscure"_qs))), std::nullopt);
    }

    void discovery() {
        TmdbService s(u"k3y&x"_qs);
        const auto list = waitTask(s.discoverList(u"trending/movie/week"_qs, false));
        QVERIFY(list);
        QCOMPARE(list->size(), 3);
        QCOMPARE(tmdb->paths(), QStringList{u"trending/movie/week"_qs});
        // A discovery path is requested as given, with the key as its only parameter.
        QCOMPARE(tmdb->queries().first().queryItems().size(), 1);  // the key alone
        // The fake has no answer for this path and replies 404, which gives no list.
        QCOMPARE(waitTask(s.discoverList(u"tv/top_rated"_qs, true)), std::nullopt); // 404
    }
};

// Runs the tests under a QCoreApplication, whose event loop the loopback requests and timers need.
QTEST_GUILESS_MAIN(TestTmdb)
#include "tst_tmdb.moc"
