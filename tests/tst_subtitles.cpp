// The subtitle search client: season and episode marks, the search query, the hits, and search,
// log-in and download against a loopback OpenSubtitles.
#include "metadata/subtitle_client.h"
#include "support/task_failure.h"
#include "support/fake_opensubtitles.h"
#include "support/factories.h"

#include <QFile>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// The helper gives a movie with a fixed id. Only the name varies, and queryFor reads it.
MediaItem film(const QString &name) {
    MediaItem m;
    m.id = u"1"_qs;
    m.name = name;
    m.kind = MediaKind::movie;
    return m;
}

using Query = SubtitleSearch::Query;

// kDune is the first hit expected from the search fixture. Its id matches the file registered in
// init, so downloads of it return sample.srt.
const SubtitleHit kDune{u"8724211"_qs, u"Dune.2021.1080p.WEB.srt"_qs, u"en"_qs, 1234, true};

} // namespace

// Tests the subtitle client, first its pure parsing and query building, then search and download
// against a fake server created fresh for each test.
class TestSubtitles : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeOpenSubtitles> os;

private Q_SLOTS:
    // The fake accepts only this API key, user and password; the password keeps its blank. It
    // answers searches from the fixture and serves sample.srt for the id 8724211.
    void init() {
        os = std::make_unique<FakeOpenSubtitles>(u"os-key"_qs, u"viewer"_qs, u"pa ss"_qs);
        os->setSearchAnswer(test::fixture(QStringLiteral("opensubtitles"), u"search.json"_qs));
        os->setFile(u"8724211"_qs, test::fixture(QStringLiteral("opensubtitles"), u"sample.srt"_qs));
    }
    // Every test must leave the fake with no complaints. maxFileBytes is restored to 20 MiB (20 <<
    // 20 = 20971520 bytes) because oversizedFileIsRefused lowers it to 1000.
    void cleanup() {
        QVERIFY2(os->problems().isEmpty(), qPrintable(os->problems().join(u"; ")));
        SubtitleSearch::maxFileBytes = qint64(20) << 20;
        os.reset();
    }

    // Marks may be in S02E05 or 2x05 form, upper or lower case, with a blank allowed between them
    // and episodes of three digits. A resolution such as 1920x1080 is not taken as season and
    // episode.
    void seasonEpisode_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("season");  // -1: none
        QTest::addColumn<int>("episode");
        QTest::newRow("S02E05") << u"The Office S02E05 HD"_qs << 2 << 5;
        QTest::newRow("lower case with a blank") << u"show s2 e17"_qs << 2 << 17;
        QTest::newRow("2x05") << u"Show 2x05 - Title"_qs << 2 << 5;
        QTest::newRow("three-digit episode") << u"Anime S01E101"_qs << 1 << 101;
        QTest::newRow("a resolution is no episode") << u"Film 1920x1080"_qs << -1 << -1;
        QTest::newRow("nothing") << u"Dune (2021)"_qs << -1 << -1;
    }
    void seasonEpisode() {
        QFETCH(QString, title);
        QFETCH(int, season);
        QFETCH(int, episode);
        const auto se = SubtitleSearch::parseSeasonEpisode(title);
        QCOMPARE(se ? se->first : -1, season);
        QCOMPARE(se ? se->second : -1, episode);
    }

    // The name is stripped of its "FR: " prefix, the bracket tag and the resolution, and the year
    // moves into its own pair. An episode search drops the year, and the language is lower-cased.
    // With a season but no episode, the search is for a movie. An empty language adds no
    // "languages" pair.
    void query_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("season");  // -1: none
        QTest::addColumn<int>("episode");
        QTest::addColumn<QString>("language");
        QTest::addColumn<Query>("query");
        QTest::newRow("film") << u"FR: Dune (2021) [MULTI] 1080p"_qs << -1 << -1 << QString()
                              << Query{{u"query"_qs, u"Dune"_qs}, {u"type"_qs, u"movie"_qs}, {u"year"_qs, u"2021"_qs}, {u"order_by"_qs, u"download_count"_qs}};
        QTest::newRow("episode: no year, language lower-cased")
            << u"The Office S02E05 (2005) HD"_qs << 2 << 5 << u"ENG"_qs
            << Query{{u"query"_qs, u"The Office"_qs}, {u"type"_qs, u"episode"_qs}, {u"season_number"_qs, u"2"_qs},
                     {u"episode_number"_qs, u"5"_qs}, {u"languages"_qs, u"eng"_qs}, {u"order_by"_qs, u"download_count"_qs}};
        QTest::newRow("season without episode is a film search")
            << u"Film 1999"_qs << 1 << -1 << u"de"_qs
            << Query{{u"query"_qs, u"Film"_qs}, {u"type"_qs, u"movie"_qs}, {u"year"_qs, u"1999"_qs}, {u"languages"_qs, u"de"_qs},
                     {u"order_by"_qs, u"download_count"_qs}};
    }
    // The -1 of the data table becomes an absent season or episode.
    void query() {
        QFETCH(QString, name);
        QFETCH(int, season);
        QFETCH(int, episode);
        QFETCH(QString, language);
        QFETCH(Query, query);
        QCOMPARE(SubtitleSearch::queryFor(film(name), season < 0 ? std::nullopt : std::optional(season),
                                          episode < 0 ? std::nullopt : std::optional(episode), language),
                 query);
    }

    // Entries with no files, no attributes or no file id are dropped. Fields the answer lacks stay
    // at their defaults: an empty string, 0 and false.
    void hits() {
        const QList<SubtitleHit> h =
            SubtitleSearch::parseHits(test::fixture(QStringLiteral("opensubtitles"), u"search.json"_qs));
        QCOMPARE(h.size(), 3);  // no files, no attributes and no file id are skipped
        QCOMPARE(h[0], kDune);
        QCOMPARE(h[1], (SubtitleHit{u"abc-77"_qs, u"Dune.2021.REPACK"_qs, QString(), 0, false}));
        QCOMPARE(h[2], (SubtitleHit{u"99"_qs, QString(), u"de"_qs, 12, false}));
        QVERIFY(SubtitleSearch::parseHits("{}").isEmpty());
        // A download count past any whole number is left at none, never converted past its range.
        const QList<SubtitleHit> huge = SubtitleSearch::parseHits(
            "{\"data\":[{\"attributes\":{\"download_count\":1e300,\"files\":[{\"file_id\":7}]}}]}");
        QCOMPARE(huge.size(), 1);
        QCOMPARE(huge[0].downloads, SubtitleHit().downloads);
        // Valid JSON of the wrong shape gives an empty list, while text that is not JSON at all
        // throws a FormatError.
        QVERIFY(SubtitleSearch::parseHits("{\"data\":null}").isEmpty());
        QVERIFY(SubtitleSearch::parseHits("[1,2]").isEmpty());
        QVERIFY_THROWS_EXCEPTION(FormatError, SubtitleSearch::parseHits("<html>"));
    }

    // The search carries the key in an Api-Key header. The query string keeps the pair order of
    // queryFor, with order_by last.
    void search() {
        SubtitleSearch s(u"os-key"_qs, QString(), QString(), os->base());
        const Query q = SubtitleSearch::queryFor(film(u"Dune (2021)"_qs), std::nullopt, std::nullopt, u"en"_qs);
        const QList<SubtitleHit> hits = waitTask(s.search(q));
        QCOMPARE(hits.size(), 3);
        QCOMPARE(hits[0], kDune);
        const RecordedRequest r = os->requestsTo(u"/api/v1/subtitles"_qs).first();
        QCOMPARE(r.header("Api-Key"), QByteArray("os-key"));
        QCOMPARE(r.target, QByteArray("/api/v1/subtitles?query=Dune&type=movie&year=2021&languages=en&order_by=download_count"));
    }

    // With no key, the search fails before any request is sent; a key the fake refuses costs one
    // request. rateLimitNext(1) makes only the next answer a 429.
    void searchFailures_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rateLimited");
        QTest::addColumn<QString>("message");
        QTest::newRow("no key") << QString() << 0 << u"Add your OpenSubtitles API key in Settings first."_qs;
        QTest::newRow("refused key") << u"other"_qs << 0 << u"OpenSubtitles did not accept the API key."_qs;
        QTest::newRow("rate limit") << u"os-key"_qs << 1 << u"OpenSubtitles answered 429."_qs;
    }
    void searchFailures() {
        QFETCH(QString, key);
        QFETCH(int, rateLimited);
        QFETCH(QString, message);
        os->rateLimitNext(rateLimited);
        SubtitleSearch s(key, QString(), QString(), os->base());
        QCOMPARE(failure<SubtitleSearchError>(s.search({{u"query"_qs, u"x"_qs}})).text(), message);
        QCOMPARE(os->server.requestCount(), key.isEmpty() ? 0 : 1);
    }

    // Logging in sends exactly the two fields, username and password. The token from the login
    // goes to the download as a Bearer header. The expected text holds a U+FFFD character, so the
    // decoded file is compared with that character in place.
    void downloadWithAccount() {
        SubtitleSearch s(u"os-key"_qs, u"viewer"_qs, u"pa ss"_qs, os->base());
        QCOMPARE(waitTask(s.download(kDune)),
                 QStringLiteral("1\r\n00:00:01,000 --> 00:00:03,000\r\nCafé \ufffd ok\r\n"));
        const RecordedRequest login = os->requestsTo(u"/api/v1/login"_qs).first();
        const Json body = Json::parse(login.body.toStdString());
        QCOMPARE(jsonString(body, "username"), std::optional(u"viewer"_qs));
        QCOMPARE(jsonString(body, "password"), std::optional(u"pa ss"_qs));
        QCOMPARE(body.size(), size_t(2));
        QCOMPARE(os->requestsTo(u"/api/v1/download"_qs).first().header("Authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(os->fileIdTypes(), QStringList{u"number"_qs});  // a numeric id goes back as a number

        // no log-in is kept between calls; a text id goes back as text
        os->setFile(u"abc-77"_qs, QByteArray("x"));
        // A second download logs in again, giving two log-ins in all.
        QCOMPARE(waitTask(s.download(SubtitleHit{u"abc-77"_qs, {}, {}, 0, false})), u"x"_qs);
        QCOMPARE(os->requestsTo(u"/api/v1/login"_qs).size(), 2);
        QCOMPARE(os->fileIdTypes().last(), u"string"_qs);
    }

    // A user name without a password skips the log-in, and the download request goes out without
    // Authorization. The fake refuses that until it is told log-in is not required.
    void downloadWithoutAccountIsTried() {
        SubtitleSearch s(u"os-key"_qs, u"viewer"_qs, QString(), os->base());
        QCOMPARE(failure<SubtitleSearchError>(s.download(kDune)).text(),
                 u"Downloading needs your OpenSubtitles username and password in Settings."_qs);
        QCOMPARE(os->requestsTo(u"/api/v1/login"_qs).size(), 0);
        QVERIFY(!os->requestsTo(u"/api/v1/download"_qs).first().hasHeader("Authorization"));

        os->setLoginRequired(false);
        QCOMPARE(waitTask(s.download(kDune)).left(1), u"1"_qs);
    }

    // The link column holds "-" to keep the fake's own link, an empty string to send none, or a
    // leading "@" that is replaced by the server base. Links with a file or ftp scheme are refused
    // before any fetch.
    void downloadFailures_data() {
        QTest::addColumn<QString>("pass");
        QTest::addColumn<int>("downloadsLeft");
        QTest::addColumn<QString>("link");  // "-": the fake's own link
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << u"nope"_qs << 5 << u"-"_qs << u"OpenSubtitles did not accept that username and password."_qs;
        QTest::newRow("allowance used up") << u"pa ss"_qs << 0 << u"-"_qs << u"Today's OpenSubtitles download limit is used up."_qs;
        QTest::newRow("no link") << u"pa ss"_qs << 5 << QString() << u"OpenSubtitles sent no file."_qs;
        QTest::newRow("missing file") << u"pa ss"_qs << 5 << u"@/files/404.srt"_qs << u"The subtitle file could not be fetched (404)."_qs;
        QTest::newRow("a local file is never read") << u"pa ss"_qs << 5 << u"file:///etc/passwd"_qs
                                                     << u"OpenSubtitles sent a file address that cannot be used."_qs;
        QTest::newRow("other schemes neither") << u"pa ss"_qs << 5 << u"ftp://example.invalid/x.srt"_qs
                                               << u"OpenSubtitles sent a file address that cannot be used."_qs;
    }
    void downloadFailures() {
        QFETCH(QString, pass);
        QFETCH(int, downloadsLeft);
        QFETCH(QString, link);
        QFETCH(QString, message);
        os->setDownloadsLeft(downloadsLeft);
        // "@/files/404.srt" becomes a path on the fake's own server that has no file, giving the
        // 404 message.
        if (link != u"-") os->setLink(link.startsWith(u'@') ? os->server.base() + link.mid(1) : link);
        SubtitleSearch s(u"os-key"_qs, u"viewer"_qs, pass, os->base());
        QCOMPARE(failure<SubtitleSearchError>(s.download(kDune)).text(), message);
    }

    // A limit of 1000 bytes against a 5000-byte file fails as an HttpError of kind TooLarge, not
    // as a SubtitleSearchError.
    void oversizedFileIsRefused() {
        SubtitleSearch::maxFileBytes = 1000;
        os->setFile(u"8724211"_qs, QByteArray(5000, 'x'));
        SubtitleSearch s(u"os-key"_qs, u"viewer"_qs, u"pa ss"_qs, os->base());
        QCOMPARE(failure<HttpError>(s.download(kDune)).kind(), HttpError::Kind::TooLarge);
    }

    // With no user name, no log-in is made, so the single 429 answer falls on the download request
    // itself.
    void otherDownloadStatus() {
        os->rateLimitNext(1);
        SubtitleSearch s(u"os-key"_qs, QString(), QString(), os->base());
        QCOMPARE(failure<SubtitleSearchError>(s.download(kDune)).text(), u"OpenSubtitles answered 429."_qs);
    }
};

QTEST_GUILESS_MAIN(TestSubtitles)
#include "tst_subtitles.moc"
