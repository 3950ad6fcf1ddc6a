// The mini player controller: taking from an empty controller, the same session started twice, a
// replacement that disposes the old player, the screensaver's busy count and the wake lock held
// per holder; then the hand-over with real libmpv against the loopback server: a playing channel
// minimised from the full-screen session goes on in the same player without a second request,
// and expanding gives that player to a new full-screen session, again without a request.
#include "idle_watch.h"
#include "mini_channel.h"
#include "mini_player.h"
#include "page_stack.h"
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "playback/crash_journal.h"
#include "player_host.h"
#include "player_session.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

class FakeHost final : public PlayerHost {
public:
    PlayerPrefs p;
    QHash<QString, QString> settings;
    QList<qint64> saves;
    MemoryWakeLock *wake = nullptr;
    AppLifecycle life;
    int playersMade = 0;

    PlayerPrefs prefs() const override { return p; }
    void setSetting(const QString &key, const Json &value, bool) override {
        settings.insert(key, QString::fromStdString(value.dump()));
    }
    ItemList alternatesFor(const MediaItem &) override { return {}; }
    void savePosition(const MediaItem &, std::chrono::milliseconds position, std::chrono::milliseconds,
                      bool) override {
        saves << position.count();
    }
    void markWatched(const MediaItemPtr &) override {}
    QCoro::Task<QList<EpgEntry>> epg(MediaItem) override { co_return QList<EpgEntry>(); }
    bool isFavorite(const MediaItem &) override { return false; }
    void toggleFavorite(const MediaItem &) override {}
    bool isDead(const MediaItem &) override { return false; }
    WakeLock *wakeLock() override { return wake; }
    QObject *lifecycle() override { return &life; }
    void setBusy(bool b) override {
        if (b)
            Screensaver::instance().raiseBusy();
        else
            Screensaver::instance().lowerBusy();
    }
    std::unique_ptr<Player> makePlayer(const PlayerOptions &options) override {
        PlayerOptions o = options;
        o.audioOutput = QStringLiteral("null");
        ++playersMade;
        return std::make_unique<Player>(o);
    }
};

MediaItemPtr item(MediaKind kind, const QString &id, const QString &name, const QString &url = {}) {
    MediaItem i;
    i.kind = kind;
    i.id = id;
    i.name = name;
    if (!url.isEmpty()) i.url = url;
    return makeItem(std::move(i));
}

PlayerOptions quiet() {
    PlayerOptions o = PlayerOptions::miniPlayer(false);
    o.audioOutput = QStringLiteral("null");
    return o;
}

// A session over a player that opens nothing.
MiniSessionPtr session(const QString &name) {
    auto s = std::make_shared<MiniSession>();
    s->player = std::make_unique<Player>(quiet());
    s->controller = std::make_unique<VideoController>(s->player.get());
    s->item = *item(MediaKind::live, name, name);
    s->title = name;
    return s;
}

int busy() {
    return Screensaver::instance().busy();
}

} // namespace

