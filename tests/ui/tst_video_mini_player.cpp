// The mini player window and the live previews in the real window under a virtual X display: a
// channel minimised with P goes on in the corner window from the same player and expands back by
// its button, the loopback server seeing one request in all; the window's size and resting place
// for a view 1000 wide, 300 wide and in TV mode, with insets, and its drag clamp in a view smaller
// than itself; dragging it with the mouse and dropping it makes it glide to the nearest corner;
// on a page of live tiles, a focus passing over them faster than the open delay opens no stream,
// resting opens exactly one and a page pushed on top releases it.
#include "app_state_adapter.h"
#include "desktop_startup.h"
#include "error_hooks.h"
#include "item_router.h"
#include "live_preview.h"
#include "media_tile_model.h"
#include "mini_player.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "player_engine.h"
#include "playback/crash_journal.h"
#include "player/video_controller.h"
#include "startup.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "app_window.h"
#include "support/factories.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"
#include "util/unhandled.h"
#include "util/wait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

class TestVideoMiniPlayer : public QObject {
    Q_OBJECT

    AppWindow m_win;
    LoopbackServer m_server;

    QQuickWindow *window() const { return m_win.window(); }
    static QQuickItem *findIn(QQuickItem *item, const QString &name) { return AppWindow::findIn(item, name); }
    QQuickItem *find(const QString &name) const { return m_win.find(name); }
    AppState &app() const { return m_win.app(); }
    QQuickItem *miniWindow() const { return findIn(find(QStringLiteral("miniPlayer")), QStringLiteral("miniWindow")); }
    int requests() const {
        int total = 0;
        for (const char *p : {"/a.ts", "/b.ts", "/c.ts"})
            total += m_server.requestCount(QString::fromLatin1(p));
        for (int n = 0; n < 8; ++n)
            total += m_server.requestCount(QStringLiteral("/t%1.ts").arg(n));
        return total;
    }

