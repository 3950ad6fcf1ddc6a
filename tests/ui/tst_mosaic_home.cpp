// The mosaic home: the starting tiles (recent channels first, then the list, then empty tiles),
// which tiles may run a stream under an account's limit (the sound tile first), the view-model
// over a real application state with a loopback Xtream account (labels, the sound following the
// focus, the tray, opening, a library that shrinks), the streams that really run against accounts
// allowing 1, 2 and 4 connections (real libmpv), and the home in a window: wide, narrow and TV
// mode, the arrows, OK, the tray, the soft keys and a tap on a small tile.
#include "app_state_fixture.h"
#include "home/home_routes.h"
#include "support/recording_routes.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "launcher_home_fixture.h"
#include "live_preview.h"
#include "mosaic/mosaic_home_model.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "player_engine.h"
#include "qml_states.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/items.h"
#include "support/media_fixtures.h"
#include "util/clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {


QByteArray streams(const char *type, const char *idField, int count, int first = 1) {
    QByteArray out = "[";
    for (int id = first; id < first + count; ++id) {
        out += QByteArray(id > first ? "," : "") + "{\"num\":" + QByteArray::number(id) + ",\"name\":\"Channel " +
               QByteArray::number(id) + "\",\"stream_type\":\"" + type + "\",\"" + idField + "\":" +
               QByteArray::number(type[0] == 'l' ? id : 100 * id) + ",\"category_id\":\"1\",\"epg_channel_id\":\"\"}";
    }
    return out + "]";
}

constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;

// A short-guide answer: (title, start, stop) with times in epoch milliseconds.

// A loopback account of `channels` live channels and one film, allowing `connections` streams
// (0: the sign-in does not tell), signed in on a state made as start-up makes it. Every channel's
// stream is a short real clip.
struct Account {
    FakeXtream xt{QStringLiteral("u"), QStringLiteral("p")};
    std::unique_ptr<StateFixture> f;
    int channels;
    explicit Account(int channels = 10, int connections = 0) : channels(channels) {
        xt.setList(XtreamList::LiveCategories, QByteArray(R"([{"category_id":"1","category_name":"All"}])"));
        xt.setList(XtreamList::Live, streams("live", "stream_id", channels));
        xt.setList(XtreamList::Movies, streams("movie", "stream_id", 1));
        xt.setList(XtreamList::Series, QByteArray("[]"));
        if (connections > 0)
            xt.setSignIn(Reply::json(R"({"user_info":{"auth":1,"status":"Active","max_connections":")" +
                                     QByteArray::number(connections) + R"("},"server_info":{}})"));
        const QByteArray playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:3\n#EXTINF:3.0,\n" +
                                    xt.server.url(QStringLiteral("/clip.ts")).toString().toUtf8() + "\n#EXT-X-ENDLIST\n";
        for (int id = 1; id <= channels; ++id)
            xt.server.route(QStringLiteral("/live/u/p/%1.m3u8").arg(id),
                            Reply::text(playlist, "application/vnd.apple.mpegurl"));
        xt.server.route(QStringLiteral("/clip.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        // Channels 1 and 2 have a short guide around the evening.
        for (const char *id : {"1", "2"})
            xt.setAnswer(QStringLiteral("get_short_epg"), QString::fromLatin1(id),
                         Reply::json(shortEpg({{"Earlier", kEvening - kHour, kEvening},
                                               {"Evening News", kEvening, kEvening + kHour}})));
    }
    Source source() const {
        return xtreamSource(QStringLiteral("Mosaic"), xt.serverAddress(), QStringLiteral("u"), QStringLiteral("p"));
    }
    bool start() {
        f = std::make_unique<StateFixture>();
        waitTask(f->app->addSource(source()));
        return f->settle() && f->app->shown()->live.size() == channels;
    }
    AppState &app() { return *f->app; }
    MediaItemPtr channel(int number) { return app().shown()->live.at(number - 1); }
    MediaItemPtr film() { return app().shown()->movies.at(0); }
};

MediaItemPtr live(int id) {
    return item(QString::number(id), QStringLiteral("Channel ") + QString::number(id));
}

// Channels 1 .. n.
ItemList channels(int n) {
    ItemList::Vector out;
    for (int id = 1; id <= n; ++id)
        out.push_back(live(id));
    return ItemList(std::move(out));
}

} // namespace

