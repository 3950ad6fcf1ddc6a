// loadDetails against the loopback film data service and provider: both answer and merge, either
// failing leaves the other's answer, and a load closed before its slow answer applies nothing.
#include "details_loader.h"
#include "title_common.h"
#include "sources/xtream_client.h"
#include "util/wait.h"
#include "support/fake_tmdb.h"
#include "support/fake_xtream.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Reads a file under KV_FIXTURES_DIR; a missing file stops the whole run through qFatal rather
// than failing one case.
QByteArray fixture(const QString &path) {
    QFile f(QStringLiteral(KV_FIXTURES_DIR "/") + path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(path));
    return f.readAll();
}

// Id 201 is the one the fake provider answers with a fixture, and 404 the one it refuses; the name
// carries a prefix, a year and a tag around the title.
MediaItem film(const QString &id = u"201"_qs) {
    MediaItem i;
    i.kind = MediaKind::movie;
    i.id = id;
    i.name = u"EN: Dune (2021) [HEVC]"_qs;
    return i;
}

} // namespace

// QtTest calls init before each slot, so each case starts with new fakes and a new client.
class TestSheetsDetails : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeTmdb> tmdb;
    std::unique_ptr<FakeXtream> xt;
    std::unique_ptr<XtreamClient> client;

    // Each call of the returned lookup builds its own service with the captured key inside the
    // coroutine frame, so the service lives until its answer has been awaited.
    DetailsLookup filmData(const QString &key = u"k3y"_qs) {
        return [key](MediaItem i) -> QCoro::Task<std::optional<TmdbInfo>> {
            TmdbService service(key);
            QCoro::Task<std::optional<TmdbInfo>> asking = service.lookup(std::move(i));
            std::optional<TmdbInfo> out = co_await asking;
            co_return out;
        };
    }
    // Captures the raw client pointer, which stays valid only until the next init replaces client.
    DetailsLookup provider() {
        XtreamClient *c = client.get();
        return [c](MediaItem i) { return c->vodInfo(i.id); }; // throws on a failed request
    }

