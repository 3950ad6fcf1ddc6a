// The watch page's session with real libmpv against the loopback server: recovery of a live
// channel through its other copies (after a stall and on an error), the live tick and its guide
// reloads, guide answers for a channel left behind, switching with and without auto-resume and the
// next episode, the key map with zapping, mute, seeking, hiding the control bar, the quality menu,
// lending the player to the full-screen player and taking it back, and the page's own playback
// journal.
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "playback/crash_journal.h"
#include "player_host.h"
#include "player_session.h"
#include "recording_player_host.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"
#include "watch_session.h"

#include <QSignalSpy>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <qcorotimer.h>

using namespace kv;
using namespace kv::test;

namespace {

using Save = SavedPosition;

struct GuideAsk {
    QString key;
    int ticks; // the page's live ticks when it asked
};

class FakeHost final : public RecordingPlayerHost {
public:
    QHash<QString, qint64> saved; // resume positions by item key
    // Guide requests: who asked and when; an answer for a key in `slowGuide` comes after that
    // many milliseconds. `answered` counts the answers given.
    const WatchSession *session = nullptr;
    QList<GuideAsk> guideAsks;
    QHash<QString, int> slowGuide;
    int answered = 0;

    QCoro::Task<QList<EpgEntry>> epg(MediaItem item) override {
        const QString key = item.key();
        guideAsks.append({key, session ? session->ticks() : -1});
        if (const int wait = slowGuide.value(key); wait > 0) {
            auto sleep = QCoro::sleepFor(std::chrono::milliseconds(wait));
            co_await sleep;
        }
        EpgEntry e;
        e.title = item.name + QStringLiteral(" now");
        ++answered;
        co_return QList<EpgEntry>{e};
    }
    std::optional<std::chrono::milliseconds> resumeFor(const MediaItem &item) override {
        if (const auto it = saved.constFind(item.key()); it != saved.constEnd())
            return std::chrono::milliseconds(*it);
        return std::nullopt;
    }
    QHash<QString, MediaItemPtr> library;
    MediaItemPtr itemByKey(const QString &key) override { return library.value(key); }
    QStringList detailsAsked;
    QCoro::Task<std::optional<TmdbInfo>> details(MediaItem item) override {
        detailsAsked << item.key();
        auto sleep = QCoro::sleepFor(std::chrono::milliseconds(20));
        co_await sleep;
        TmdbInfo info;
        info.overview = item.name + QStringLiteral(" story");
        co_return info;
    }
};

PlayRequest request(const MediaItemPtr &it, const ItemList &queue = {}) {
    PlayRequest r;
    r.title = it->name;
    r.url = it->url.value_or(QString());
    r.item = *it;
    r.queue = queue;
    r.watchPage = true;
    return r;
}

WatchSession::Timings quick() {
    WatchSession::Timings t;
    t.stallMs = 700;
    t.tickMs = 40;
    t.saveMs = 60000;
    t.flashMs = 60000; // toasts stay for the test to read
    t.zapMs = 300;
    t.upNextTickMs = 20;
    t.frameWaitMs = 10;
    return t;
}

QList<WatchEpisode> episodes(const QStringList &urls) {
    QList<WatchEpisode> out;
    for (int i = 0; i < urls.size(); ++i) {
        WatchEpisode e;
        e.episode.id = QString::number(i + 1);
        e.episode.season = 1;
        e.episode.episodeNum = i + 1;
        e.episode.title = QStringLiteral("Part %1").arg(i + 1);
        e.item = item(MediaKind::movie, QStringLiteral("ep%1").arg(i + 1), QStringLiteral("Part %1").arg(i + 1),
                      urls[i]);
        out << e;
    }
    return out;
}

// Routes that remember the pages asked for.
class RecordingRoutes final : public ItemRoutes {
public:
    QList<std::pair<ItemPage, QString>> pages;
    void openPage(ItemPage page, const MediaItem &item, const ItemList &) override { pages.append({page, item.key()}); }
    void openChannelPage(const MediaItem &) override {}
    void play(const PlayRequest &) override {}
    void message(const QString &) override {}
};

} // namespace

