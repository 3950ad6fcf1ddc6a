// The video item on Qt Quick's OpenGL scene graph under a virtual X display: libmpv's frames reach
// the window (grabbed and looked at), one running player moves between two items without the
// stream being opened again, every order of release is safe (also when the window goes while an
// item's second controller still holds its render context), and a blank controller shows black.
#include "player/player.h"
#include "player/video_controller.h"
#include "player/video_item.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <memory>

Q_IMPORT_QML_PLUGIN(KestrovanePlayerPlugin)

using namespace kv;
using namespace kv::test;

namespace {

PlayerOptions testOptions() {
    PlayerOptions o = PlayerOptions::fullScreen(false);
    o.audioOutput = QStringLiteral("null");
    return o;
}

bool near(const QColor &a, const QColor &b, int tolerance = 48) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &c) {
    return c.name();
}

} // namespace

class TestVideoItem : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> m_window;

    VideoItem *addItem(qreal x, qreal y, qreal w, qreal h) {
        auto *item = new VideoItem(m_window->contentItem());
        item->setPosition({x, y});
        item->setSize({w, h});
        return item;
    }

    // Looks at the picture inside `rect` of the window: red above, blue below.
    void expectPicture(const QRect &rect) {
        const QImage shot = m_window->grabWindow();
        QVERIFY(!shot.isNull());
        const qreal dpr = shot.devicePixelRatio();
        const QColor top = shot.pixelColor(
            QPoint(int((rect.center().x()) * dpr), int((rect.top() + rect.height() / 4) * dpr)));
        const QColor bottom = shot.pixelColor(
            QPoint(int(rect.center().x() * dpr), int((rect.top() + rect.height() * 3 / 4) * dpr)));
        QVERIFY2(near(top, kTopColour), qPrintable(QStringLiteral("top of the picture is ") + describe(top)));
        QVERIFY2(near(bottom, kBottomColour),
                 qPrintable(QStringLiteral("bottom of the picture is ") + describe(bottom)));
    }

