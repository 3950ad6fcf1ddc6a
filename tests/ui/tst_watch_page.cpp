// The watch page in the real window under a virtual X display with real libmpv: a channel opened
// through routing plays in the page's stage; F hands the same player to the full-screen player
// (no second request to the server), a zap there plays the next channel, and Back brings the page
// back showing that channel and drawing its frames again; a film plays on the page and goes full
// screen through the Full player button and back the same way.
#include "app_window.h"
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "player/video_controller.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "support/factories.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"
#include "util/wait.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;
using namespace kv::test;

class TestWatchPage : public QObject {
    Q_OBJECT

    AppWindow m_win;
    LoopbackServer m_server;

    QQuickWindow *window() const { return m_win.window(); }
    QQuickItem *find(const QString &name) const { return m_win.find(name); }
    AppState &app() const { return m_win.app(); }
    QObject *watchSession() const {
        QQuickItem *page = find(QStringLiteral("watchScreen"));
        return page ? page->property("session").value<QObject *>() : nullptr;
    }
    static int frames(QQuickItem *video) { return video ? video->property("framesRendered").toInt() : -1; }
    static QObject *controllerOf(QQuickItem *video) {
        return video ? video->property("controller").value<QObject *>() : nullptr;
    }
    QString focused() const {
        QQuickItem *item = window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // Waits for the watch page to draw its stage's frames; gives the stage's video item.
    QQuickItem *waitForStageFrames() {
        QQuickItem *video = nullptr;
        if (!QTest::qWaitFor([&] { return (video = find(QStringLiteral("watchVideo"))) && video->isVisible(); }, 10000))
            return nullptr;
        const int before = frames(video);
        if (!QTest::qWaitFor([&] { return frames(video) >= before + 3; }, 15000)) return nullptr;
        return video;
    }
    // Leaves the full-screen player with Back (a Back while its controls show hides them first).
    void backFromFullScreen() {
        for (int presses = 0; presses < 3 && Pages::instance().depth() > 1; ++presses) {
            QTest::keyClick(window(), Qt::Key_Escape);
            QTest::qWaitFor([] { return Pages::instance().depth() == 1; }, 3000);
        }
    }

private Q_SLOTS:
    void initTestCase() {
        for (const char *p : {"/a.ts", "/b.ts", "/c.ts"})
            m_server.route(QString::fromLatin1(p), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        m_server.route(QStringLiteral("/movie/f1.mkv"),
                       serveFile(MediaClips::shared().longEpisode(), "video/x-matroska"));
        QByteArray playlist = "#EXTM3U\n";
        for (const char *n : {"a", "b", "c"})
            playlist += "#EXTINF:-1 group-title=\"News\",News " + QByteArray(n).toUpper() + "\n" +
                        m_server.url(QStringLiteral("/%1.ts").arg(QLatin1String(n))).toString().toUtf8() + "\n";
        playlist += "#EXTINF:-1 group-title=\"Films\",A film\n" +
                    m_server.url(QStringLiteral("/movie/f1.mkv")).toString().toUtf8() + "\n";
        m_server.route(QStringLiteral("/list.m3u"), Reply::text(playlist, "audio/x-mpegurl"));

        QVERIFY(m_win.start({.crashJournal = true, .watchPage = true}));
        waitTask(app().addSource(m3uSource(QStringLiteral("News"), m_server.url(QStringLiteral("/list.m3u")))));
        QTRY_COMPARE(app().shown()->live.size(), 3);
        QTRY_COMPARE(app().shown()->movies.size(), 1);
    }

    void cleanupTestCase() {
        Pages::instance().closeAll();
        m_win.stop();
    }

    void cleanup() {
        Pages::instance().closeAll();
        QTRY_COMPARE(Pages::instance().depth(), 0);
    }

    void channelGoesFullScreenOnTheSamePlayerAndComesBack() {
        const ItemList live = app().shown()->live;
        NavGuard::reset();
        ItemRouter::instance().openItem(*live[0], live);
        QTRY_VERIFY(find(QStringLiteral("watchScreen")));
        QCOMPARE(Pages::instance().depth(), 1);
        QQuickItem *video = waitForStageFrames();
        QVERIFY2(video, "the stage drew no frames");
        QObject *session = watchSession();
        QVERIFY(session);
        QCOMPARE(session->property("itemKey").toString(), live[0]->key());
        QTRY_COMPARE(focused(), QStringLiteral("watchPlay"));
        QObject *controller = controllerOf(video);
        QVERIFY(controller);
        const int requests = m_server.requestCount(QStringLiteral("/a.ts"));
        QVERIFY(requests >= 1);

        // F: the full-screen player shows the same player's picture; nothing is asked again.
        NavGuard::reset();
        QTest::keyClick(window(), Qt::Key_F);
        QTRY_COMPARE(Pages::instance().depth(), 2);
        QTRY_VERIFY(find(QStringLiteral("playerScreen")));
        QQuickItem *full = find(QStringLiteral("playerVideo"));
        QVERIFY(full);
        QCOMPARE(controllerOf(full), controller);
        QVERIFY(session->property("lent").toBool());
        QCOMPARE(controllerOf(video), nullptr); // the stage let go of the picture
        const int fullFrames = frames(full);
        QTRY_VERIFY_WITH_TIMEOUT(frames(full) >= fullFrames + 3, 15000);
        QCOMPARE(m_server.requestCount(QStringLiteral("/a.ts")), requests);

        // A zap there plays the next channel of the list.
        QTest::keyClick(window(), Qt::Key_Escape); // the controls hide first
        QTRY_COMPARE(Pages::instance().depth(), 2);
        QTest::qWait(200);
        if (find(QStringLiteral("playerControls"))->isVisible()) QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(QStringLiteral("playerControls"))->isVisible());
        QTest::keyClick(window(), Qt::Key_Up);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/b.ts")) >= 1, 5000);

        // Back: the watch page again, showing that channel, its stage drawing the same player.
        backFromFullScreen();
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(!session->property("lent").toBool());
        QTRY_COMPARE(session->property("itemKey").toString(), live[1]->key());
        QCOMPARE(controllerOf(video), controller);
        QVERIFY2(waitForStageFrames(), "the stage drew no frames after full screen");
        QTRY_VERIFY(focused().startsWith(QLatin1String("watch")));
    }

    void filmGoesFullScreenByTheButtonAndComesBack() {
        const MediaItemPtr film = app().shown()->movies[0];
        NavGuard::reset();
        ItemRouter::instance().play(*film, std::nullopt, false);
        QTRY_VERIFY(find(QStringLiteral("watchScreen")));
        QQuickItem *video = waitForStageFrames();
        QVERIFY2(video, "the stage drew no frames");
        QObject *session = watchSession();
        QVERIFY(session);
        QVERIFY(!session->property("live").toBool());
        QObject *controller = controllerOf(video);
        QVERIFY(controller);

        // The Full player button (the bar shows, so it takes the pointer).
        QMetaObject::invokeMethod(session, "showControls");
        QQuickItem *button = find(QStringLiteral("watchFullPlayer"));
        QVERIFY(button && button->isVisible());
        NavGuard::reset();
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(Pages::instance().depth(), 2);
        QTRY_VERIFY(find(QStringLiteral("playerScreen")));
        QQuickItem *full = find(QStringLiteral("playerVideo"));
        QCOMPARE(controllerOf(full), controller);
        const int fullFrames = frames(full);
        QTRY_VERIFY_WITH_TIMEOUT(frames(full) >= fullFrames + 3, 15000);

        backFromFullScreen();
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(!session->property("lent").toBool());
        QCOMPARE(session->property("itemKey").toString(), film->key());
        QCOMPARE(controllerOf(video), controller);
        QVERIFY2(waitForStageFrames(), "the stage drew no frames after full screen");
    }
};

QTEST_MAIN(TestWatchPage)
#include "tst_watch_page.moc"
