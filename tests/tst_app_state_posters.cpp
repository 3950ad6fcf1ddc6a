// Poster look-ups of the application state against a loopback TMDB: when they are made, that they
// are shared and limited to three at a time, and what is remembered across runs.
#include "app_state_fixture.h"
#include "support/fake_tmdb.h"

#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// A search answer that carries a poster path.
const QByteArray kFound = "{\"results\":[{\"poster_path\":\"/p.jpg\"}]}";
// A search answer whose result has no poster path.
const QByteArray kNoPoster = "{\"results\":[{\"title\":\"x\"}]}";

// Has no poster of its own, so a poster can come only from a look-up.
MediaItem film(const QString &id) {
    MediaItem m;
    m.id = id;
    m.name = u"Film " + id;
    m.kind = MediaKind::movie;
    return m;
}

// Points the static API base at the fake service and restores it on destruction; it is declared
// before the StateFixture in each slot, so the state is destroyed first.
struct PosterFixture {
    FakeTmdb tmdb{QStringLiteral("k3y")};
    QString oldBase = TmdbService::apiBase;
    PosterFixture() { TmdbService::apiBase = tmdb.base(); }
    ~PosterFixture() { TmdbService::apiBase = oldBase; }
    // A key and realPosters on are both needed before any look-up is made.
    void enable(StateFixture &f) {
        f.settings->set(QStringLiteral("tmdbKey"), Json("k3y"));
        f.settings->set(QStringLiteral("realPosters"), Json(true));
    }
};

} // namespace

class TstAppStatePosters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyWhenAsked() {
        PosterFixture p;
        p.tmdb.setJson(QStringLiteral("search/movie"), kFound);
        StateFixture f;
        MediaItem own = film(QStringLiteral("1"));
        // An item's own poster is returned as it is, without a look-up.
        own.poster = QStringLiteral("http://own/p.jpg");
        QCOMPARE(waitTask(f.app->posterFor(own)), own.poster);
        QVERIFY(!f.app->canResolvePosters());
        QCOMPARE(waitTask(f.app->posterFor(film(QStringLiteral("2")))), std::nullopt);
        f.settings->set(QStringLiteral("tmdbKey"), Json("k3y"));
        f.settings->set(QStringLiteral("realPosters"), Json(false));
        // With real posters off there is no result even though a key is set.
        QCOMPARE(waitTask(f.app->posterFor(film(QStringLiteral("2")))), std::nullopt); // real posters off
        QCOMPARE(p.tmdb.server.requestCount(), 0);
        p.enable(f);
        MediaItem live = film(QStringLiteral("3"));
        live.kind = MediaKind::live;
        // Live items are never looked up; no request has been made up to here.
        QCOMPARE(waitTask(f.app->posterFor(live)), std::nullopt);
        QCOMPARE(p.tmdb.server.requestCount(), 0);
        // The poster path from the answer is joined into an address of the w342 size.
        QVERIFY(waitTask(f.app->posterFor(film(QStringLiteral("2"))))->endsWith(u"/w342/p.jpg"));
    }

    void sharedAndThreeAtATime() {
        PosterFixture p;
        // The 200 ms delay keeps requests open long enough to overlap.
        p.tmdb.setReply(QStringLiteral("search/movie"), Reply::json(kFound).delayHead(200ms));
        StateFixture f;
        p.enable(f);
        std::vector<QCoro::Task<std::optional<QString>>> asks;
        for (int i = 0; i < 10; ++i)
            asks.push_back(f.app->posterFor(film(QString::number(i))));
        // The same item asked for again while its request is open shares that request, so ten
        // look-ups give ten requests, with at most three open at once.
        asks.push_back(f.app->posterFor(film(QStringLiteral("0")))); // the same item again
        for (auto &t : asks)
            QVERIFY(waitTask(std::move(t)).has_value());
        QCOMPARE(p.tmdb.server.requestCount(), 10);
        QCOMPARE(p.tmdb.server.maxInFlight(), 3);
        // Known now: no further request.
        QVERIFY(waitTask(f.app->posterFor(film(QStringLiteral("5")))).has_value());
        QCOMPARE(p.tmdb.server.requestCount(), 10);
    }

    void rememberedAcrossRuns() {
        PosterFixture p;
        p.tmdb.setJson(QStringLiteral("search/movie"), kNoPoster);
        StateFixture f;
        p.enable(f);
        // An answer without a poster yields nothing, and that nothing is remembered.
        QCOMPARE(waitTask(f.app->posterFor(film(QStringLiteral("1")))), std::nullopt);
        p.tmdb.setReply(QStringLiteral("search/movie"), Reply::status(500));
        // A failed request yields nothing and is not repeated within the run, so after three
        // look-ups only two requests were made.
        QCOMPARE(waitTask(f.app->posterFor(film(QStringLiteral("2")))), std::nullopt); // failed: not stored
        QCOMPARE(waitTask(f.app->posterFor(film(QStringLiteral("2")))),
                 std::nullopt); // not asked again this run
        QCOMPARE(p.tmdb.server.requestCount(), 2);

        p.tmdb.setJson(QStringLiteral("search/movie"), kFound);
        f.restart();
        // The remembered nothing survives the restart, so no request is made for item 1; item 2's
        // failure was not stored, so it is asked again.
        QCOMPARE(waitTask(f.app->posterFor(film(QStringLiteral("1")))), std::nullopt); // stored as "nothing"
        QCOMPARE(p.tmdb.server.requestCount(), 2);
        QVERIFY(waitTask(f.app->posterFor(film(QStringLiteral("2")))).has_value()); // asked again
        QCOMPARE(p.tmdb.server.requestCount(), 3);
    }

    void boundedCache() {
        PosterFixture p;
        p.tmdb.setJson(QStringLiteral("search/movie"), kFound);
        StateFixture f(false);
        Json all = Json::object();
        // 4000 entries are stored before start-up reads them.
        for (int i = 0; i < 4000; ++i)
            all["movie:old" + std::to_string(i)] = "http://p/" + std::to_string(i);
        f.store->setValue(QStringLiteral("posterCache"), all);
        f.start();
        p.enable(f);
        // A stored entry is answered without a request.
        QCOMPARE(waitTask(f.app->posterFor(film(QStringLiteral("old0")))), QStringLiteral("http://p/0"));
        QVERIFY(waitTask(f.app->posterFor(film(QStringLiteral("new")))).has_value());
        const Json stored = Json::parse(f.store->getString(QStringLiteral("posterCache"))->toStdString());
        QCOMPARE(int(stored.size()), 4000);
        // Adding movie:new drops movie:old0 even though it was just read, so reading an entry does
        // not make it newer; the count stays at 4000.
        QVERIFY(!stored.contains("movie:old0"));
        QVERIFY(stored.contains("movie:new"));
    }
};

QTEST_GUILESS_MAIN(TstAppStatePosters)
#include "tst_app_state_posters.moc"
