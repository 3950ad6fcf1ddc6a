// Live previews with real libmpv against the loopback server: previews passed over faster than the
// open delay open no stream and one that rests opens exactly one; a preview that is not wanted any
// more (covered, hidden, setting off, background) lets its player go and comes back after the
// delay; an open still pending when the preview stops is dropped without a failure and without
// touching the released player; films, channels without an address and a switched-off setting
// never open; a refused address leaves the preview on its placeholder for good.
#include "live_preview.h"
#include "player_engine.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

MediaItemPtr channel(const QString &id, const QString &url, MediaKind kind = MediaKind::live,
                     const QString &source = {}) {
    MediaItem i;
    i.kind = kind;
    i.id = id;
    if (!source.isEmpty()) i.src = source;
    i.name = QStringLiteral("Channel ") + id;
    if (!url.isEmpty()) i.url = url;
    return makeItem(std::move(i));
}

} // namespace

class TestLivePreview : public QObject {
    Q_OBJECT

    LoopbackServer m_server;

    QString url(int n) const { return m_server.url(QStringLiteral("/%1.ts").arg(n)).toString(); }
    int requests() const {
        int total = 0;
        for (int n = 0; n < 8; ++n)
            total += m_server.requestCount(QStringLiteral("/%1.ts").arg(n));
        return total;
    }

private Q_SLOTS:
    void initTestCase() {
        for (int n = 0; n < 8; ++n)
            m_server.route(QStringLiteral("/%1.ts").arg(n), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        PlayerOptions options = PlayerOptions::preview();
        options.audioOutput = QStringLiteral("null");
        LivePreviewState::setPlayerOptions(options);
        setLivePreviewReady(true);
    }

    void init() { m_server.clearRequests(); }
    void cleanup() { QTRY_COMPARE(LivePreviewState::livePlayers(), 0); }

    // The focus crosses five tiles, 150 ms on each, then rests on the sixth: one stream, its own.
    void aSweepOpensNothingAndRestingOpensOne() {
        for (int n = 0; n < 5; ++n) {
            auto tile = std::make_unique<LivePreviewState>();
            tile->setItem(TileItem(channel(QString::number(n), url(n))));
            QVERIFY(tile->waiting());
            QTest::qWait(150);
            // the focus moves on: the tile's preview goes
        }
        QCOMPARE(requests(), 0);
        QCOMPARE(LivePreviewState::livePlayers(), 0);

        LivePreviewState rest;
        QSignalSpy ready(&rest, &LivePreviewState::readyChanged);
        rest.setItem(TileItem(channel(u"5"_qs, url(5))));
        QTRY_VERIFY_WITH_TIMEOUT(rest.ready(), 10000);
        QCOMPARE(m_server.requestCount(u"/5.ts"_qs), 1);
        QCOMPARE(requests(), 1);
        QCOMPARE(LivePreviewState::livePlayers(), 1);
        QVERIFY(rest.controller());
        QCOMPARE(rest.player()->volume(), 0.0); // muted
        QTest::qWait(700);
        QCOMPARE(requests(), 1); // and no second open
    }

    // Another channel on the same preview reopens on the same player after the delay.
    void aChannelChangeReopensOnTheSamePlayer() {
        LivePreviewState state;
        state.setItem(TileItem(channel(u"1"_qs, url(1))));
        QTRY_VERIFY_WITH_TIMEOUT(state.ready(), 10000);
        Player *player = state.player();
        state.setItem(TileItem(channel(u"2"_qs, url(2))));
        QVERIFY(!state.ready()); // the old picture fades out
        QVERIFY(state.waiting());
        QTRY_VERIFY_WITH_TIMEOUT(state.ready(), 10000);
        QCOMPARE(state.player(), player);
        QCOMPARE(state.openedKey(), u"live:2"_qs);
        QCOMPARE(m_server.requestCount(u"/2.ts"_qs), 1);

        // Sound on and off changes the volume, nothing is reopened.
        state.setAudible(true);
        QTRY_COMPARE(player->volume(), 100.0);
        state.setAudible(false);
        QTRY_COMPARE(player->volume(), 0.0);
        QCOMPARE(requests(), 2);
    }

    // Covered by a page, hidden, switched off or in the background: the player goes at once, and
    // comes back after the delay when wanted again.
    void notWantedReleasesThePlayer_data() {
        QTest::addColumn<QString>("condition");
        QTest::newRow("covered or hidden") << u"shown"_qs;
        QTest::newRow("setting off") << u"enabled"_qs;
        QTest::newRow("background") << u"foreground"_qs;
    }
    void notWantedReleasesThePlayer() {
        QFETCH(QString, condition);
        LivePreviewState state;
        state.setItem(TileItem(channel(u"3"_qs, url(3))));
        QTRY_VERIFY_WITH_TIMEOUT(state.ready(), 10000);
        QPointer<Player> player = state.player();
        state.setProperty(condition.toLatin1().constData(), false);
        QVERIFY(!state.player());
        QVERIFY(!state.controller());
        QVERIFY(!state.ready());
        QVERIFY(!player || player->isReleased());
        QCOMPARE(LivePreviewState::livePlayers(), 0);
        QTest::qWait(700);
        QCOMPARE(m_server.requestCount(u"/3.ts"_qs), 1);

        state.setProperty(condition.toLatin1().constData(), true);
        QVERIFY(state.waiting());
        QTRY_VERIFY_WITH_TIMEOUT(state.ready(), 10000);
        QCOMPARE(m_server.requestCount(u"/3.ts"_qs), 2);
        QVERIFY(!state.failed());
    }

    // The preview stops while its open is pending: at the creation of the player, or on the turn
    // before the stream goes out. The open is dropped; no failure, no request, no player left.
    void aStaleOpenIsDroppedWithoutFailing_data() {
        QTest::addColumn<bool>("onTheNextTurn");
        QTest::newRow("as the player is made") << false;
        QTest::newRow("before the stream goes out") << true;
    }
    void aStaleOpenIsDroppedWithoutFailing() {
        QFETCH(bool, onTheNextTurn);
        LivePreviewState state;
        state.setDelay(0);
        connect(&state, &LivePreviewState::controllerChanged, &state, [&state, onTheNextTurn] {
            if (!state.controller()) return;
            if (onTheNextTurn)
                QTimer::singleShot(0, &state, [&state] { state.setShown(false); });
            else
                state.setShown(false);
        });
        state.setItem(TileItem(channel(u"4"_qs, url(4))));
        QTRY_VERIFY(!state.waiting());
        QTRY_COMPARE(LivePreviewState::livePlayers(), 0);
        QTest::qWait(300);
        QVERIFY(!state.failed());
        QVERIFY(!state.player());
        QCOMPARE(requests(), 0);
        QVERIFY(state.openedKey().isEmpty());
    }

    void neverOpens_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("engine");
        QTest::newRow("film") << u"movie"_qs << url(6) << true << true;
        QTest::newRow("no address") << u"live"_qs << QString() << true << true;
        QTest::newRow("setting off") << u"live"_qs << url(6) << false << true;
        QTest::newRow("engine not started") << u"live"_qs << url(6) << true << false;
    }
    void neverOpens() {
        QFETCH(QString, kind);
        QFETCH(QString, address);
        QFETCH(bool, enabled);
        QFETCH(bool, engine);
        setLivePreviewReady(engine);
        LivePreviewState state;
        state.setEnabled(enabled);
        state.setItem(TileItem(channel(u"6"_qs, address, kind == u"movie"_qs ? MediaKind::movie : MediaKind::live)));
        QVERIFY(!state.waiting());
        QTest::qWait(800);
        setLivePreviewReady(true);
        QVERIFY(!state.player());
        QCOMPARE(requests(), 0);
    }