    // A mini window of its own in a view of the given size, TV mode on or off, with insets.
    std::unique_ptr<QQuickItem> makeOverlay(qreal width, qreal height, bool tv, qreal insetRight = 0,
                                            qreal insetBottom = 0) {
        QQmlEngine *engine = qmlEngine(window()->contentItem()->childItems().value(0));
        if (!engine) engine = qmlEngine(find(QStringLiteral("miniPlayer")));
        QQmlComponent component(engine);
        component.setData(QStringLiteral("import QtQuick\nimport Kestrovane.Theme\nimport Kestrovane.Widgets\n"
                                         "TvScope { z: 1000; tv: %1; width: %2; height: %3\n"
                                         "  MiniPlayerOverlay { objectName: 'testOverlay'; anchors.fill: parent;"
                                         " insetRight: %4; insetBottom: %5 } }")
                              .arg(tv ? u"true"_qs : u"false"_qs)
                              .arg(width)
                              .arg(height)
                              .arg(insetRight)
                              .arg(insetBottom)
                              .toUtf8(),
                          QUrl());
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (!item) qWarning() << component.errors();
        item->setParentItem(window()->contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }
    // A running mini session over a stream of the loopback server.
    void startMiniSession() {
        auto s = std::make_shared<MiniSession>();
        PlayerOptions o = PlayerOptions::miniPlayer(false);
        o.audioOutput = QStringLiteral("null");
        s->player = std::make_unique<Player>(o);
        s->controller = std::make_unique<VideoController>(s->player.get());
        s->item = *app().shown()->live[0];
        s->title = s->item.name;
        s->player->open(s->item.url.value_or(QString()));
        MiniPlayer::instance().start(s);
    }

private Q_SLOTS:
    void initTestCase() {
        for (const char *p : {"/a.ts", "/b.ts", "/c.ts"})
            m_server.route(QString::fromLatin1(p), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        for (int n = 0; n < 8; ++n)
            m_server.route(QStringLiteral("/t%1.ts").arg(n), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        QByteArray playlist = "#EXTM3U\n";
        for (const char *n : {"a", "b", "c"})
            playlist += "#EXTINF:-1 group-title=\"News\",News " + QByteArray(n).toUpper() + "\n" +
                        m_server.url(QStringLiteral("/%1.ts").arg(QLatin1String(n))).toString().toUtf8() +
                        "\n";
        m_server.route(QStringLiteral("/list.m3u"), Reply::text(playlist, "audio/x-mpegurl"));

        QVERIFY(m_win.start({.crashJournal = true}));
        waitTask(
            app().addSource(m3uSource(QStringLiteral("News"), m_server.url(QStringLiteral("/list.m3u")))));
        QTRY_COMPARE(app().shown()->live.size(), 3);
        PlayerOptions preview = PlayerOptions::preview();
        preview.audioOutput = QStringLiteral("null");
        LivePreviewState::setPlayerOptions(preview);
        setLivePreviewReady(true);
    }

    void cleanup() {
        MiniPlayer::instance().close();
        Pages::instance().closeAll();
        window()->setProperty("pickerPage", QString());
        m_server.clearRequests();
    }

    void cleanupTestCase() {
        m_win.stop();
    }

    void minimiseAndExpandWithoutASecondRequest() {
        const ItemList live = app().shown()->live;
        NavGuard::reset();
        ItemRouter::instance().openItem(*live[0], live);
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QQuickItem *video = find(QStringLiteral("playerVideo"));
        QVERIFY(video);
        QTRY_VERIFY_WITH_TIMEOUT(video->property("framesRendered").toInt() >= 3, 15000);
        QCOMPARE(m_server.requestCount(QStringLiteral("/a.ts")), 1);

        // P hands the running player to the mini window; the page closes.
        QTest::keyClick(window(), Qt::Key_P);
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QQuickItem *win = miniWindow();
        QVERIFY(win);
        QTRY_VERIFY(win->isVisible());
        QCOMPARE(findIn(win, QStringLiteral("miniTitle"))->property("text").toString(), QStringLiteral("News A"));
        QQuickItem *miniVideo = findIn(win, QStringLiteral("miniVideo"));
        const int frames = miniVideo->property("framesRendered").toInt();
        QTRY_VERIFY_WITH_TIMEOUT(miniVideo->property("framesRendered").toInt() >= frames + 3, 15000);
        // At rest at the bottom right of the 1280 × 720 window: 300 wide, 12 and 76 from the edges.
        QCOMPARE(win->width(), 300.0);
        QCOMPARE(win->x(), 1280.0 - 300 - 12);
        QCOMPARE(win->y(), 720.0 - 168.75 - 76);
        // With a queue: six buttons.
        QQuickItem *buttons = findIn(win, QStringLiteral("miniButtons"));
        int shown = 0;
        for (QQuickItem *b : buttons->childItems())
            shown += b->isVisible() ? 1 : 0;
        QCOMPARE(shown, 6);

        // The expand button, clicked: the full-screen player on the same running player.
        QQuickItem *expand = findIn(win, QStringLiteral("miniExpand"));
        const QPointF at = expand->mapToScene(QPointF(expand->width() / 2, expand->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, at.toPoint());
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(!win->isVisible());
        video = find(QStringLiteral("playerVideo"));
        const int before = video->property("framesRendered").toInt();
        QTRY_VERIFY_WITH_TIMEOUT(video->property("framesRendered").toInt() >= before + 3, 15000);
        QCOMPARE(find(QStringLiteral("playerTitle"))->property("text").toString(), QStringLiteral("News A"));
        QCOMPARE(m_server.requestCount(QStringLiteral("/a.ts")), 1);
        QCOMPARE(requests(), 1);

        // Back closes the page and, with it, the player it adopted.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QVERIFY(!MiniPlayer::instance().active());
    }

    void windowGeometry_data() {
        QTest::addColumn<qreal>("viewWidth");
        QTest::addColumn<qreal>("viewHeight");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<qreal>("insetRight");
        QTest::addColumn<qreal>("insetBottom");
        QTest::addColumn<QRectF>("rest");
        QTest::newRow("1000 wide") << 1000.0 << 600.0 << false << 0.0 << 0.0
                                   << QRectF(1000 - 300 - 12, 600 - 168.75 - 76, 300, 168.75);
        QTest::newRow("300 wide") << 300.0 << 600.0 << false << 0.0 << 0.0
                                  << QRectF(300 - 200 - 12, 600 - 112.5 - 76, 200, 112.5);
        QTest::newRow("TV") << 1280.0 << 720.0 << true << 0.0 << 0.0
                            << QRectF(1280 - 360 - 48, 720 - 202.5 - 48, 360, 202.5);
        QTest::newRow("TV, narrow") << 500.0 << 720.0 << true << 0.0 << 0.0
                                    << QRectF(500 - 360 - 48, 720 - 202.5 - 48, 360, 202.5);
        QTest::newRow("1000 wide, insets") << 1000.0 << 600.0 << false << 10.0 << 20.0
                                           << QRectF(1000 - 300 - 12 - 10, 600 - 168.75 - 76 - 20, 300, 168.75);
    }
    void windowGeometry() {
        QFETCH(qreal, viewWidth);
        QFETCH(qreal, viewHeight);
        QFETCH(bool, tv);
        QFETCH(qreal, insetRight);
        QFETCH(qreal, insetBottom);
        QFETCH(QRectF, rest);
        auto view = makeOverlay(viewWidth, viewHeight, tv, insetRight, insetBottom);
        QVERIFY(view);
        QQuickItem *overlay = findIn(view.get(), QStringLiteral("testOverlay"));
        QQuickItem *win = findIn(view.get(), QStringLiteral("miniWindow"));
        QCOMPARE(QRectF(win->x(), win->y(), win->width(), win->height()), rest);

        // A drag past every edge stays inside the view.
        QMetaObject::invokeMethod(overlay, "dragTo", Q_ARG(double, 0), Q_ARG(double, 0), Q_ARG(double, -5000),
                                  Q_ARG(double, 9000));
        QCOMPARE(win->x(), 0.0);
        QCOMPARE(win->y(), viewHeight - rest.height());
        QMetaObject::invokeMethod(overlay, "dragTo", Q_ARG(double, 0), Q_ARG(double, 0), Q_ARG(double, 9000),
                                  Q_ARG(double, -9000));
        QCOMPARE(win->x(), std::max(0.0, viewWidth - rest.width()));
        QCOMPARE(win->y(), 0.0);
        QMetaObject::invokeMethod(overlay, "drop");
    }

    // A view smaller than the window: the drag keeps it at the top left, never beyond.
    void aViewSmallerThanTheWindowKeepsItAtZero() {
        auto view = makeOverlay(150, 90, false);
        QQuickItem *overlay = findIn(view.get(), QStringLiteral("testOverlay"));
        QQuickItem *win = findIn(view.get(), QStringLiteral("miniWindow"));
        for (double d : {-300.0, 0.0, 300.0}) {
            QMetaObject::invokeMethod(overlay, "dragTo", Q_ARG(double, 10), Q_ARG(double, 10), Q_ARG(double, d),
                                      Q_ARG(double, d));
            QCOMPARE(win->x(), 0.0);
            QCOMPARE(win->y(), 0.0);
        }
    }

    // Dragged with the mouse and dropped, the window glides to the corner of the quarter that
    // holds its centre; a centre exactly on the middle goes right and down.
    void dragAndDropSnapsToACorner() {
        startMiniSession();
        auto view = makeOverlay(1000, 600, false);
        QQuickItem *win = findIn(view.get(), QStringLiteral("miniWindow"));
        QTRY_VERIFY(win->isVisible());
        const auto drag = [&](QPointF to) {
            const QPointF from = win->mapToScene(QPointF(win->width() / 2, win->height() / 2));
            QTest::mousePress(window(), Qt::LeftButton, {}, from.toPoint());
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(window(), (from + (to - from) * i / 10.0).toPoint(), 10);
            QTest::mouseRelease(window(), Qt::LeftButton, {}, to.toPoint(), 10);
        };
        // Towards the top left: it rests at the top left corner.
        drag(QPointF(200, 120));
        QTRY_COMPARE(win->x(), 12.0);
        QTRY_COMPARE(win->y(), 12.0);
        QVERIFY(MiniPlayer::instance().active()); // a drag is no tap
        QCOMPARE(Pages::instance().depth(), 0);

        // The centre dropped exactly on the middle: right and down.
        drag(QPointF(500, 300));
        QTRY_COMPARE(win->x(), 1000.0 - 300 - 12);
        QTRY_COMPARE(win->y(), 600.0 - 168.75 - 76);

        // A click opens it full screen.
        const QPointF middle = win->mapToScene(QPointF(win->width() / 3, win->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, middle.toPoint());
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QVERIFY(!MiniPlayer::instance().active());
    }

    // A row of live tiles: the focus passing over them faster than the open delay opens no stream,
    // resting opens exactly one, and a page pushed on top releases it.
    void previewsOnLiveTiles() {
        ItemList::Vector tiles;
        for (int n = 0; n < 6; ++n) {
            MediaItem c;
            c.kind = MediaKind::live;
            c.id = QStringLiteral("t%1").arg(n);
            c.name = QStringLiteral("Tile %1").arg(n);
            c.url = m_server.url(QStringLiteral("/t%1.ts").arg(n)).toString();
            tiles.push_back(makeItem(std::move(c)));
        }
        window()->setProperty("pickerPage", QStringLiteral("tiles"));
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = find(QStringLiteral("tilesPage"))));
        auto *model = qobject_cast<MediaTileModel *>(page->property("tiles").value<QObject *>());
        QVERIFY(model);
        model->setItems(ItemList(std::move(tiles)));
        QQuickItem *first = nullptr;
        QTRY_VERIFY((first = find(QStringLiteral("tile0"))));
        QCOMPARE(LivePreviewState::livePlayers(), 0);
        // Previews play only while the application is in the foreground.
        window()->requestActivate();
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);

        first->forceActiveFocus();
        for (int n = 1; n < 6; ++n) {
            QTest::qWait(150);
            QTest::keyClick(window(), Qt::Key_Right);
            QTRY_VERIFY(find(QStringLiteral("tile%1").arg(n))->hasActiveFocus());
        }
        QCOMPARE(requests(), 0);

        // Resting on the last tile: its stream, one, with the picture shown.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/t5.ts")) == 1, 10000);
        QQuickItem *tile = find(QStringLiteral("tile5"));
        QQuickItem *preview = tile->property("preview").value<QQuickItem *>();
        QVERIFY(preview);
        QQuickItem *picture = findIn(preview, QStringLiteral("livePreviewVideo"));
        QTRY_VERIFY_WITH_TIMEOUT(picture->property("framesRendered").toInt() >= 2, 15000);
        QTest::qWait(700);
        QCOMPARE(requests(), 1);
        QCOMPARE(LivePreviewState::livePlayers(), 1);

        // A page on top: the preview lets its player go.
        Pages::instance().pushPage(QUrl(QStringLiteral("data:text/plain,none")));
        QTRY_COMPARE(LivePreviewState::livePlayers(), 0);
        QTest::qWait(700);
        QCOMPARE(requests(), 1);
        Pages::instance().pop();
        QTRY_COMPARE(Pages::instance().depth(), 0);
    }
};

QTEST_MAIN(TestVideoMiniPlayer)
#include "tst_video_mini_player.moc"