class TestMiniPlayer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<LoopbackServer> m_server;
    MemoryWakeLock m_wake;

    QString url(const QString &path) const { return m_server->url(path).toString(); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        CrashGuard::initIn(m_dir.path());
        m_server = std::make_unique<LoopbackServer>();
        for (const char *p : {"/a.ts", "/b.ts"})
            m_server->route(QString::fromLatin1(p), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        m_server->route(QStringLiteral("/film.mkv"), serveFile(MediaClips::shared().film(), "video/x-matroska"));
        MiniPlayer::instance().setWakeLock(&m_wake);
    }

    void cleanup() {
        MiniPlayer::instance().close();
        MiniPlayer::instance().setExpander(nullptr);
        MiniPlayer::instance().setSaver(nullptr);
        Pages::instance().closeAll();
        m_server->clearRequests();
        QCOMPARE(busy(), 0);
    }

    void takeOnEmptyGivesNothingAndChangesNothing() {
        MiniPlayer &mini = MiniPlayer::instance();
        QSignalSpy changed(&mini, &MiniPlayer::sessionChanged);
        QVERIFY(!mini.take());
        QVERIFY(changed.isEmpty());
        QCOMPARE(busy(), 0);
        mini.close(); // closing an empty mini player does nothing either
        QVERIFY(changed.isEmpty());
        QVERIFY(!m_wake.isHeld());
    }

    void theSameSessionTwiceCountsOnceAndDisposesNothing() {
        MiniPlayer &mini = MiniPlayer::instance();
        MiniSessionPtr s = session(u"One"_qs);
        Player *player = s->player.get();
        QSignalSpy changed(&mini, &MiniPlayer::sessionChanged);
        mini.start(s);
        mini.start(s);
        QCOMPARE(changed.size(), 2); // every start notifies
        QCOMPARE(busy(), 1);
        QVERIFY(!player->isReleased());
        QCOMPARE(mini.session(), s);
        QVERIFY(m_wake.holders().contains(MiniPlayer::kWakeHolder));

        // Taking it out gives the count back and the caller the very player.
        MiniSessionPtr taken = mini.take();
        QCOMPARE(taken, s);
        QCOMPARE(busy(), 0);
        QVERIFY(!mini.active());
        QVERIFY(!player->isReleased());
        taken->dispose();
        QVERIFY(player->isReleased());
        m_wake.release(MiniPlayer::kWakeHolder);
    }

    void aReplacementDisposesTheOldPlayerAndKeepsOneCount() {
        MiniPlayer &mini = MiniPlayer::instance();
        MiniSessionPtr first = session(u"One"_qs);
        QPointer<Player> firstPlayer = first->player.get();
        mini.start(first);
        const int firstId = mini.sessionId();
        MiniSessionPtr second = session(u"Two"_qs);
        Player *secondPlayer = second->player.get();
        mini.start(second);
        QCOMPARE(busy(), 1);
        QVERIFY(!firstPlayer || firstPlayer->isReleased());
        QVERIFY(!secondPlayer->isReleased());
        QVERIFY(mini.sessionId() != firstId); // the window starts afresh for the other player
        QCOMPARE(mini.title(), u"Two"_qs);
        QTRY_VERIFY(!firstPlayer); // and it goes

        mini.close();
        QCOMPARE(busy(), 0);
        QVERIFY(!mini.active());
        QVERIFY(secondPlayer->isReleased());
    }

    // The wake lock is held per holder: each page and the mini player; closing the mini player
    // ends only its own hold, and the last release ends the lock.
    void theWakeLockIsHeldPerHolder() {
        FakeHost host;
        MemoryWakeLock lock;
        host.wake = &lock;
        MiniPlayer::instance().setWakeLock(&lock);
        const MediaItemPtr a = item(MediaKind::live, u"a"_qs, u"A"_qs, url(u"/a.ts"_qs));
        const MediaItemPtr b = item(MediaKind::live, u"b"_qs, u"B"_qs, url(u"/b.ts"_qs));
        PlayerSession first(PlayRequest{a->name, *a->url, *a, std::nullopt, false, {}, {}, false}, &host);
        PlayerSession second(PlayRequest{b->name, *b->url, *b, std::nullopt, false, {}, {}, false}, &host);
        first.begin();
        second.begin();
        QVERIFY(first.wakeHolder() != second.wakeHolder());
        MiniPlayer::instance().start(session(u"Mini"_qs));
        QCOMPARE(lock.holders().size(), 3);

        MiniPlayer::instance().close();
        QCOMPARE(lock.holders(), (QSet<QString>{first.wakeHolder(), second.wakeHolder()}));
        first.pageClosing();
        QVERIFY(lock.isHeld()); // the second page still plays
        second.pageClosing();
        QVERIFY(!lock.isHeld());
        MiniPlayer::instance().setWakeLock(&m_wake);
    }

    // A full-screen player that opens without taking a session over closes the mini player right
    // after its start: one player plays at a time.
    void aNewFullScreenPlayerClosesTheMiniPlayer() {
        FakeHost host;
        host.wake = &m_wake;
        MiniSessionPtr running = session(u"Mini"_qs);
        Player *player = running->player.get();
        MiniPlayer::instance().start(running);
        const MediaItemPtr a = item(MediaKind::live, u"a"_qs, u"A"_qs, url(u"/a.ts"_qs));
        PlayerSession page(PlayRequest{a->name, *a->url, *a, std::nullopt, false, {}, {}, false}, &host);
        page.begin();
        QTRY_VERIFY(!MiniPlayer::instance().active());
        QVERIFY(player->isReleased());
        QVERIFY(m_wake.holders().contains(page.wakeHolder())); // the page's hold stays
        QVERIFY(!m_wake.holders().contains(MiniPlayer::kWakeHolder));
        page.pageClosing();
    }

    // Minimise a channel of a queue, step to the next channel in the mini player, expand: the same
    // player throughout, one request per channel, the expanded page on the channel now playing.
    void minimiseAndExpandKeepTheRunningPlayer() {
        FakeHost host;
        host.wake = &m_wake;
        const MediaItemPtr a = item(MediaKind::live, u"a"_qs, u"A"_qs, url(u"/a.ts"_qs));
        const MediaItemPtr b = item(MediaKind::live, u"b"_qs, u"B"_qs, url(u"/b.ts"_qs));
        const ItemList queue(ItemList::Vector{a, b});
        auto *page = new PlayerSession(PlayRequest{a->name, *a->url, *a, std::nullopt, false, {}, queue, false},
                                       &host);
        Pages::instance().push(QUrl(u"qrc:/none.qml"_qs), page);
        page->begin();
        QTRY_VERIFY_WITH_TIMEOUT(page->started(), 10000);
        Player *player = page->player();
        QCOMPARE(m_server->requestCount(u"/a.ts"_qs), 1);

        QVERIFY(page->minimize());
        QCOMPARE(Pages::instance().depth(), 0); // the page closed at once
        MiniPlayer &mini = MiniPlayer::instance();
        QVERIFY(mini.active());
        QCOMPARE(mini.session()->player.get(), player);
        QVERIFY(!player->isReleased());
        QCOMPARE(mini.title(), u"A"_qs);
        QVERIFY(mini.hasQueue());
        QCOMPARE(host.settings.value(u"lastLiveOpen"_qs), u"true"_qs); // minimised, not closed
        QCOMPARE(busy(), 1);
        QVERIFY(m_wake.isHeld());
        const qint64 at = player->position();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > at, 10000); // it plays on
        QCOMPARE(m_server->requestCount(u"/a.ts"_qs), 1);

        mini.step(1);
        QCOMPARE(mini.title(), u"B"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/b.ts"_qs) == 1, 10000);
        mini.toggleMute();
        QTRY_COMPARE(player->volume(), 0.0);

        PlayerSession *expanded = nullptr;
        mini.setExpander([&](MiniSessionPtr s) {
            PlayRequest r{s->now().name, s->now().url.value_or(QString()), s->now(), std::nullopt, false, {},
                          s->queue, false};
            expanded = new PlayerSession(r, &host);
            expanded->adopt(std::move(s));
            Pages::instance().push(QUrl(u"qrc:/none.qml"_qs), expanded);
            expanded->begin();
        });
        mini.expand();
        QVERIFY(expanded);
        QVERIFY(!mini.active());
        QCOMPARE(expanded->player(), player);
        QCOMPARE(expanded->title(), u"B"_qs);
        QCOMPARE(expanded->index(), 1);
        QVERIFY(expanded->started());
        QTRY_COMPARE(player->volume(), 100.0); // the window's mute is undone
        QCOMPARE(busy(), 1); // the page's count; the mini player's went
        QCOMPARE(m_wake.holders(), QSet<QString>{expanded->wakeHolder()});
        const qint64 later = player->position();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > later, 10000);
        QTest::qWait(200);
        QCOMPARE(m_server->requestCount(u"/a.ts"_qs), 1);
        QCOMPARE(m_server->requestCount(u"/b.ts"_qs), 1);

        QPointer<Player> adopted = player;
        Pages::instance().closeAll();
        QVERIFY(!adopted || adopted->isReleased()); // an adopted player goes with its page
        QVERIFY(!m_wake.isHeld());
    }

    // A film saves its position when minimised, while the window shows it and when it goes; a
    // player that shows an error is never handed on.
    void aFilmSavesItsPositionAndAFailedStreamStays() {
        FakeHost host;
        host.wake = &m_wake;
        QList<qint64> miniSaves;
        MiniPlayer::instance().setSaver([&](const MediaItem &, std::chrono::milliseconds position,
                                            std::chrono::milliseconds) { miniSaves << position.count(); });
        const MediaItemPtr film = item(MediaKind::movie, u"f"_qs, u"Film"_qs, url(u"/film.mkv"_qs));
        PlayerSession page(PlayRequest{film->name, *film->url, *film, std::nullopt, false, {}, {}, false}, &host);
        page.begin();
        QTRY_VERIFY_WITH_TIMEOUT(page.started(), 10000);
        QVERIFY(page.minimize());
        QCOMPARE(host.saves.size(), 1);
        MiniPlayer::instance().close();

        // An episode takes its series' episodes along (expanding gives them back to the player).
        const MediaItemPtr next = item(MediaKind::movie, u"e2"_qs, u"Two"_qs, url(u"/film.mkv"_qs));
        const ItemList episodes({film, next});
        PlayRequest asEpisode{film->name, *film->url, *film, std::nullopt, false, {}, {}, false};
        asEpisode.episodes = episodes;
        PlayerSession episodePage(asEpisode, &host);
        episodePage.begin();
        QTRY_VERIFY_WITH_TIMEOUT(episodePage.started(), 10000);
        QCOMPARE(episodePage.nextEpisode(), next);
        QVERIFY(episodePage.minimize());
        QVERIFY(MiniPlayer::instance().session()->episodes.sameAs(episodes));
        MiniPlayer::instance().close();
        QVERIFY(!miniSaves.isEmpty()); // once more as the window goes

        const MediaItemPtr gone = item(MediaKind::movie, u"g"_qs, u"Gone"_qs, url(u"/missing.mkv"_qs));
        m_server->route(u"/missing.mkv"_qs, Reply::status(404));
        PlayerSession failing(PlayRequest{gone->name, *gone->url, *gone, std::nullopt, false, {}, {}, false},
                              &host);
        failing.begin();
        QTRY_VERIFY_WITH_TIMEOUT(failing.hasError(), 10000);
        QVERIFY(!failing.minimize());
        QVERIFY(!MiniPlayer::instance().active());
        QVERIFY(failing.player());
        failing.pageClosing();
    }

    // A channel started straight into the mini player: its queue is the list's live channels with
    // an address, when there are two or more and the channel is among them.
    void playChannelTakesItsQueueFromTheList_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("queue");
        QTest::newRow("one live channel") << u"a"_qs << u""_qs;
        QTest::newRow("a list without the channel") << u"b c"_qs << u""_qs;
        QTest::newRow("films and channels without an address left out") << u"b film a none c"_qs << u"b a c"_qs;
    }
    void playChannelTakesItsQueueFromTheList() {
        QFETCH(QString, list);
        QFETCH(QString, queue);
        FakeHost host;
        host.wake = &m_wake;
        const QHash<QString, MediaItemPtr> items{
            {u"a"_qs, item(MediaKind::live, u"a"_qs, u"A"_qs, url(u"/a.ts"_qs))},
            {u"b"_qs, item(MediaKind::live, u"b"_qs, u"B"_qs, url(u"/b.ts"_qs))},
            {u"c"_qs, item(MediaKind::live, u"c"_qs, u"C"_qs, url(u"/b.ts"_qs))},
            {u"film"_qs, item(MediaKind::movie, u"film"_qs, u"Film"_qs, url(u"/film.mkv"_qs))},
            {u"none"_qs, item(MediaKind::live, u"none"_qs, u"None"_qs)},
        };
        ItemList::Vector from;
        for (const QString &id : list.split(u' ', Qt::SkipEmptyParts))
            from.push_back(items.value(id));
        QVERIFY(playChannelInMini(host, *items[u"a"_qs], ItemList(std::move(from))));
        MiniPlayer &mini = MiniPlayer::instance();
        QVERIFY(mini.active());
        QCOMPARE(mini.title(), u"A"_qs);
        QStringList got;
        for (const MediaItemPtr &q : mini.session()->queue)
            got << q->id;
        QCOMPARE(got.join(u' '), queue);
        QCOMPARE(mini.hasQueue(), !queue.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount(u"/a.ts"_qs) == 1, 10000);
        QCOMPARE(host.playersMade, 1);
    }

    void playChannelFailuresLeaveTheSessionAlone() {
        FakeHost host;
        host.wake = &m_wake;
        MiniSessionPtr running = session(u"Running"_qs);
        MiniPlayer::instance().start(running);
        // No address: nothing is made.
        QVERIFY(!playChannelInMini(host, *item(MediaKind::live, u"x"_qs, u"X"_qs), {}));
        QCOMPARE(host.playersMade, 0);
        // An address the player refuses: the half-made player goes, the running session stays.
        QVERIFY(!playChannelInMini(host, *item(MediaKind::live, u"y"_qs, u"Y"_qs, u"file:///etc/hostname"_qs), {}));
        QCOMPARE(host.playersMade, 1);
        QCOMPARE(MiniPlayer::instance().session(), running);
        QVERIFY(!running->player->isReleased());
        QCOMPARE(busy(), 1);
    }
};

QTEST_MAIN(TestMiniPlayer)
#include "tst_mini_player.moc"