class TstMosaicHome : public QObject {
    Q_OBJECT

    Account m_account;
    kv::test::RecordingRoutes m_routes;

private Q_SLOTS:
    void initTestCase() {
        L10n::use(QStringLiteral("en"));
        ItemRouter::instance().setRoutes(&m_routes);
        QVERIFY(m_account.start());
        PlayerOptions options = PlayerOptions::preview();
        options.audioOutput = QStringLiteral("null");
        LivePreviewState::setPlayerOptions(options);
        setLivePreviewReady(true);
    }
    void cleanupTestCase() {
        ItemRouter::instance().setRoutes(nullptr);
        QmlStates::clear();
    }
    void init() {
        m_routes.keys.clear();
        m_routes.queues.clear();
        m_account.app().clearRecents();
        NavGuard::reset();
        Pages::instance().closeAll();
    }
    void cleanup() { QTRY_COMPARE(LivePreviewState::livePlayers(), 0); }

    // --- The rules ---

    // Recents are listed newest first; ids of live channels, "m" marks a film.
    void startingTiles_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QStringList>("recents");
        QTest::addColumn<QList<int>>("tiles");
        QTest::newRow("no channels") << 0 << QStringList{"3"} << QList<int>{-1, -1, -1, -1};
        QTest::newRow("two channels, no recents") << 2 << QStringList{} << QList<int>{0, 1, -1, -1};
        QTest::newRow("channel 7 then 2 watched") << 10 << QStringList{"7", "2"} << QList<int>{6, 1, 0, 2};
        QTest::newRow("a recent not in the list is skipped") << 10 << QStringList{"42", "5"} << QList<int>{4, 0, 1, 2};
        QTest::newRow("a film is skipped") << 10 << QStringList{"m3", "4"} << QList<int>{3, 0, 1, 2};
        QTest::newRow("a channel twice counts once") << 10 << QStringList{"4", "4", "9"} << QList<int>{3, 8, 0, 1};
        QTest::newRow("only the four newest") << 10 << QStringList{"9", "8", "7", "6", "5"} << QList<int>{8, 7, 6, 5};
        QTest::newRow("recents fill all but the list") << 3 << QStringList{"3"} << QList<int>{2, 0, 1, -1};
    }
    void startingTiles() {
        QFETCH(int, channels);
        QFETCH(QStringList, recents);
        QFETCH(QList<int>, tiles);
        ItemList::Vector played;
        for (const QString &r : recents)
            played.push_back(r.startsWith(u'm') ? item(r.mid(1), QStringLiteral("Film"), MediaKind::movie) : live(r.toInt()));
        QCOMPARE(mosaic::startingTiles(::channels(channels), ItemList(std::move(played))), tiles);
    }

    // Tiles are given as channel ids on account "a" or "b" ("-" for none); the limit is per account.
    void streamingTiles_data() {
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<bool>>("plays");
        const QStringList four{"a1", "a2", "a3", "a4"};
        QTest::newRow("one stream: the sound tile") << four << 2 << 1 << QList<bool>{false, false, true, false};
        QTest::newRow("two streams: sound, then the first other") << four << 3 << 2 << QList<bool>{true, false, false, true};
        QTest::newRow("three streams") << four << 0 << 3 << QList<bool>{true, true, true, false};
        QTest::newRow("four streams: all") << four << 1 << 4 << QList<bool>{true, true, true, true};
        QTest::newRow("more than enough") << four << 1 << 9 << QList<bool>{true, true, true, true};
        QTest::newRow("empty tiles take none") << QStringList{"-", "a2", "-", "a4"} << 3 << 2
                                               << QList<bool>{false, true, false, true};
        QTest::newRow("an empty sound tile") << QStringList{"-", "a2", "a3", "a4"} << 0 << 1
                                             << QList<bool>{false, true, false, false};
        QTest::newRow("each account its own streams") << QStringList{"a1", "b2", "a3", "b4"} << 2 << 1
                                                      << QList<bool>{false, true, true, false};
        QTest::newRow("the same channel twice takes two") << QStringList{"a1", "a1", "a3", "a4"} << 0 << 2
                                                          << QList<bool>{true, true, false, false};
    }
    void streamingTiles() {
        QFETCH(QStringList, tiles);
        QFETCH(int, sound);
        QFETCH(int, limit);
        QFETCH(QList<bool>, plays);
        QList<MediaItemPtr> items;
        for (const QString &t : tiles) {
            if (t == u"-") {
                items << MediaItemPtr();
                continue;
            }
            MediaItem m = *live(t.mid(1).toInt());
            m.src = t.left(1);
            items << makeItem(std::move(m));
        }
        const auto account = [](const MediaItem &i) { return i.src.value_or(QString()); };
        QCOMPARE(mosaic::streamingTiles(items, sound, [limit](const MediaItem &) { return limit; }, account), plays);
    }

    // --- The view-model over a real state ---

    // Wide: every tile with a channel is pictured; narrow: only the big sound tile, the others
    // compact. The spoken labels, the numbers and the tray label.
    void tiles_data() {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("tv");
        QTest::newRow("wide") << true << false;
        QTest::newRow("narrow") << false << false;
        QTest::newRow("TV") << true << true;
    }
    void tiles() {
        QFETCH(bool, wide);
        QFETCH(bool, tv);
        m_account.app().markWatched(m_account.channel(2));
        m_account.app().markWatched(m_account.film());
        m_account.app().markWatched(m_account.channel(7)); // the newest
        MosaicHomeModel vm;
        vm.setState(&m_account.app());
        vm.setWide(wide);
        vm.setTv(tv);
        QVERIFY(vm.hasLive());
        QCOMPARE(vm.indexes(), (QList<int>{6, 1, 0, 2}));
        QCOMPARE(vm.sound(), 0);
        QCOMPARE(vm.soundIndex(), 6);
        QCOMPARE(vm.trayLabel(), QStringLiteral("TILE 1"));
        const MosaicTileRows &rows = *vm.tiles();
        const QStringList labels{"Channel 7, has the sound", "Channel 2", "Channel 1", "Channel 3"};
        for (int p = 0; p < 4; ++p) {
            const auto &t = rows.at(p);
            QCOMPARE(t.label, labels.at(p));
            QCOMPARE(t.number, vm.indexes().at(p) + 1);
            QCOMPARE(t.sound, p == 0);
            QCOMPARE(t.big, !wide && p == 0);
            QCOMPARE(t.picture, wide || p == 0);
            QCOMPARE(t.compact, !wide && p != 0);
        }
        QCOMPARE(rows.data(rows.index(2), MosaicTileRows::SlotRole).toInt(), 3);
        QCOMPARE(vm.tray()->rowCount(), m_account.channels);
    }

    // Two channels and no recents: two empty tiles, spoken "Empty tile 3" and "4"; activating one
    // does nothing.
    void emptyTiles() {
        Account two(2);
        QVERIFY(two.start());
        MosaicHomeModel vm;
        vm.setState(&two.app());
        QCOMPARE(vm.indexes(), (QList<int>{0, 1, -1, -1}));
        QCOMPARE(vm.tiles()->at(2).label, QStringLiteral("Empty tile 3"));
        QCOMPARE(vm.tiles()->at(3).label, QStringLiteral("Empty tile 4"));
        QVERIFY(!vm.tiles()->at(3).channel);
        QVERIFY(!vm.tiles()->at(3).picture);
        QVERIFY(!vm.activate(3));
        QVERIFY(m_routes.keys.isEmpty());
        QVERIFY(vm.activate(1));
        QCOMPARE(m_routes.keys, QStringList{two.channel(2)->key()});
        QCOMPARE(m_routes.queues, QList<int>{2});
    }

    // The sound follows the focus; the tray puts its channel into the sound tile (the same channel
    // may then stand twice); the tiles are kept when the form changes.
    void soundAndTray() {
        MosaicHomeModel vm;
        vm.setState(&m_account.app());
        QCOMPARE(vm.indexes(), (QList<int>{0, 1, 2, 3}));
        vm.focusTile(2);
        QCOMPARE(vm.sound(), 2);
        QCOMPARE(vm.trayLabel(), QStringLiteral("TILE 3"));
        QCOMPARE(vm.tiles()->at(2).label, QStringLiteral("Channel 3, has the sound"));
        QCOMPARE(vm.tiles()->at(0).label, QStringLiteral("Channel 1"));
        QCOMPARE(vm.trayLabelFor(QStringLiteral("Channel 9")), QStringLiteral("Put Channel 9 in tile 3"));
        QCOMPARE(vm.trayText(8, QStringLiteral("Channel 9")), QStringLiteral("9  Channel 9"));
        vm.put(8);
        QCOMPARE(vm.indexes(), (QList<int>{0, 1, 8, 3}));
        QCOMPARE(vm.soundIndex(), 8);
        vm.focusTile(0);
        vm.put(1);
        QCOMPARE(vm.indexes(), (QList<int>{1, 1, 8, 3}));
        vm.put(-1);
        vm.put(m_account.channels);
        QCOMPARE(vm.indexes(), (QList<int>{1, 1, 8, 3}));
        vm.setWide(false);
        QCOMPARE(vm.sound(), 0);
        QCOMPARE(vm.indexes(), (QList<int>{1, 1, 8, 3}));
        QVERIFY(vm.activate(2));
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(9)->key()});
        QCOMPARE(m_routes.queues, QList<int>{m_account.channels});
    }

    // The library shrinks after the tiles were chosen: indexes are kept, those past the end show
    // as empty tiles; a new recent does not move them.
    void libraryShrinks() {
        Account shrinking(6);
        QVERIFY(shrinking.start());
        MosaicHomeModel vm;
        vm.setState(&shrinking.app());
        vm.focusTile(1);
        vm.put(5);
        QCOMPARE(vm.indexes(), (QList<int>{0, 5, 2, 3}));
        shrinking.xt.setList(XtreamList::Live, streams("live", "stream_id", 3));
        waitTask(shrinking.app()._refresh(shrinking.source()));
        QTRY_COMPARE(shrinking.app().shown()->live.size(), 3);
        QCOMPARE(vm.indexes(), (QList<int>{0, 5, 2, 3}));
        QVERIFY(vm.tiles()->at(0).channel);
        QVERIFY(!vm.tiles()->at(1).channel);
        QCOMPARE(vm.tiles()->at(1).label, QStringLiteral("Empty tile 2"));
        QVERIFY(vm.tiles()->at(2).channel);
        QVERIFY(!vm.tiles()->at(3).channel);
        shrinking.app().markWatched(shrinking.channel(3));
        QCOMPARE(vm.indexes(), (QList<int>{0, 5, 2, 3}));
    }

    // No live channels: nothing but the message; the tray is empty.
    void noLiveChannels() {
        Account none(0);
        QVERIFY(none.start());
        MosaicHomeModel vm;
        vm.setState(&none.app());
        QVERIFY(!vm.hasLive());
        QCOMPARE(vm.soundIndex(), -1);
        QVERIFY(!vm.activate(0));
        QCOMPARE(vm.tray()->rowCount(), 0);
        View view(none, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QVERIFY(view.shown("mosaicNoLive"));
        QCOMPARE(view.text("mosaicNoLive"), QStringLiteral("No live channels in this source."));
        for (const char *name : {"mosaicTile0", "mosaicTray", "mosaicSoftKeys"})
            QVERIFY2(!view.shown(name), name);
    }

    // --- Streams against the account's limit (real libmpv) ---

    // Wide, four channels on screen: as many tiles play as the account allows, the sound tile
    // always among them; moving the sound on an account of one stream moves the stream with it.
    void streamsUnderTheLimit_data() {
        QTest::addColumn<int>("connections");
        QTest::addColumn<QList<bool>>("playing");
        QTest::newRow("one connection") << 1 << QList<bool>{true, false, false, false};
        QTest::newRow("two connections") << 2 << QList<bool>{true, true, false, false};
        QTest::newRow("four connections") << 4 << QList<bool>{true, true, true, true};
    }
    void streamsUnderTheLimit() {
        QFETCH(int, connections);
        QFETCH(QList<bool>, playing);
        Account account(6, connections);
        QVERIFY(account.start());
        QCOMPARE(account.app().maxConnectionsFor(*account.channel(1)), connections);
        const QString held = LivePreviewState::accountOf(*account.channel(1));
        {
            View view(account, false, QSize(1280, 720));
            QVERIFY2(view.home, qPrintable(view.error));
            const auto requests = [&account](int p) {
                return account.xt.server.requestCount(QStringLiteral("/live/u/p/%1.m3u8").arg(p + 1));
            };
            for (int p = 0; p < 4; ++p) {
                if (!playing.at(p)) continue;
                QTRY_VERIFY_WITH_TIMEOUT(view.opened(p), 20000);
                QTRY_VERIFY_WITH_TIMEOUT(requests(p) > 0, 20000);
            }
            QCOMPARE(LivePreviewState::streamsHeld(held), connections);
            for (int p = 0; p < 4; ++p) {
                QCOMPARE(view.opened(p), playing.at(p));
                QVERIFY(!view.state(p)->queued()); // the others do not even ask
                QCOMPARE(view.state(p)->audible(), p == 0);
                QCOMPARE(requests(p) > 0, playing.at(p)); // a tile that does not play never asks
            }
            // The sound goes to the bottom right tile: it plays, audible, and the account's
            // streams stay within the limit.
            view.tile(3)->forceActiveFocus();
            QTRY_VERIFY_WITH_TIMEOUT(view.opened(3), 20000);
            QVERIFY(view.state(3)->audible());
            QVERIFY(!view.state(0)->audible());
            QCOMPARE(LivePreviewState::streamsHeld(held), connections);
            QCOMPARE(view.opened(0), connections > 1);
        }
        QTRY_COMPARE(LivePreviewState::streamsHeld(held), 0);
    }

    // --- The home in a window ---

    // Wide at 800 and in TV mode (grid, tray, soft keys), narrow at 799 (the big tile over a row
    // of three); the first tile has the focus on arrival; no tile lies over another.
    void forms_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("wide");
        QTest::newRow("799 wide: narrow") << 799 << false << false;
        QTest::newRow("800 wide: wide") << 800 << false << true;
        QTest::newRow("600 wide in TV mode: wide") << 600 << true << true;
    }
    void forms() {
        QFETCH(int, width);
        QFETCH(bool, tv);
        QFETCH(bool, wide);
        m_account.f->settings->set(QStringLiteral("livePreview"), Json(false));
        auto restore = qScopeGuard([this] { m_account.f->settings->set(QStringLiteral("livePreview"), Json(true)); });
        View view(m_account, tv, QSize(width, 600));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("mosaicTile0"));
        QCOMPARE(view.home->property("wide").toBool(), wide);
        QCOMPARE(view.shown("mosaicTray"), wide);
        QCOMPARE(view.shown("mosaicSoftKeys"), wide);
        QCOMPARE(view.shown("mosaicNow1"), wide); // compact tiles leave out the programme
        QCOMPARE(view.text("mosaicNow0"), QStringLiteral("Live"));
        QQuickItem *board = view.find("mosaicBoard");
        QList<QRectF> rects;
        for (int p = 0; p < 4; ++p) {
            QQuickItem *t = view.tile(p);
            const QRectF r(t->x(), t->y(), t->width(), t->height());
            QVERIFY(r.width() > 40 && r.height() > 40);
            QVERIFY(r.right() <= board->width() + 0.5 && r.bottom() <= board->height() + 0.5);
            for (const QRectF &o : std::as_const(rects))
                QVERIFY(!r.intersects(o));
            rects << r;
        }
        if (!wide) {
            QCOMPARE(view.tile(1)->height(), 110.0);
            QVERIFY(view.tile(0)->width() > 2 * view.tile(1)->width());
        }
    }

    // The programme line: the title on now, "Live" without one; compact tiles (narrow) have none.
    void programmeLine_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("wide") << 1280 << QStringList{"Evening News", "Evening News", "Live", "Live"};
        QTest::newRow("narrow") << 600 << QStringList{"Evening News", "", "", ""};
    }
    void programmeLine() {
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        m_account.f->settings->set(QStringLiteral("livePreview"), Json(false));
        auto restore = qScopeGuard([this] { m_account.f->settings->set(QStringLiteral("livePreview"), Json(true)); });
        ManualClock clock(kEvening + 15 * kMinute);
        ScopedClock installed(clock);
        View view(m_account, false, QSize(width, 600));
        QVERIFY2(view.home, qPrintable(view.error));
        for (int p = 0; p < 4; ++p) {
            const QByteArray name = "mosaicNow" + QByteArray::number(p);
            if (lines.at(p).isEmpty())
                QVERIFY(!view.shown(name.constData()));
            else
                QTRY_COMPARE(view.text(name.constData()), lines.at(p));
        }
    }

    // Wide: the arrows move between the tiles, the tray and the soft keys; the sound follows the
    // focus; OK on a tray entry fills the sound tile, on a tile opens its channel, on a soft key
    // selects the tab.
    void keysWide() {
        m_account.f->settings->set(QStringLiteral("livePreview"), Json(false));
        auto restore = qScopeGuard([this] { m_account.f->settings->set(QStringLiteral("livePreview"), Json(true)); });
        View view(m_account, false, QSize(1280, 720));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("mosaicTile0"));
        const struct {
            Qt::Key key;
            const char *to;
            int sound;
        } moves[] = {{Qt::Key_Right, "mosaicTile1", 1}, {Qt::Key_Down, "mosaicTile3", 3},
                     {Qt::Key_Left, "mosaicTile2", 2},  {Qt::Key_Up, "mosaicTile0", 0},
                     {Qt::Key_Down, "mosaicTile2", 2}};
        for (const auto &m : moves) {
            QTest::keyClick(&view.window, m.key);
            QCOMPARE(view.focused(), QString::fromLatin1(m.to));
            QCOMPARE(view.model()->sound(), m.sound);
        }
        QCOMPARE(view.text("mosaicTrayLabel"), QStringLiteral("TILE 3"));
        QTest::keyClick(&view.window, Qt::Key_Down);
        QVERIFY(view.focused().startsWith(QStringLiteral("mosaicTray")));
        QTest::keyClick(&view.window, Qt::Key_Right);
        const int entry = view.focused().mid(int(qstrlen("mosaicTray"))).toInt();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(view.model()->indexes().at(2), entry);
        QCOMPARE(view.text("mosaicName2"), m_account.channel(entry + 1)->name);
        QCOMPARE(view.model()->sound(), 2); // the tray keeps the sound where it was
        QTest::keyClick(&view.window, Qt::Key_Down);
        QTest::keyClick(&view.window, Qt::Key_Return);
        QVERIFY(view.root->property("selected").toInt() >= 1);
        view.tile(2)->forceActiveFocus();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(entry + 1)->key()});
    }

    // Narrow: a tap on a small tile makes it the big sound tile without opening anything; OK on a
    // focused small tile opens its channel.
    void narrowTapAndOk() {
        m_account.f->settings->set(QStringLiteral("livePreview"), Json(false));
        auto restore = qScopeGuard([this] { m_account.f->settings->set(QStringLiteral("livePreview"), Json(true)); });
        View view(m_account, false, QSize(600, 600));
        QVERIFY2(view.home, qPrintable(view.error));
        QTRY_COMPARE(view.focused(), QStringLiteral("mosaicTile0"));
        QQuickItem *small = view.tile(2);
        QVERIFY(small->height() < 120);
        QTest::mouseClick(&view.window, Qt::LeftButton, {}, small->mapToScene(QPointF(small->width() / 2, 30)).toPoint());
        QTRY_COMPARE(view.model()->sound(), 2);
        QVERIFY(m_routes.keys.isEmpty());
        QTRY_VERIFY(view.tile(2)->height() > 200); // now the big tile
        QVERIFY(view.tile(0)->height() < 120);
        QCOMPARE(view.focused(), QStringLiteral("mosaicTile2"));
        // OK on a small tile that has the focus (given by the keys) opens it.
        view.tile(1)->forceActiveFocus();
        QTest::keyClick(&view.window, Qt::Key_Return);
        QCOMPARE(m_routes.keys, QStringList{m_account.channel(2)->key()});
    }

private:
    // The home view in a window of its own, loaded from its registered file inside a TV scope and
    // a shell marker that records the tab asked for (`selected`).
    struct View : LauncherView {
        View(Account &account, bool tv, QSize size) : LauncherView(*account.f, QStringLiteral("mosaic"), tv, size) {
            search = LauncherFind::ItemsThenObjects;
        }
        MosaicHomeModel *model() const { return home->property("model").value<MosaicHomeModel *>(); }
        QQuickItem *tile(int position) const { return find(u"mosaicTile"_qs + QString::number(position)); }
        QQuickItem *preview(int position) const { return findInThenObjects(tile(position), QStringLiteral("mosaicPreview")); }
        LivePreviewState *state(int position) const {
            return preview(position)->property("previewState").value<LivePreviewState *>();
        }
        // The tile's preview holds its channel's stream.
        bool opened(int position) const {
            const MosaicTileRows &rows = *model()->tiles();
            return rows.at(position).channel && state(position)->openedKey() == rows.at(position).channel->key();
        }
    };
};

QTEST_MAIN(TstMosaicHome)
#include "tst_mosaic_home.moc"