private Q_SLOTS:
    // apiBase is static, so pointing it at the fake here redirects every TmdbService built later
    // in the case.
    void init() {
        tmdb = std::make_unique<FakeTmdb>(u"k3y"_qs);
        tmdb->setJson(u"search/movie"_qs, fixture(u"tmdb/search_movie.json"_qs));
        tmdb->setJson(u"movie/438631"_qs, fixture(u"tmdb/movie_438631.json"_qs));
        TmdbService::apiBase = tmdb->base();
        xt = std::make_unique<FakeXtream>();
        xt->setAnswer(u"get_vod_info"_qs, u"201"_qs, Reply::json(fixture(u"xtream/vod_info.json"_qs)));
        // Id 404 gets an HTTP 404 status, which makes the provider side fail.
        xt->setAnswer(u"get_vod_info"_qs, u"404"_qs, Reply::status(404));
        client = std::make_unique<XtreamClient>(xt->serverAddress(), u"alice"_qs, u"secret"_qs);
    }

    // Each side is first asked alone to get the values the merged answer must match.
    void bothAnswer() {
        const auto film = waitTask(filmData()(::film()));
        const auto own = waitTask(provider()(::film()));
        QVERIFY(film && own);
        const auto merged = waitTask(loadDetails(filmData(), provider(), ::film()));
        QVERIFY(merged);
        QCOMPARE(merged->runtime, film->runtime);  // the film data's own value
        QCOMPARE(merged->overview, own->overview); // blank in the film data: the provider's
        // The whole merged answer equals mergeInfo of the two separate answers.
        QCOMPARE(*merged, *mergeInfo(film, own));
        // The fake recorded no problem with the requests it got.
        QVERIFY(tmdb->problems().isEmpty());
    }

    void oneSideFails_data() {
        QTest::addColumn<bool>("filmFails");
        QTest::newRow("film data fails") << true;
        QTest::newRow("provider fails") << false;
    }
    // The expected answer is that of the side still working: a 500 on the search leaves the
    // provider's, and id 404 leaves the film data's.
    void oneSideFails() {
        QFETCH(bool, filmFails);
        if (filmFails) tmdb->setJson(u"search/movie"_qs, "{}", 500);
        const MediaItem item = ::film(filmFails ? u"201"_qs : u"404"_qs);
        const auto expected = filmFails ? waitTask(provider()(item)) : waitTask(filmData()(item));
        QVERIFY(expected);
        QCOMPARE(waitTask(loadDetails(filmData(), provider(), item)), expected);
    }

    void nothingAnywhere() {
        MediaItem live = ::film();
        live.kind = MediaKind::live;
        // A live item gives no details even with a film data lookup present.
        QCOMPARE(waitTask(loadDetails(filmData(), DetailsLookup(), live)), std::nullopt);
        QCOMPARE(waitTask(loadDetails(filmData(QString()), DetailsLookup(), ::film())), std::nullopt); // no key
        QCOMPARE(waitTask(loadDetails(nullptr, nullptr, ::film())), std::nullopt);
    }

    void sideBySide() {
        // The provider is asked before the film data has answered, not after.
        QStringList log;
        // The wrappers log around the inner lookups, so the log shows when each side was asked and
        // answered.
        DetailsLookup film = [&log, inner = filmData()](MediaItem i) -> QCoro::Task<std::optional<TmdbInfo>> {
            log << u"film asked"_qs;
            QCoro::Task<std::optional<TmdbInfo>> asking = inner(std::move(i));
            std::optional<TmdbInfo> out = co_await asking;
            log << u"film answered"_qs;
            co_return out;
        };
        DetailsLookup own = [&log, inner = provider()](MediaItem i) -> QCoro::Task<std::optional<TmdbInfo>> {
            log << u"provider asked"_qs;
            QCoro::Task<std::optional<TmdbInfo>> asking = inner(std::move(i));
            std::optional<TmdbInfo> out = co_await asking;
            log << u"provider answered"_qs;
            co_return out;
        };
        QVERIFY(waitTask(loadDetails(film, own, ::film())));
        // Only the first two lines are compared, since the order of the answers depends on the
        // fakes.
        QCOMPARE(log.mid(0, 2), (QStringList{u"film asked"_qs, u"provider asked"_qs}));
    }

    void closedBeforeTheAnswer() {
        Reply slow = Reply::json(fixture(u"xtream/vod_info.json"_qs));
        // The reply headers wait 400 ms, so close runs while the request is still pending.
        slow.headDelay = 400ms;
        xt->setAnswer(u"get_vod_info"_qs, u"201"_qs, slow);
        DetailsLoad load;
        load.setLoader([this](MediaItem i) { return loadDetails(filmData(), provider(), std::move(i)); });
        QSignalSpy changes(&load, &DetailsLoad::stateChanged);
        load.start(::film());
        QVERIFY(load.loading());
        load.close();
        // Waiting 800 ms, twice the delay, lets the slow answer come back before the checks.
        QTest::qWait(800);
        QVERIFY(!load.finished());
        QVERIFY(!load.hasInfo());
        QCOMPARE(changes.size(), 1); // only the start

        auto gone = std::make_unique<DetailsLoad>(); // a sheet destroyed while loading
        gone->setLoader([this](MediaItem i) { return loadDetails(filmData(), provider(), std::move(i)); });
        gone->start(::film());
        // Destroying the load while it is loading; the wait gives the pending answer time to come
        // back after its load is gone.
        gone.reset();
        QTest::qWait(800);

        // A load left open finishes and exposes the merged overview.
        DetailsLoad kept;
        kept.setLoader([this](MediaItem i) { return loadDetails(filmData(), provider(), std::move(i)); });
        kept.start(::film());
        QTRY_VERIFY(kept.finished());
        QVERIFY(kept.hasInfo());
        QVERIFY(!kept.infoMap().value(u"overview"_qs).toString().isEmpty());
    }

    // A film data vote of 0 hides the item's rating instead of falling back to it; 7.25 shows as
    // 7.3, and item ratings of 0 or 0.0 give no text.
    void ratingAndDescription_data() {
        QTest::addColumn<QVariant>("vote");
        QTest::addColumn<QString>("itemRating");
        QTest::addColumn<QString>("rating");
        QTest::newRow("details win") << QVariant(7.25) << u"5"_qs << u"★ 7.3"_qs;
        QTest::newRow("details 0 hides the item's") << QVariant(0.0) << u"7.5"_qs << QString();
        QTest::newRow("no details") << QVariant() << u"7.5"_qs << u"★ 7.5"_qs;
        QTest::newRow("item 0") << QVariant() << u"0"_qs << QString();
        QTest::newRow("item 0.0") << QVariant() << u"0.0"_qs << QString();
        QTest::newRow("nothing") << QVariant() << QString() << QString();
    }
    void ratingAndDescription() {
        QFETCH(QVariant, vote);
        QFETCH(QString, itemRating);
        QFETCH(QString, rating);
        MediaItem item = film();
        if (!itemRating.isEmpty()) item.rating = itemRating;
        std::optional<TmdbInfo> info;
        // Only voteAverage is set, so the rest of the info stays at its defaults.
        if (vote.isValid()) info = TmdbInfo{.voteAverage = vote.toDouble()};
        QCOMPARE(titles::ratingText(info, item).value_or(QString()), rating);
    }

    void descriptionFallsBackToThePlot() {
        MediaItem item = film();
        QVERIFY(!titles::description(std::nullopt, item));
        item.plot = u"From the provider"_qs;
        // A blank overview falls back to the provider's plot; with neither info nor plot there is
        // no description.
        QCOMPARE(*titles::description(TmdbInfo{.overview = u"  "_qs}, item), u"From the provider"_qs);
        QCOMPARE(*titles::description(TmdbInfo{.overview = u"From the film data"_qs}, item), u"From the film data"_qs);
    }

    // The key is percent-encoded into the v parameter, so &, =, # and / stay inside it; a blank
    // key gives an empty address.
    void trailerAddressKeepsTheKeyInItsParameter_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << u"dQw4w9WgXcQ"_qs << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_qs;
        QTest::newRow("hostile") << u"x&list=1#/../evil"_qs
                                 << u"https://www.youtube.com/watch?v=x%26list%3D1%23%2F..%2Fevil"_qs;
        QTest::newRow("blank") << u"  "_qs << QString();
    }
    void trailerAddressKeepsTheKeyInItsParameter() {
        QFETCH(QString, key);
        QFETCH(QString, address);
        const QUrl url = titles::trailerAddress(key);
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
        // Decoding v gives the key back exactly.
        if (!address.isEmpty()) QCOMPARE(QUrlQuery(url).queryItemValue(u"v"_qs, QUrl::FullyDecoded), key);
    }

    // Only refused addresses are checked, so no browser opens during the test.
    void onlyWebAddressesGoToTheBrowser() {
        QVERIFY(!titles::openInBrowser(QUrl(u"file:///etc/passwd"_qs)));
        QVERIFY(!titles::openInBrowser(QUrl(u"javascript:alert(1)"_qs)));
        QVERIFY(!titles::openInBrowser(QUrl()));
    }
};

// QTEST_MAIN runs every slot of TestSheetsDetails, each after init.
QTEST_MAIN(TestSheetsDetails)
#include "tst_sheets_details.moc"