private Q_SLOTS:
    void initTestCase() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        MediaClips::shared().liveTs();
    }

    void init() {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(640, 360);
        m_window->setColor(Qt::black);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void showsTheStreamsPicture() {
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        Player player(testOptions());
        QVERIFY(player.isValid());
        VideoController controller(&player);
        VideoItem *item = addItem(0, 0, 640, 360);
        item->setController(&controller);

        player.open(server.url(QStringLiteral("/live.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 3, 10000);
        QVERIFY(controller.hasRenderContext());
        QCOMPARE(player.rawProperty(QStringLiteral("current-vo")), QStringLiteral("libmpv"));
        expectPicture(QRect(0, 0, 640, 360));
    }

    void handOverBetweenItemsKeepsOneStream() {
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), Reply::bytes(
                                                     [] {
                                                         QFile f(MediaClips::shared().liveTs());
                                                         f.open(QIODevice::ReadOnly);
                                                         return f.readAll();
                                                     }(),
                                                     "video/mp2t"));
        Player player(testOptions());
        VideoController controller(&player);
        VideoItem *full = addItem(0, 0, 640, 360);
        full->setController(&controller);
        player.open(server.url(QStringLiteral("/live.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(full->framesRendered() >= 2, 30000);

        // The full-screen page goes; the mini player (a small item elsewhere) takes the controller.
        delete full;
        VideoItem *mini = addItem(400, 200, 240, 135);
        mini->setController(&controller);
        QTRY_VERIFY_WITH_TIMEOUT(mini->framesRendered() >= 2, 30000);
        expectPicture(QRect(400, 200, 240, 135));
        QVERIFY(player.playing() || player.completed());
        QCOMPARE(server.requestCount(QStringLiteral("/live.ts")), 1);
        QCOMPARE(server.connectionCount(), 1);
    }

    void coverFillsTheItemByCropping() {
        LoopbackServer server;
        server.route(QStringLiteral("/film.mkv"), serveFile(MediaClips::shared().film(), "video/x-matroska"));
        Player player(testOptions());
        VideoController controller(&player);
        VideoItem *item = addItem(0, 0, 640, 120); // far wider than the 16:9 picture
        item->setController(&controller);
        player.open(server.url(QStringLiteral("/film.mkv")).toString(), {}, {}, StreamOrigin::network, false);
        QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 1, 30000);
        QTest::qWait(200);
        // Fitted: the picture sits in the middle, black on either side.
        QImage shot = m_window->grabWindow();
        QVERIFY(near(shot.pixelColor(10, 30), Qt::black, 8));
        QVERIFY(near(shot.pixelColor(320, 30), kTopColour));

        item->setCover(true);
        QCOMPARE(player.rawProperty(QStringLiteral("panscan")).toDouble(), 1.0);
        QTRY_VERIFY_WITH_TIMEOUT(near(m_window->grabWindow().pixelColor(10, 30), kTopColour), 5000);
        shot = m_window->grabWindow();
        QVERIFY(near(shot.pixelColor(630, 90), kBottomColour));
    }

    void releaseIsSafeInEveryOrder_data() {
        QTest::addColumn<QString>("order");
        QTest::newRow("player, controller, item") << QStringLiteral("pci");
        QTest::newRow("item, controller, player") << QStringLiteral("icp");
        QTest::newRow("controller, item, player") << QStringLiteral("cip");
        QTest::newRow("item, player, controller") << QStringLiteral("ipc");
        QTest::newRow("window first") << QStringLiteral("wpci");
    }
    void releaseIsSafeInEveryOrder() {
        QFETCH(QString, order);
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        auto player = std::make_unique<Player>(testOptions());
        auto controller = std::make_unique<VideoController>(player.get());
        QPointer<VideoItem> item = addItem(0, 0, 320, 180);
        item->setController(controller.get());
        player->open(server.url(QStringLiteral("/live.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 1, 30000);
        // The render state holds the core while a render context exists, so the core can only
        // go once the render context has been freed.
        const std::weak_ptr<detail::MpvCore> core = player->core();

        for (QChar step : order) {
            if (step == u'p')
                player.reset();
            else if (step == u'c')
                controller.reset();
            else if (step == u'i')
                delete item.data();
            else if (step == u'w')
                m_window.reset();
            QTest::qWait(50);
        }
        // The render context went before the core, and both are gone.
        QTRY_VERIFY_WITH_TIMEOUT(core.expired(), 5000);
    }

    // Released while its core still plays, a controller keeps its render context until the core
    // has gone idle (freeing it sooner would end the video on the render thread, holding every
    // frame meanwhile), and frees it all the same when the core does not stop.
    void releaseWaitsForTheCoreToGoIdle() {
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        for (const bool stops : {true, false}) {
            Player player(testOptions());
            VideoController controller(&player);
            VideoItem *item = addItem(0, 0, 320, 180);
            item->setController(&controller);
            player.open(server.url(QStringLiteral("/live.ts")).toString());
            QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 1, 30000);
            const std::weak_ptr<detail::MpvCore> core = player.core();

            controller.release();
            // The window draws on (the item's frames and the freeing job run), the context stays.
            for (int i = 0; i < 2; ++i) {
                QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
                m_window->update();
                QVERIFY(swapped.wait(2000));
            }
            QVERIFY(controller.hasRenderContext());
            if (stops) player.release(); // its stop ends the video: the core goes idle
            QTRY_VERIFY_WITH_TIMEOUT(!controller.hasRenderContext(), 5000);
            if (stops) QTRY_VERIFY_WITH_TIMEOUT(core.expired(), 5000);
            delete item;
        }
    }

    // An item that showed one controller and then another: when the window (and with it the OpenGL
    // context) goes before the second controller's render context was freed, that context is freed
    // first, so its core can end (mpv aborts the process when a core ends before its render
    // context). The application quits like this while a player's release is under way.
    void windowGoesWhileTheSecondControllerHoldsItsContext_data() {
        QTest::addColumn<bool>("released");
        QTest::newRow("released just before") << true;
        QTest::newRow("still held") << false;
    }
    void windowGoesWhileTheSecondControllerHoldsItsContext() {
        QFETCH(bool, released);
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        const QString url = server.url(QStringLiteral("/live.ts")).toString();
        VideoItem *item = addItem(0, 0, 320, 180);
        {
            Player first(testOptions());
            VideoController controller(&first);
            item->setController(&controller);
            first.open(url);
            QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 1, 30000);
            item->setController(nullptr);
        }
        auto player = std::make_unique<Player>(testOptions());
        auto controller = std::make_unique<VideoController>(player.get());
        item->setController(controller.get());
        player->open(url);
        QTRY_VERIFY_WITH_TIMEOUT(controller->hasRenderContext() && item->framesRendered() >= 2, 30000);
        const std::weak_ptr<detail::MpvCore> core = player->core();

        if (released) {
            item->setController(nullptr);
            controller->release();
            player->release();
        }
        m_window.reset(); // no event is handled in between
        QVERIFY(!controller->hasRenderContext());
        controller.reset();
        player.reset();
        QTRY_VERIFY_WITH_TIMEOUT(core.expired(), 5000);
    }

    // A blank controller's items show black, not the player's last picture, until it is lifted.
    void blankShowsBlackInsteadOfThePicture() {
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        Player player(testOptions());
        VideoController controller(&player);
        VideoItem *item = addItem(0, 0, 640, 360);
        item->setController(&controller);
        player.open(server.url(QStringLiteral("/live.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 2, 30000);
        expectPicture(QRect(0, 0, 640, 360));

        player.pause(); // a frozen picture, as a stream that fails leaves it
        QSignalSpy blank(&controller, &VideoController::blankChanged);
        controller.setBlank(true);
        QCOMPARE(blank.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(near(m_window->grabWindow().pixelColor(320, 90), Qt::black, 8), 5000);
        controller.setBlank(false);
        QTRY_VERIFY_WITH_TIMEOUT(near(m_window->grabWindow().pixelColor(320, 90), kTopColour), 5000);
    }

    void releasedPlayerLeavesAnEmptyPicture() {
        LoopbackServer server;
        server.route(QStringLiteral("/live.ts"), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        Player player(testOptions());
        VideoController controller(&player);
        VideoItem *item = addItem(0, 0, 640, 360);
        item->setController(&controller);
        player.open(server.url(QStringLiteral("/live.ts")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(item->framesRendered() >= 1, 30000);
        const std::weak_ptr<detail::MpvCore> core = player.core();

        player.release();
        QVERIFY(controller.isReleased());
        QTRY_VERIFY_WITH_TIMEOUT(!controller.hasRenderContext(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(core.expired(), 5000);
        const QImage shot = m_window->grabWindow();
        QVERIFY(near(shot.pixelColor(shot.width() / 2, shot.height() / 4), Qt::black, 8));
    }

    void declaredToQml() {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kestrovane.Player\nVideoItem { width: 10; height: 10 }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(qobject_cast<VideoItem *>(object.get()));
    }
};

QTEST_MAIN(TestVideoItem)
#include "tst_video_item.moc"