class TestWatchSession : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackServer> m_server;

    QString url(const QString &path) const { return m_server->url(path).toString(); }

    // Ten channels "Ch1" .. "Ch10", all playable.
    ItemList tenChannels() const {
        ItemList::Vector v;
        for (int i = 1; i <= 10; ++i)
            v.push_back(item(MediaKind::live, QString::number(i), QStringLiteral("Ch%1").arg(i), url(u"/a.ts"_qs)));
        return ItemList(std::move(v));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        auto &clips = MediaClips::shared();
        m_server = std::make_unique<LoopbackServer>();
        for (const char *p : {"/a.ts", "/b.ts", "/alt.ts"})
            m_server->route(QString::fromLatin1(p), serveFile(clips.liveTs(), "video/mp2t"));
        m_server->route(QStringLiteral("/film.mkv"), serveFile(clips.film(), "video/x-matroska"));
        for (const char *p : {"/ep1.mkv", "/ep2.mkv"})
            m_server->route(QString::fromLatin1(p), serveFile(clips.episode(), "video/x-matroska"));
        m_server->route(QStringLiteral("/long.mkv"), serveFile(clips.longEpisode(), "video/x-matroska"));
        for (const char *p : {"/gone.ts", "/gone2.ts", "/gone.mkv"})
            m_server->route(QString::fromLatin1(p), Reply::status(404));
        for (const char *p : {"/silent.ts", "/silent2.ts"})
            m_server->route(QString::fromLatin1(p), Reply::silent());
        serveFolder(*m_server, QStringLiteral("/hls/"), clips.hlsFolder());
    }

    void init() {
        m_server->clearRequests();
        CrashGuard::initIn(m_dir.path());
        NavGuard::reset();
    }

    // A stall tries the next copy with a URL, once per copy; with none left, nothing more happens.
    void stallTriesTheNextCopy() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/silent.ts"_qs));
        host.alternates.insert(ch->key(), ItemList({item(MediaKind::live, u"1b"_qs, u"One"_qs),
                                                    item(MediaKind::live, u"1c"_qs, u"One"_qs,
                                                         url(u"/silent2.ts"_qs))}));
        WatchSession s(request(ch), &host, quick());
        QSignalSpy toasts(&s, &WatchSession::toastChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/silent2.ts"_qs) >= 1, 5000);
        QCOMPARE(s.toast(), u"Trying another copy of One"_qs);
        QCOMPARE(s.copyOf(ch->key())->id, u"1c"_qs);
        const int toastsAfterFirst = int(toasts.size());
        // Two more stall periods: no copy is left, so no toast, no new request, no banner.
        QTest::qWait(2000);
        QCOMPARE(int(toasts.size()), toastsAfterFirst);
        QCOMPARE(m_server->requestCount(u"/silent.ts"_qs), 1);
        QCOMPARE(m_server->requestCount(u"/silent2.ts"_qs), 1);
        QVERIFY(!s.hasError());
        QVERIFY(s.showBusy());
        s.pageClosing();
    }

    void errorOnACopy_data() {
        QTest::addColumn<QString>("copyPath");
        QTest::addColumn<bool>("banner");
        QTest::newRow("copy plays") << u"/alt.ts"_qs << false;
        QTest::newRow("every copy fails") << u"/gone2.ts"_qs << true;
    }

    // An error on the first copy switches at once, without a banner; when every copy was tried,
    // the banner shows the message without addresses.
    void errorOnACopy() {
        QFETCH(QString, copyPath);
        QFETCH(bool, banner);
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/gone.ts"_qs));
        host.alternates.insert(ch->key(), ItemList({item(MediaKind::live, u"1b"_qs, u"One"_qs),
                                                    item(MediaKind::live, u"1c"_qs, u"One"_qs, url(copyPath))}));
        WatchSession::Timings t = quick();
        t.stallMs = 60000; // only errors move on here
        WatchSession s(request(ch), &host, t);
        QList<bool> bannerAtToast;
        connect(&s, &WatchSession::toastChanged, &s, [&] { bannerAtToast << s.hasError(); });
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(copyPath) >= 1, 10000);
        QCOMPARE(s.toast(), u"Trying another copy of One"_qs);
        QCOMPARE(bannerAtToast, QList<bool>{false}); // the first failure showed no banner
        if (banner) {
            QTRY_VERIFY_WITH_TIMEOUT(s.hasError(), 10000);
            QVERIFY(!s.errorText().contains(u"/gone"_qs)); // addresses are cut to their host
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
            QVERIFY(!s.hasError());
            // Away and back: the copy last in use opens again.
            const int copies = m_server->requestCount(copyPath);
            const int firsts = m_server->requestCount(u"/gone.ts"_qs);
            s.tuneTo(*item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs)));
            s.tuneTo(*ch);
            QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(copyPath) > copies, 10000);
            QCOMPARE(m_server->requestCount(u"/gone.ts"_qs), firsts);
        }
        QVERIFY(CrashGuard::lastLog().contains(u"log error "_qs));
        QVERIFY(!CrashGuard::lastLog().contains(u"/gone.ts"_qs));
        s.pageClosing();
    }

    // The page keeps its own journal: what it logs counts, and a stream error is no crash at the
    // next start.
    void streamErrorIsNoCrash() {
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/gone.mkv"_qs));
        auto *s = new WatchSession(request(film), &host, quick());
        s->begin();
        QVERIFY(CrashGuard::sessionOpen());
        QTRY_VERIFY_WITH_TIMEOUT(s->hasError(), 10000);
        QVERIFY(CrashGuard::lastLog().contains(u"log error "_qs));
        delete s; // closes the page
        QVERIFY(!CrashGuard::sessionOpen());
        QVERIFY(CrashGuard::lastLog().contains(u"log error "_qs));
        QCOMPARE(host.busy, 0);
        QVERIFY(!host.wake.isHeld());
        CrashGuard::initIn(m_dir.path());
        QVERIFY(!CrashGuard::pendingReport);
    }

    // An open the player refuses is logged as an exception and shown in the banner; the page
    // stays usable and switching to another title clears it.
    void refusedOpenShowsTheBanner() {
        FakeHost host;
        MediaItem bad = *item(MediaKind::movie, u"8"_qs, u"Bad"_qs, url(u"/film.mkv"_qs));
        Headers hdr;
        hdr.set(u"X-Test"_qs, u"a\r\nInjected: b"_qs);
        bad.hdr = hdr;
        const MediaItemPtr good = item(MediaKind::movie, u"9"_qs, u"Good"_qs, url(u"/long.mkv"_qs));
        WatchSession s(request(makeItem(std::move(bad))), &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.hasError(), 5000);
        QVERIFY(CrashGuard::lastLog().contains(u"log exception "_qs));
        QCOMPARE(m_server->requestCount(u"/film.mkv"_qs), 0);
        s.switchTo(*good);
        QVERIFY(!s.hasError());
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        s.pageClosing();
    }

    // The details: a film page's follow the title playing; an episode page keeps the series';
    // a channel has none.
    void details() {
        FakeHost host;
        const MediaItemPtr first = item(MediaKind::movie, u"1"_qs, u"First"_qs, url(u"/long.mkv"_qs));
        const MediaItemPtr second = item(MediaKind::movie, u"2"_qs, u"Second"_qs, url(u"/film.mkv"_qs));
        {
            WatchSession s(request(first), &host, quick());
            s.begin();
            QTRY_VERIFY_WITH_TIMEOUT(s.infoReady(), 5000);
            QCOMPARE(s.info()->overview, u"First story"_qs);
            s.switchTo(*second);
            QVERIFY(!s.infoReady());
            QTRY_VERIFY_WITH_TIMEOUT(s.infoReady(), 5000);
            QCOMPARE(s.info()->overview, u"Second story"_qs);
            s.switchTo(*second, 0); // the same title again: no new lookup
            QTest::qWait(100);
            QCOMPARE(host.detailsAsked, (QStringList{first->key(), second->key()}));
            s.pageClosing();
        }
        host.detailsAsked.clear();
        {
            const QList<WatchEpisode> eps = episodes({url(u"/ep1.mkv"_qs), url(u"/ep2.mkv"_qs)});
            PlayRequest r = request(eps[0].item);
            const MediaItemPtr show = item(MediaKind::series, u"s"_qs, u"Show"_qs);
            r.series = *show;
            r.watchEpisodes = eps;
            WatchSession s(r, &host, quick());
            s.begin();
            QTRY_VERIFY_WITH_TIMEOUT(s.infoReady(), 5000);
            QCOMPARE(s.info()->overview, u"Show story"_qs);
            s.switchTo(*eps[1].item);
            QVERIFY(s.infoReady());
            QCOMPARE(s.info()->overview, u"Show story"_qs);
            QCOMPARE(host.detailsAsked, QStringList{show->key()});
            s.pageClosing();
        }
        host.detailsAsked.clear();
        {
            const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
            WatchSession s(request(ch), &host, quick());
            s.begin();
            QVERIFY(s.infoReady());
            QVERIFY(!s.info());
            QVERIFY(host.detailsAsked.isEmpty());
            s.pageClosing();
        }
    }

    void openDetails_data() {
        QTest::addColumn<bool>("episode");
        QTest::newRow("film") << false;
        QTest::newRow("episode") << true;
    }

    // Details: the player pauses and the series' page (for an episode) or the film's page opens;
    // a second request within the navigation guard's window does nothing.
    void openDetails() {
        QFETCH(bool, episode);
        FakeHost host;
        RecordingRoutes routes;
        ItemRouter::instance().setRoutes(&routes);
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        const QList<WatchEpisode> eps = episodes({url(u"/long.mkv"_qs), url(u"/ep2.mkv"_qs)});
        const MediaItemPtr show = item(MediaKind::series, u"s"_qs, u"Show"_qs);
        PlayRequest r = request(episode ? eps[0].item : film);
        if (episode) {
            r.series = *show;
            r.watchEpisodes = eps;
        }
        WatchSession s(r, &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started() && s.player()->playing(), 10000);
        s.openDetails();
        s.openDetails();
        ItemRouter::instance().setRoutes(nullptr);
        QCOMPARE(routes.pages.size(), 1);
        QCOMPARE(routes.pages.first().first, episode ? ItemPage::seriesPage : ItemPage::filmPage);
        QCOMPARE(routes.pages.first().second, episode ? show->key() : film->key());
        QTRY_VERIFY_WITH_TIMEOUT(!s.player()->playing(), 5000);
        s.pageClosing();
    }

    // The panes name items by key: an episode, a channel of the list, else any item of the library;
    // an unknown key changes nothing.
    void itemsByKey() {
        FakeHost host;
        const MediaItemPtr other = item(MediaKind::movie, u"7"_qs, u"Other"_qs, url(u"/film.mkv"_qs));
        host.library.insert(other->key(), other);
        const QList<WatchEpisode> eps = episodes({url(u"/ep1.mkv"_qs), url(u"/ep2.mkv"_qs)});
        PlayRequest r = request(eps[0].item);
        r.series = *item(MediaKind::series, u"s"_qs, u"Show"_qs);
        r.watchEpisodes = eps;
        WatchSession s(r, &host, quick());
        s.begin();
        // Chosen while the start still runs: the start opens nothing more.
        s.switchToKey(eps[1].item->key(), 1500);
        QCOMPARE(s.itemKey(), eps[1].item->key());
        QCOMPARE(s.position(), qint64(1500));
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QTest::qWait(200);
        QCOMPARE(m_server->requestCount(u"/ep1.mkv"_qs), 0);
        QVERIFY(m_server->requestCount(u"/ep2.mkv"_qs) >= 1);
        s.switchToKey(u"movie:nothing"_qs);
        QCOMPARE(s.itemKey(), eps[1].item->key());
        s.switchToKey(other->key());
        QCOMPARE(s.itemKey(), other->key());
        s.pageClosing();

        const ItemList channels = tenChannels();
        WatchSession live(request(channels[0], channels), &host, quick());
        live.begin();
        live.tuneToKey(channels[6]->key());
        QCOMPARE(live.index(), 6);
        QCOMPARE(live.itemKey(), channels[6]->key());
        live.pageClosing();
    }

    // Every tenth live tick reloads the guide, and only those.
    void tenthTickReloadsTheGuide() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        WatchSession s(request(ch), &host, quick());
        host.session = &s;
        QSignalSpy guide(&s, &WatchSession::guideChanged);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.ticks() >= 21, 10000);
        QList<int> at;
        for (const GuideAsk &a : std::as_const(host.guideAsks))
            if (a.ticks > 0) at << a.ticks;
        QCOMPARE(at.mid(0, 2), (QList<int>{10, 20}));
        QCOMPARE(s.guide().value(0).title, u"One now"_qs);
        QVERIFY(guide.size() >= 21); // every tick tells the panes
        s.pageClosing();
        const int ticks = s.ticks();
        QTest::qWait(200);
        QCOMPARE(s.ticks(), ticks); // no tick after the close
    }

    // A guide answer that arrives after the user tuned elsewhere is dropped.
    void guideOfAChannelLeftBehindIsDropped() {
        FakeHost host;
        const MediaItemPtr one = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        const MediaItemPtr two = item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs));
        host.slowGuide.insert(two->key(), 400);
        WatchSession::Timings t = quick();
        t.tickMs = 600000;
        WatchSession s(request(one, ItemList({one, two})), &host, t);
        s.begin();
        s.tuneTo(*two);  // Two's guide is slow ...
        s.tuneTo(*one);  // ... and One's is quick
        QCOMPARE(s.itemKey(), one->key());
        QTRY_COMPARE_WITH_TIMEOUT(host.answered, 2, 5000);
        QCOMPARE(s.guide().size(), 1);
        QCOMPARE(s.guide().first().title, u"One now"_qs);
        QCOMPARE(host.settings.value(u"lastLive"_qs), u"\"live:1\""_qs);
        s.pageClosing();
    }

    void switchResumes_data() {
        QTest::addColumn<bool>("autoResume");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("auto-resume on") << true << qint64(2500);
        QTest::newRow("auto-resume off") << false << qint64(0);
    }

    // Switching to another title starts at its saved position only with auto-resume on.
    void switchResumes() {
        QFETCH(bool, autoResume);
        QFETCH(qint64, expected);
        FakeHost host;
        host.p.autoResume = autoResume;
        const MediaItemPtr first = item(MediaKind::movie, u"1"_qs, u"First"_qs, url(u"/film.mkv"_qs));
        const MediaItemPtr second = item(MediaKind::movie, u"2"_qs, u"Second"_qs, url(u"/long.mkv"_qs));
        host.saved.insert(second->key(), 2500);
        WatchSession s(request(first), &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        s.switchTo(*second);
        QCOMPARE(s.itemKey(), second->key());
        QCOMPARE(s.position(), expected);
        QCOMPARE(s.duration(), qint64(0));
        QVERIFY(host.watched.contains(second->key()));
        QVERIFY(!host.saves.isEmpty());
        QCOMPARE(host.saves.last().key, first->key()); // the title left was saved
        QCOMPARE(host.saves.last().notify, false);
        // Where the engine plays the new title.
        const auto playsAt = [&] { return s.player()->propertyValue(u"time-pos"_qs).toDouble(); };
        QTRY_VERIFY_WITH_TIMEOUT(s.player()->rawProperty(u"path"_qs).endsWith(u"/long.mkv"_qs) && playsAt() > 0.1,
                                 10000);
        if (autoResume)
            QVERIFY(playsAt() >= 2.0);
        else
            QVERIFY(playsAt() < 2.0);
        s.pageClosing();
    }

    // At the end of an episode the next one is offered, counts down and starts from zero, even
    // with auto-resume on and a saved position.
    void upNextStartsFromZero() {
        FakeHost host;
        host.p.autoResume = true;
        const QList<WatchEpisode> eps = episodes({url(u"/ep1.mkv"_qs), url(u"/ep2.mkv"_qs)});
        host.saved.insert(eps[1].item->key(), 5000);
        PlayRequest r = request(eps[0].item);
        r.series = *item(MediaKind::series, u"s"_qs, u"Show"_qs);
        r.watchEpisodes = eps;
        WatchSession s(r, &host, quick());
        QList<int> counts;
        connect(&s, &WatchSession::upNextChanged, &s, [&] {
            if (s.hasUpNext()) counts << s.countdown();
        });
        qint64 positionAtSwitch = -1;
        connect(&s, &WatchSession::itemChanged, &s, [&] { positionAtSwitch = s.position(); });
        s.begin();
        QVERIFY(s.isEpisode());
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        s.player()->seek(11500);
        QTRY_COMPARE_WITH_TIMEOUT(s.itemKey(), eps[1].item->key(), 15000);
        QCOMPARE(counts, (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
        QCOMPARE(positionAtSwitch, qint64(0));
        QVERIFY(!s.hasUpNext());
        // The offer saved the finished episode with notification.
        bool savedFirst = false;
        for (const Save &sv : std::as_const(host.saves))
            savedFirst = savedFirst || (sv.key == eps[0].item->key() && sv.notify);
        QVERIFY(savedFirst);
        s.pageClosing();
    }

    void keyTable_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("handled");
        QTest::newRow("live space") << true << int(Qt::Key_Space) << false << true;
        QTest::newRow("live K") << true << int(Qt::Key_K) << false << true;
        QTest::newRow("live up") << true << int(Qt::Key_Up) << false << true;
        QTest::newRow("live down") << true << int(Qt::Key_Down) << false << true;
        QTest::newRow("live left") << true << int(Qt::Key_Left) << false << false;
        QTest::newRow("live right") << true << int(Qt::Key_Right) << false << false;
        QTest::newRow("live M") << true << int(Qt::Key_M) << false << true;
        QTest::newRow("live F") << true << int(Qt::Key_F) << false << true;
        QTest::newRow("live escape") << true << int(Qt::Key_Escape) << false << false;
        QTest::newRow("live enter") << true << int(Qt::Key_Return) << false << false;
        QTest::newRow("live space repeat") << true << int(Qt::Key_Space) << true << false;
        QTest::newRow("film space") << false << int(Qt::Key_Space) << false << true;
        QTest::newRow("film up") << false << int(Qt::Key_Up) << false << false;
        QTest::newRow("film down") << false << int(Qt::Key_Down) << false << false;
        QTest::newRow("film left") << false << int(Qt::Key_Left) << false << true;
        QTest::newRow("film right") << false << int(Qt::Key_Right) << false << true;
        QTest::newRow("film M") << false << int(Qt::Key_M) << false << true;
        QTest::newRow("film F") << false << int(Qt::Key_F) << false << true;
        QTest::newRow("film back") << false << int(Qt::Key_Back) << false << false;
        QTest::newRow("film right repeat") << false << int(Qt::Key_Right) << true << false;
    }

    // What the page takes and what it leaves for the focus system; a taken key shows the bar.
    void keyTable() {
        QFETCH(bool, live);
        QFETCH(int, key);
        QFETCH(bool, repeat);
        QFETCH(bool, handled);
        FakeHost host;
        host.p.controlsHideSecs = 1;
        const MediaItemPtr it = live ? item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs))
                                     : item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        WatchSession s(request(it, live ? tenChannels() : ItemList()), &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(!s.controlsShown(), 10000); // playing: the bar hid
        QCOMPARE(s.handleKey(key, 0, repeat), handled);
        QCOMPARE(s.controlsShown(), handled);
        if (PlayerSession *full = s.borrower()) full->closePage();
        s.pageClosing();
    }

    // Without a player (here: after the close) every key is left alone.
    void keysWithoutAPlayer() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        WatchSession s(request(ch, tenChannels()), &host, quick());
        QVERIFY(!s.player());
        QVERIFY(!s.handleKey(Qt::Key_Space, 0, false));
        QVERIFY(!s.handleKey(Qt::Key_Up, 0, false));
    }

    void zapping_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("to");
        QTest::newRow("three downs") << 4 << int(Qt::Key_Down) << 3
                                     << QStringList{u"6 · Ch6"_qs, u"7 · Ch7"_qs, u"8 · Ch8"_qs} << 7;
        QTest::newRow("up from the first") << 0 << int(Qt::Key_Up) << 1 << QStringList{u"10 · Ch10"_qs} << 9;
        QTest::newRow("up goes back") << 4 << int(Qt::Key_Up) << 1 << QStringList{u"4 · Ch4"_qs} << 3;
    }

    // Steps within the zap wait move the target and tune once, to the last one.
    void zapping() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, presses);
        QFETCH(QStringList, toasts);
        QFETCH(int, to);
        FakeHost host;
        const ItemList channels = tenChannels();
        WatchSession::Timings t = quick();
        t.zapMs = 450;
        WatchSession s(request(channels[from], channels), &host, t);
        QStringList shown;
        connect(&s, &WatchSession::toastChanged, &s, [&] {
            if (!s.toast().isEmpty()) shown << s.toast();
        });
        s.begin();
        QCOMPARE(s.index(), from);
        for (int i = 0; i < presses; ++i)
            QVERIFY(s.handleKey(key, 0, false));
        QCOMPARE(shown, toasts);
        QCOMPARE(s.index(), from); // nothing tuned yet
        QTRY_COMPARE_WITH_TIMEOUT(s.index(), to, 5000);
        QTest::qWait(600);
        QCOMPARE(host.watched, QStringList{channels[to]->key()}); // tuned once
        QCOMPARE(host.settings.value(u"lastLive"_qs),
                 u"\""_qs + channels[to]->key() + u"\""_qs);
        s.pageClosing();
    }

    void mute_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("mute and unmute") << 60.0 << QList<double>{0, 60};
        QTest::newRow("unmute after zero elsewhere") << 0.0 << QList<double>{100};
    }

    void mute() {
        QFETCH(double, start);
        QFETCH(QList<double>, after);
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        WatchSession s(request(film), &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        s.player()->setVolume(start); // as if set elsewhere
        QTRY_COMPARE_WITH_TIMEOUT(s.volume(), start, 5000);
        for (double v : after) {
            s.toggleMute();
            QTRY_COMPARE_WITH_TIMEOUT(s.volume(), v, 5000);
        }
        s.pageClosing();
    }

    void seekClamps_data() {
        QTest::addColumn<bool>("waitForDuration");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("expected"); // -1: the duration
        QTest::newRow("back past the start") << true << qint64(3000) << -10 << qint64(0);
        QTest::newRow("forward past the end") << true << qint64(1000) << 10 << qint64(-1);
        QTest::newRow("forward within") << true << qint64(0) << 2 << qint64(2000);
        QTest::newRow("duration unknown") << false << qint64(0) << 10 << qint64(10000);
    }

    void seekClamps() {
        QFETCH(bool, waitForDuration);
        QFETCH(qint64, from);
        QFETCH(int, seconds);
        QFETCH(qint64, expected);
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/film.mkv"_qs));
        WatchSession s(request(film), &host, quick());
        s.begin();
        if (waitForDuration) {
            QTRY_VERIFY_WITH_TIMEOUT(s.duration() > 0, 10000);
            s.player()->pause();
            QTRY_VERIFY_WITH_TIMEOUT(!s.playing(), 5000);
            s.player()->seek(from);
        }
        s.seekBy(seconds);
        QCOMPARE(s.player()->position(), expected < 0 ? s.duration() : expected);
        s.pageClosing();
    }

    void hiding_data() {
        QTest::addColumn<int>("hideSecs");
        QTest::addColumn<bool>("pause");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<bool>("hides");
        QTest::newRow("playing") << 1 << false << false << true;
        QTest::newRow("paused") << 1 << true << false << false;
        QTest::newRow("dragging") << 1 << false << true << false;
        QTest::newRow("never") << 0 << false << false << false;
    }

    void hiding() {
        QFETCH(int, hideSecs);
        QFETCH(bool, pause);
        QFETCH(bool, drag);
        QFETCH(bool, hides);
        FakeHost host;
        host.p.controlsHideSecs = hideSecs;
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        WatchSession s(request(film), &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        if (pause) {
            s.togglePlay();
            QTRY_VERIFY_WITH_TIMEOUT(!s.playing(), 5000);
        }
        QVERIFY(s.playing() != pause);
        if (drag) {
            QTRY_VERIFY_WITH_TIMEOUT(s.duration() > 0, 5000);
            s.dragTo(0.5);
            QVERIFY(s.dragging());
            QCOMPARE(s.shownPositionMs(), double(qRound64(double(s.duration()) * 0.5)));
        }
        s.showControls();
        if (hides) {
            QTRY_VERIFY_WITH_TIMEOUT(!s.controlsShown(), 5000);
            s.showControls();
            QVERIFY(s.controlsShown());
        } else {
            QTest::qWait(1600);
            QVERIFY(s.controlsShown());
        }
        if (drag) {
            // The release seeks there.
            s.endDrag(0.25);
            QVERIFY(!s.dragging());
            const qint64 target = qRound64(double(s.duration()) * 0.25);
            QCOMPARE(s.position(), target);
            QCOMPARE(s.player()->position(), target);
        }
        s.pageClosing();
    }

    // The quality menu lists the picture heights of the stream and ticks the one in use.
    void quality() {
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/hls/master.m3u8"_qs));
        WatchSession s(request(film), &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QTest::qWait(300);
        if (s.qualityList().size() < 3) QSKIP("this libmpv shows the stream's variants as one track");
        QCOMPARE(s.qualityList().first().label, u"Auto"_qs);
        QVERIFY(!s.qualityList().first().track);
        // The entry of the track in use is ticked, and only that one.
        const std::optional<PlayerTrack> inUse = s.player()->videoTrack();
        QVERIFY(inUse);
        int ticked = 0;
        for (int i = 0; i < s.qualityList().size(); ++i) {
            const QualityChoice &c = s.qualityList()[i];
            const bool isInUse = c.track && c.track->id == QString::number(inUse->id);
            QCOMPARE(s.qualities().value(i).toMap().value(u"ticked"_qs).toBool(), isInUse);
            ticked += isInUse ? 1 : 0;
        }
        QCOMPARE(ticked, 1);
        // Choosing an entry asks the player for its track; "Auto" for the automatic one.
        int other = 1;
        while (other < s.qualityList().size() && s.qualityList()[other].track->id == QString::number(inUse->id))
            ++other;
        QVERIFY(other < s.qualityList().size());
        s.chooseQuality(other);
        QTRY_COMPARE_WITH_TIMEOUT(s.player()->rawProperty(u"vid"_qs), s.qualityList()[other].track->id, 5000);
        s.chooseQuality(0);
        QTRY_COMPARE_WITH_TIMEOUT(s.player()->rawProperty(u"vid"_qs), u"auto"_qs, 5000);
        s.pageClosing();
    }

    // Full screen borrows the same player and controller (no second request) and gives them back;
    // a channel zapped to there is the page's channel afterwards.
    void handOver() {
        FakeHost host;
        const MediaItemPtr one = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        const MediaItemPtr two = item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs));
        WatchSession s(request(one, ItemList({one, two})), &host, quick());
        QSignalSpy focus(&s, &WatchSession::focusRequested);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        Player *player = s.player();
        VideoController *controller = s.controller();
        QVERIFY(controller);
        const int requests = m_server->requestCount(u"/a.ts"_qs);
        const int made = host.playersMade;

        s.fullScreen();
        QVERIFY(s.lent());
        QVERIFY(!s.controller());
        PlayerSession *full = s.borrower();
        QVERIFY(full);
        QVERIFY(full->borrowed());
        QVERIFY(Pages::instance().contains(full));
        QCOMPARE(full->player(), player);
        QCOMPARE(full->controller(), controller);
        QCOMPARE(full->index(), 0);
        QCOMPARE(host.playersMade, made);
        QTest::qWait(300);
        QCOMPARE(m_server->requestCount(u"/a.ts"_qs), requests); // nothing reopened
        // While lent the page takes no keys and lends nothing more.
        QVERIFY(!s.handleKey(Qt::Key_F, 0, false));
        NavGuard::reset();
        s.fullScreen();
        QCOMPARE(s.borrower(), full);

        // Zapping in full screen; then back.
        full->zapTo(1);
        QTRY_COMPARE_WITH_TIMEOUT(full->index(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/b.ts"_qs) >= 1, 5000);
        QCOMPARE(s.itemKey(), two->key()); // the borrower tells the page what plays
        full->closePage();
        QVERIFY(!s.lent());
        QCOMPARE(s.player(), player);
        QCOMPARE(s.controller(), controller);
        QVERIFY(!player->isReleased());
        QCOMPARE(s.itemKey(), two->key());
        QCOMPARE(host.settings.value(u"lastLive"_qs), u"\"live:2\""_qs);
        QCOMPARE(host.settings.value(u"lastLiveOpen"_qs), u"true"_qs);
        QCOMPARE(focus.size(), 1);
        QVERIFY(s.controlsShown());
        QVERIFY(CrashGuard::sessionOpen()); // the page's journal again
        QTRY_COMPARE_WITH_TIMEOUT(s.guide().value(0).title, u"Two now"_qs, 5000);
        QCOMPARE(m_server->requestCount(u"/a.ts"_qs), requests);
        QCOMPARE(host.playersMade, made);

        // The mini player's entry in a borrowed player only closes it: the page keeps its player.
        NavGuard::reset();
        s.fullScreen();
        QVERIFY(s.borrower());
        QVERIFY(s.borrower()->minimize());
        QVERIFY(!s.lent());
        QCOMPARE(s.player(), player);
        QVERIFY(!player->isReleased());

        // A past programme chosen in full screen takes the full-screen page's place: the page's
        // player comes back under it and pauses instead of playing unseen.
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(player->playing(), 5000);
        NavGuard::reset();
        s.fullScreen();
        QVERIFY(s.borrower());
        auto *replay = new PageModel;
        Pages::instance().replace(QUrl(u"qrc:/replay.qml"_qs), replay);
        QVERIFY(!s.lent());
        QCOMPARE(s.player(), player);
        QTRY_VERIFY_WITH_TIMEOUT(!player->playing(), 5000);
        Pages::instance().close(replay);
        s.pageClosing();
        QVERIFY(player->isReleased());
    }

    // The full-screen player on a borrowed player: nothing reopened, every item it plays is told,
    // and at its close the player and controller go back, running, with lastLiveOpen untouched.
    void borrowedPlayerGoesBack() {
        FakeHost host;
        const MediaItemPtr one = item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs));
        const MediaItemPtr two = item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs));
        std::unique_ptr<Player> own = host.makePlayer(PlayerOptions::fullScreen(false));
        Player *player = own.get();
        player->open(url(u"/a.ts"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 0, 10000);
        auto lent = std::make_shared<MiniSession>();
        lent->player = std::move(own);
        lent->controller = std::make_unique<VideoController>(player, true);
        VideoController *controller = lent->controller.get();
        lent->item = *one;
        const int requests = m_server->requestCount(u"/a.ts"_qs);

        QStringList heard;
        auto *full = new PlayerSession(request(one, ItemList({one, two})), &host);
        full->borrow(lent, [&heard](const MediaItem &i) { heard << i.key(); });
        QVERIFY(full->borrowed());
        full->begin();
        QCOMPARE(full->player(), player);
        QCOMPARE(full->controller(), controller);
        QCOMPARE(heard, QStringList{one->key()});
        full->zapTo(1);
        QTRY_COMPARE_WITH_TIMEOUT(full->index(), 1, 5000);
        QCOMPARE(heard, (QStringList{one->key(), two->key()}));
        QCOMPARE(m_server->requestCount(u"/a.ts"_qs), requests);

        host.settings.insert(u"lastLiveOpen"_qs, u"untouched"_qs);
        full->pageClosing();
        QCOMPARE(lent->player.get(), player);
        QCOMPARE(lent->controller.get(), controller);
        QVERIFY(!full->controller());
        QVERIFY(!player->isReleased());
        QVERIFY(!MiniPlayer::instance().active());
        QCOMPARE(host.settings.value(u"lastLiveOpen"_qs), u"untouched"_qs);
        QCOMPARE(host.busy, 0);
        QVERIFY(!host.wake.isHeld());
        delete full;
        lent->dispose();
    }

    // With a window, the player is lent only after the stage let go of the picture (the next frame,
    // or at the latest the frame wait).
    void lendingWaitsForTheFrame() {
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        WatchSession s(request(film), &host, quick());
        QQuickWindow window;
        s.setWindow(&window);
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QSignalSpy controller(&s, &WatchSession::controllerChanged);
        s.fullScreen();
        QVERIFY(s.lent());
        QVERIFY(!s.controller());
        QCOMPARE(controller.size(), 1);
        QVERIFY(!s.borrower()); // not before the frame
        QTRY_VERIFY_WITH_TIMEOUT(s.borrower(), 5000);
        // The position was saved, without notification, before the hand-over.
        QVERIFY(!host.saves.isEmpty());
        QCOMPARE(host.saves.first().notify, false);
        s.borrower()->closePage();
        QVERIFY(!s.lent());
        QVERIFY(s.controller());
        s.pageClosing();
    }

    // Closing the page while the full-screen player still has the player closes that too.
    void closeWhileLent() {
        FakeHost host;
        const MediaItemPtr film = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        WatchSession s(request(film), &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        Player *player = s.player();
        s.fullScreen();
        QPointer<PlayerSession> full = s.borrower();
        QVERIFY(full);
        s.pageClosing();
        QVERIFY(!full || full->closed());
        QVERIFY(player->isReleased());
        QCOMPARE(host.busy, 0);
        QVERIFY(!host.wake.isHeld());
        QVERIFY(!CrashGuard::sessionOpen());
    }

    void closing_data() {
        QTest::addColumn<bool>("live");
        QTest::newRow("channel") << true;
        QTest::newRow("film") << false;
    }

    // A channel's page clears lastLiveOpen; a film's saves its position with notification.
    void closing() {
        QFETCH(bool, live);
        FakeHost host;
        const MediaItemPtr it = live ? item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs))
                                     : item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        WatchSession s(request(it), &host, quick());
        s.begin();
        QCOMPARE(host.busy, 1);
        QVERIFY(host.wake.isHeld());
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        if (live) s.tuneTo(*item(MediaKind::live, u"2"_qs, u"Two"_qs, url(u"/b.ts"_qs)));
        s.pageClosing();
        QVERIFY(s.closed());
        QCOMPARE(host.busy, 0);
        QVERIFY(!host.wake.isHeld());
        if (live) {
            QCOMPARE(host.settings.value(u"lastLiveOpen"_qs), u"false"_qs);
            QVERIFY(host.saves.isEmpty());
        } else {
            QVERIFY(!host.saves.isEmpty());
            QCOMPARE(host.saves.last().key, it->key());
            QVERIFY(host.saves.last().notify);
            QVERIFY(host.saves.last().position > 0);
        }
    }

    void startWrites_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("rate");
        QTest::newRow("film at 1.5") << false << 1.5 << 1.5;
        QTest::newRow("film at exactly 1") << false << 1.0 << 1.0;
        QTest::newRow("channel at 1.5") << true << 1.5 << 1.0;
    }

    // The start writes this play's choices over the settings; a speed other than exactly 1 sets the
    // rate of a film, never of a channel; the page sets no shaders.
    void startWrites() {
        QFETCH(bool, live);
        QFETCH(double, speed);
        QFETCH(double, rate);
        FakeHost host;
        host.p.audioLang = u"eng"_qs;
        host.p.speed = 1.25;
        host.p.shaders = {{u"s1"_qs, u"//!HOOK MAIN\n"_qs}};
        host.p.subtitles.size = 80; // the stage draws 0.6 of it, at most 40
        host.p.subtitles.bold = true;
        const MediaItemPtr it = live ? item(MediaKind::live, u"1"_qs, u"One"_qs, url(u"/a.ts"_qs))
                                     : item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        PlayRequest r = request(it);
        r.choices.audioLang = u"spa"_qs;
        r.choices.speed = speed;
        WatchSession s(r, &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started(), 10000);
        QCOMPARE(s.player()->rawProperty(u"alang"_qs), u"spa"_qs);
        QVERIFY(s.player()->rawProperty(u"glsl-shaders"_qs).isEmpty());
        QCOMPARE(s.player()->propertyValue(u"sub-font-size"_qs).toDouble(), 40.0);
        QCOMPARE(s.player()->rawProperty(u"sub-bold"_qs), u"yes"_qs);
        QCOMPARE(s.player()->propertyValue(u"sub-margin-x"_qs).toInt(), 16);
        QCOMPARE(s.player()->propertyValue(u"sub-margin-y"_qs).toInt(), 44);
        if (!qFuzzyCompare(rate, 1.0))
            QTRY_COMPARE_WITH_TIMEOUT(s.player()->propertyValue(u"speed"_qs).toDouble(), rate, 5000);
        else
            QCOMPARE(s.player()->propertyValue(u"speed"_qs).toDouble(), 1.0);
        s.pageClosing();
    }

    // Leaving the foreground pauses what plays and returning resumes it; what the user paused
    // stays paused.
    void leavingAndReturning() {
        FakeHost host;
        const MediaItemPtr ch = item(MediaKind::movie, u"9"_qs, u"Film"_qs, url(u"/long.mkv"_qs));
        WatchSession s(request(ch), &host, quick());
        s.begin();
        QTRY_VERIFY_WITH_TIMEOUT(s.started() && s.player()->playing(), 10000);
        host.life.setState(Lifecycle::hidden);
        QTRY_VERIFY_WITH_TIMEOUT(!s.player()->playing(), 5000);
        host.life.setState(Lifecycle::resumed);
        QTRY_VERIFY_WITH_TIMEOUT(s.player()->playing(), 5000);
        s.togglePlay();
        QTRY_VERIFY_WITH_TIMEOUT(!s.player()->playing(), 5000);
        host.life.setState(Lifecycle::hidden);
        host.life.setState(Lifecycle::resumed);
        QTest::qWait(300);
        QVERIFY(!s.player()->playing());
        s.pageClosing();
    }
};

QTEST_MAIN(TestWatchSession)
#include "tst_watch_session.moc"
