// The free playlists (built-in lists, the country directory, merged downloads) and the demo
// catalogue. Downloads go to loopback servers only.
#include "sources/demo_catalog.h"
#include "sources/free_playlists.h"
#include "net/http_client.h"
#include "net/net_config.h"
#include "support/task_failure.h"
#include "support/loopback_server.h"

#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Builds an extended M3U body: one #EXTINF entry per name, with duration -1, the given group-title
// and a stream address under streams.test ending in the name plus ".ts".
QByteArray playlist(const QString &group, const QStringList &names) {
    QByteArray out = "#EXTM3U\n";
    for (const QString &n : names)
        out += "#EXTINF:-1 group-title=\"" + group.toUtf8() + "\"," + n.toUtf8() + "\nhttp://streams.test/" + n.toUtf8() + ".ts\n";
    return out;
}

QStringList names(const QList<FreeList> &lists) {
    QStringList out;
    for (const FreeList &l : lists) out << l.name;
    return out;
}

} // namespace

class TestFreeLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Pins the built-in tables: their sizes, first and last entries, and the text each entry
    // carries.
    void builtInLists() {
        const QList<FreeList> &cats = freeCategories();
        QCOMPARE(cats.size(), 28);
        // FreeList compares field by field in the order id, name, title, address and a flag; the
        // address is the site base plus /categories/<slug>.m3u.
        QCOMPARE(cats.first(), (FreeList{"cat-news", "News", "Free channels tagged news", FreeListSite::base + "/categories/news.m3u", false}));
        const auto gov = std::find_if(cats.begin(), cats.end(), [](const FreeList &l) { return l.id == u"cat-legislative"; });
        // The title says "government and parliament" while the id says "legislative", so titles do
        // not just repeat the id.
        QCOMPARE(gov->title, QStringLiteral("Free channels tagged government and parliament"));
        QCOMPARE(cats.last().id, QStringLiteral("cat-general"));

        const QList<FreeList> &langs = freeLanguages();
        QCOMPARE(langs.size(), 35);
        QCOMPARE(langs.first(), (FreeList{"lang-eng", "English", "Free channels in English", FreeListSite::base + "/languages/eng.m3u", false}));
        QCOMPARE(langs.last().id, QStringLiteral("lang-bul"));

        const QList<FreeList> &countries = fallbackCountries();
        QCOMPARE(countries.size(), 12);
        QCOMPARE(countries.first().name, QStringLiteral("Australia"));
        QCOMPARE(countries.last().name, QStringLiteral("United States"));
        const auto uk = std::find_if(countries.begin(), countries.end(), [](const FreeList &l) { return l.name == u"United Kingdom"; });
        // The id takes "gb" while the file name at the next line takes "uk", so the two come from
        // different codes.
        QCOMPARE(uk->id, QStringLiteral("country-gb"));
        QCOMPARE(uk->url, FreeListSite::base + QStringLiteral("/countries/uk.m3u"));
        QCOMPARE(uk->title, QStringLiteral("Free channels from United Kingdom"));
    }

    void countryDirectoryDocument() {
        // A JSON object instead of an array gives no lists.
        QVERIFY(freeCountriesFrom(Json::object()).isEmpty());
        // Only three of the six entries are usable: ones without a code, with a name that is not a
        // string, or that are not objects are skipped, and an extra "flag" field is ignored.
        const Json doc = Json::parse(R"([{"name":"Zambia","code":"ZM"},{"name":"Andorra","code":"AD","flag":"x"},
            {"name":"NoCode"},{"name":1,"code":"X"},"text",{"name":"Åland","code":"AX"}])");
        const QList<FreeList> lists = freeCountriesFrom(doc);
        // Compared by plain character order, "Åland", with its non-ASCII first letter, sorts after
        // "Zambia".
        QCOMPARE(names(lists), (QStringList{"Andorra", "Zambia", "Åland"})); // plain character order
        // The id is "country-" plus the lower-cased code, and the address uses the same
        // lower-cased code.
        QCOMPARE(lists.first().id, QStringLiteral("country-ad"));
        QCOMPARE(lists.first().url, FreeListSite::base + QStringLiteral("/countries/ad.m3u"));
    }

    // Each row is a server reply; an empty expected list means the built-in fallback countries
    // must come back instead.
    void loadingTheCountryDirectory_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QStringList>("expected"); // empty: the fallback
        QTest::newRow("online list") << Reply::json(R"([{"name":"Peru","code":"PE"},{"name":"Chile","code":"CL"}])")
                                     << QStringList{"Chile", "Peru"};
        QTest::newRow("empty list") << Reply::json("[]") << QStringList();
        QTest::newRow("server error") << Reply::status(500) << QStringList();
        QTest::newRow("malformed") << Reply::json("[{\"name\":") << QStringList();
        // One byte that is not valid UTF-8 makes the whole answer fall back.
        QTest::newRow("not UTF-8") << Reply::json("[{\"name\":\"Per\xff\",\"code\":\"PE\"}]") << QStringList();
        QTest::newRow("dropped") << Reply::dropped() << QStringList();
    }
    void loadingTheCountryDirectory() {
        QFETCH(Reply, reply);
        QFETCH(QStringList, expected);
        LoopbackServer server;
        server.route(QStringLiteral("/api/countries.json"), reply);
        // countriesUrl and userAgent are globals; both are reset before any QCOMPARE, because a
        // failing QCOMPARE returns from the slot at once and would leave them changed for later
        // tests.
        const QString saved = FreeListSite::countriesUrl;
        FreeListSite::countriesUrl = server.url(QStringLiteral("/api/countries.json")).toString();
        // A custom agent is set on purpose: the last check expects the client's default agent, so
        // this download does not use NetConfig::userAgent.
        NetConfig::userAgent = QStringLiteral("Custom/1");
        HttpClient client;
        // waitTask blocks until the coroutine ends; in every row loadFreeCountries returns a list,
        // falling back instead of failing.
        const QList<FreeList> lists = waitTask(loadFreeCountries(&client));
        NetConfig::userAgent.clear();
        FreeListSite::countriesUrl = saved;
        QCOMPARE(names(lists), expected.isEmpty() ? names(fallbackCountries()) : expected);
        // Exactly one request in every row, so a failure is not retried.
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(server.lastRequest().header("User-Agent"), HttpClient::defaultUserAgent()); // no extra headers
    }

    void sourceNames() {
        QCOMPARE(freeSourceName({fallbackCountries().at(6)}), QStringLiteral("Free: ") + fallbackCountries().at(6).name);
        const QList<FreeList> cats = freeCategories();
        // Up to three lists, the name gives the count and every name.
        QCOMPARE(freeSourceName(cats.mid(0, 3)), QStringLiteral("Free channels (3 lists): %1, %2, %3")
                                                     .arg(cats[0].name, cats[1].name, cats[2].name));
        QCOMPARE(freeSourceName({}), QStringLiteral("Free channels (0 lists)"));
        // The name follows the selection: another selection of the same size, or the same lists in
        // another order, is another source; the same selection is the same one.
        const QString four = freeSourceName(cats.mid(0, 4));
        // From four lists on, only the first three names are written out, then "and 1 more #" and
        // a further part that the next lines show depends on which lists are chosen and in which
        // order; only the prefix is checked.
        QVERIFY2(four.startsWith(QStringLiteral("Free channels (4 lists): %1, %2, %3 and 1 more #")
                                     .arg(cats[0].name, cats[1].name, cats[2].name)),
                 qPrintable(four));
        QCOMPARE(freeSourceName(cats.mid(0, 4)), four);
        // Another fourth list, the same lists with the first two swapped, or a two-list selection
        // sharing one member: each gives another name.
        QVERIFY(freeSourceName(cats.mid(0, 3) + cats.mid(5, 1)) != four);
        QVERIFY(freeSourceName({cats[1], cats[0], cats[2], cats[3]}) != four);
        QVERIFY(freeSourceName(cats.mid(0, 2)) != freeSourceName(cats.mid(1, 2)));
    }

    // Thirteen playlists, each answering after 150 ms so the requests overlap; the server records
    // how many requests are in flight as each one arrives.
    void mergedPlaylistsLoadSixAtATime() {
        LoopbackServer server;
        QList<int> inFlightAtStart;
        server.routePrefix(QStringLiteral("/p"), [&](const RecordedRequest &r) {
            inFlightAtStart << server.inFlight();
            // r.path.mid(1) drops the leading "/", so the channel in playlist /p3 is named "p3".
            return Reply::text(playlist(QStringLiteral("G"), {r.path.mid(1)}), "audio/x-mpegurl").delayHead(150ms);
        });
        QStringList urls;
        for (int i = 0; i < 13; ++i) urls << server.url(QStringLiteral("/p%1").arg(i)).toString();
        // Unlike the country directory, merged playlists send NetConfig::userAgent, as the check
        // below shows.
        NetConfig::userAgent = QStringLiteral("Custom/1");
        const Catalog c = waitTask(loadMergedPlaylists(urls));
        NetConfig::userAgent.clear();
        // The counts climb to six and start again from one: requests go out in groups of at most
        // six, and the thirteenth starts alone.
        QCOMPARE(inFlightAtStart, (QList<int>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1}));
        QCOMPARE(server.lastRequest().header("User-Agent"), QByteArray("Custom/1"));
        // One channel per playlist, in the order of the addresses, even though they load together.
        QCOMPARE(c.live.size(), 13);
        QCOMPARE(c.live.at(0)->name, QStringLiteral("p0"));
        QCOMPARE(c.live.at(12)->name, QStringLiteral("p12"));
    }

    // A 404 among other lists is dropped without failing the whole load.
    void partialFailuresAreQuiet() {
        LoopbackServer server;
        server.route(QStringLiteral("/a.m3u"), Reply::text(playlist(QStringLiteral("News"), {"one"})));
        server.route(QStringLiteral("/b.m3u"), Reply::status(404));
        server.route(QStringLiteral("/c.m3u"), Reply::text(playlist(QStringLiteral("Kids"), {"two"})));
        const Catalog c = waitTask(loadMergedPlaylists({server.url(QStringLiteral("/a.m3u")).toString(),
                                                        server.url(QStringLiteral("/b.m3u")).toString(),
                                                        server.url(QStringLiteral("/c.m3u")).toString()}));
        QCOMPARE(c.live.size(), 2);
        // Item ids begin with the index of their playlist in the address list, so the failed
        // list's index 1 is skipped rather than reused.
        QVERIFY(c.live.at(0)->id.startsWith(QStringLiteral("0-")));
        QVERIFY(c.live.at(1)->id.startsWith(QStringLiteral("2-"))); // the failed list keeps its place
    }

    void whenNothingLoads_data() {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        // The message gives the number of playlists and then one failure; the refused row shows a
        // connection failure in its friendly wording.
        QTest::newRow("all 404") << false << QStringLiteral("None of the 3 playlists could be loaded. Playlist returned 404");
        QTest::newRow("network failure first")
            << true << QStringLiteral("None of the 3 playlists could be loaded. The server didn't answer. Check the address, port and your connection.");
    }
    void whenNothingLoads() {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        LoopbackServer server;
        QStringList urls;
        // closedPort() gives a port with nothing listening, so the first address is refused.
        if (refused) urls << QStringLiteral("http://127.0.0.1:%1/x.m3u").arg(closedPort());
        while (urls.size() < 3) urls << server.url(QStringLiteral("/missing%1.m3u").arg(urls.size())).toString();
        // failure<AppError> runs the task to its end and returns the AppError it throws.
        QCOMPARE(failure<AppError>(loadMergedPlaylists(urls)).text(), message);
    }

    // The failure named is the first to happen: a quick 404 wins over a slow failure of an
    // address that comes before it.
    void theFirstFailureToHappenIsNamed_data() {
        // The slow reply is first in the address list: either it never answers, or it waits 400 ms
        // and then closes without sending any of its 100 bytes.
        QTest::addColumn<Reply>("slow");
        QTest::newRow("slow time-out") << Reply::silent();
        QTest::newRow("slow broken answer")
            << Reply::bytes(QByteArray(100, 'x')).delayHead(400ms).dropAfterBytes(0);
    }
    void theFirstFailureToHappenIsNamed() {
        QFETCH(Reply, slow);
        LoopbackServer server;
        server.route(QStringLiteral("/slow.m3u"), slow);
        const QStringList urls{server.url(QStringLiteral("/slow.m3u")).toString(),
                               server.url(QStringLiteral("/a.m3u")).toString(),
                               server.url(QStringLiteral("/b.m3u")).toString()};
        // 800 ms is passed as the time limit; the two 404s come back before the slow address
        // fails, so theirs is the failure named.
        QCOMPARE(failure<AppError>(loadMergedPlaylists(urls, 800ms)).text(),
                 QStringLiteral("None of the 3 playlists could be loaded. Playlist returned 404"));
        QCOMPARE(server.requestCount(), 3);
    }

    // The demo catalogue is built without any download: one live and one movie category, three
    // channels, three films, no series and no guide address.
    void demoCatalogue() {
        const Catalog c = demoCatalog();
        QCOMPARE(c.liveCategories, (CategoryList{{"demo", "Demo Channels"}}));
        QCOMPARE(c.movieCategories, (CategoryList{{"demo", "Open Movies"}}));
        QVERIFY(c.seriesCategories.isEmpty() && c.series.isEmpty() && !c.guideUrl);
        QCOMPARE(c.live.size(), 3);
        QCOMPARE(c.movies.size(), 3);
        QSet<QString> addresses;
        for (int i = 0; i < 3; ++i) {
            const MediaItem &l = *c.live.at(i);
            QCOMPARE(l.id, QStringLiteral("l%1").arg(i));
            QCOMPARE(l.name, QStringLiteral("Demo Channel %1").arg(i + 1));
            QCOMPARE(l.kind, MediaKind::live);
            QCOMPARE(l.cat, QStringLiteral("demo"));
            // url is dereferenced, so each demo item has an address; channels are HLS (.m3u8) over
            // https.
            QVERIFY(l.url->startsWith(QStringLiteral("https://")) && l.url->contains(QStringLiteral(".m3u8")));
            addresses << *l.url;
            const MediaItem &m = *c.movies.at(i);
            QCOMPARE(m.id, QStringLiteral("m%1").arg(i));
            QCOMPARE(m.kind, MediaKind::movie);
            QCOMPARE(m.rating, QStringLiteral("7.0"));
            QCOMPARE(m.plot, QStringLiteral("Blender Foundation open movie (demo content)."));
            QVERIFY(m.url->startsWith(QStringLiteral("https://")) && m.url->endsWith(QStringLiteral(".mp4")));
            addresses << *m.url;
        }
        // Six different addresses: no two demo items share a stream.
        QCOMPARE(addresses.size(), 6);
        QCOMPARE(c.movies.at(0)->name, QStringLiteral("Big Buck Bunny"));
        QCOMPARE(c.movies.at(1)->name, QStringLiteral("Elephants Dream"));
        QCOMPARE(c.movies.at(2)->name, QStringLiteral("Sintel"));
    }
};

QTEST_GUILESS_MAIN(TestFreeLists)
#include "tst_free_lists.moc"