    // Previews of one account never hold more streams than it allows: the newest wanted takes the
    // stream of the one that has played longest, which waits on its placeholder and plays again
    // (the last queued first) when a stream is let go. Another account's previews are not counted.
    void previewsShareTheAccountsStreams_data() {
        QTest::addColumn<int>("limit");
        QTest::newRow("one connection") << 1;
        QTest::newRow("two connections") << 2;
    }
    void previewsShareTheAccountsStreams() {
        QFETCH(int, limit);
        LivePreviewState::setConnectionLimit([limit](const MediaItem &item) { return item.src ? 1 : limit; });
        auto restore = qScopeGuard([] { LivePreviewState::setConnectionLimit({}); });
        std::vector<std::unique_ptr<LivePreviewState>> previews;
        for (int n = 0; n < 3; ++n) {
            previews.push_back(std::make_unique<LivePreviewState>());
            previews.back()->setDelay(0);
            previews.back()->setItem(TileItem(channel(QString::number(n), url(n))));
            QTRY_VERIFY_WITH_TIMEOUT(previews.back()->ready(), 10000);
            QVERIFY(LivePreviewState::streamsHeld(QString()) <= limit);
        }
        QCOMPARE(LivePreviewState::streamsHeld(QString()), limit);
        // The newest `limit` play; the older ones wait, none of them failed.
        for (int n = 0; n < 3; ++n) {
            const bool plays = n >= 3 - limit;
            QCOMPARE(previews[n]->queued(), !plays);
            QCOMPARE(bool(previews[n]->player()), plays);
            QVERIFY(!previews[n]->failed());
        }
        // Another account's preview plays beside them.
        LivePreviewState other;
        other.setDelay(0);
        other.setItem(TileItem(channel(u"7"_qs, url(7), MediaKind::live, u"second"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(other.ready(), 10000);
        QCOMPARE(LivePreviewState::streamsHeld(QString()), limit);

        // The newest goes: the last one queued (the newest of the waiting) plays again.
        previews[2].reset();
        const int back = 2 - limit;
        QTRY_VERIFY_WITH_TIMEOUT(previews[back]->ready(), 10000);
        QVERIFY(!previews[back]->queued());
        QCOMPARE(LivePreviewState::streamsHeld(QString()), limit);
        if (back > 0) QVERIFY(previews[0]->queued());
        // A waiting preview that is not wanted any more waits no longer.
        previews[0]->setShown(false);
        QVERIFY(!previews[0]->queued());
    }

    // An address the player refuses marks the preview failed: placeholder for good, no retry.
    void aRefusedAddressFailsForGood() {
        LivePreviewState state;
        state.setDelay(0);
        QSignalSpy failed(&state, &LivePreviewState::failedChanged);
        state.setItem(TileItem(channel(u"7"_qs, u"file:///etc/hostname"_qs)));
        QTRY_VERIFY(state.failed());
        QVERIFY(!state.player());
        state.setShown(false);
        state.setShown(true);
        QVERIFY(!state.waiting());
        QCOMPARE(failed.size(), 1);
    }
};

QTEST_MAIN(TestLivePreview)
#include "tst_live_preview.moc"
