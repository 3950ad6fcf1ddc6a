// The full-screen player in the real window under a virtual X display: a channel picked through
// routing opens the player page over the shell, a real stream from the loopback server renders,
// the overlay shows and hides, Up zaps to the next channel of the list, and Back closes the page;
// the channel list takes typed text; a channel that fails shows a sentence for the viewer on a
// black page; the subtitle settings reach the playing engine.
#include "app_state_adapter.h"
#include "desktop_startup.h"
#include "error_hooks.h"
#include "film_page_model.h"
#include "item_router.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "playback/crash_journal.h"
#include "player/video_controller.h"
#include "state/settings_state.h"
#include "startup.h"
#include "state/app_state.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "app_window.h"
#include "support/factories.h"
#include "support/loopback_server.h"
#include "support/media_fixtures.h"
#include "util/unhandled.h"
#include "util/wait.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

class TestVideoPlayerScreen : public QObject {
    Q_OBJECT

    AppWindow m_win;
    LoopbackServer m_server;

    QQuickWindow *window() const { return m_win.window(); }
    static QQuickItem *findIn(QQuickItem *item, const QString &name) { return AppWindow::findIn(item, name); }
    QQuickItem *find(const QString &name) const { return m_win.find(name); }
    AppState &app() const { return m_win.app(); }
    SettingsState &settings() const { return m_win.settings(); }
    QObject *session() const {
        QQuickItem *screen = find(QStringLiteral("playerScreen"));
        return screen ? screen->property("session").value<QObject *>() : nullptr;
    }
    // Opens the first channel of the library with the whole list as its queue, and waits for its
    // picture.
    void openFirstChannel() {
        const ItemList live = app().shown()->live;
        NavGuard::reset();
        ItemRouter::instance().openItem(*live[0], live);
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(find(QStringLiteral("playerScreen")));
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("playerVideo"))->property("framesRendered").toInt() >= 3,
                                 15000);
    }
    void closePlayer() {
        if (Pages::instance().depth() == 0) return;
        QMetaObject::invokeMethod(session(), "closePage");
        QTRY_COMPARE(Pages::instance().depth(), 0);
    }
    static bool near(const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 48 && std::abs(a.green() - b.green()) <= 48 &&
               std::abs(a.blue() - b.blue()) <= 48;
    }

private Q_SLOTS:
    void initTestCase() {
        for (const char *p : {"/a.ts", "/b.ts", "/c.ts"})
            m_server.route(QString::fromLatin1(p), serveFile(MediaClips::shared().liveTs(), "video/mp2t"));
        m_server.route(QStringLiteral("/d.ts"), Reply::status(404, "File not found"));
        for (const char *p : {"/ep1.mkv", "/ep2.mkv"})
            m_server.route(QString::fromLatin1(p), serveFile(MediaClips::shared().episode(), "video/x-matroska"));
        QByteArray playlist = "#EXTM3U\n";
        for (const char *n : {"a", "b", "c", "d"})
            playlist += "#EXTINF:-1 group-title=\"News\",News " + QByteArray(n).toUpper() + "\n" +
                        m_server.url(QStringLiteral("/%1.ts").arg(QLatin1String(n))).toString().toUtf8() +
                        "\n";
        playlist += "#EXTINF:-1 group-title=\"Films\",A film\n" +
                    m_server.url(QStringLiteral("/movie/f1.mkv")).toString().toUtf8() + "\n";
        m_server.route(QStringLiteral("/list.m3u"), Reply::text(playlist, "audio/x-mpegurl"));

        QVERIFY(m_win.start({.crashJournal = true}));
        waitTask(
            app().addSource(m3uSource(QStringLiteral("News"), m_server.url(QStringLiteral("/list.m3u")))));
        QTRY_COMPARE(app().shown()->live.size(), 4);
    }

    void cleanupTestCase() {
        m_win.stop();
    }

    void playsZapsAndShowsTheOverlay() {
        const ItemList live = app().shown()->live;
        NavGuard::reset();
        ItemRouter::instance().openItem(*live[0], live);
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(find(QStringLiteral("playerScreen")));
        QQuickItem *video = find(QStringLiteral("playerVideo"));
        QVERIFY(video);
        QTRY_VERIFY_WITH_TIMEOUT(video->property("framesRendered").toInt() >= 3, 15000);
        QVERIFY(CrashGuard::sessionOpen());

        // The overlay is up at first, with the title and the channel buttons.
        QQuickItem *controls = find(QStringLiteral("playerControls"));
        QVERIFY(controls && controls->isVisible());
        QCOMPARE(find(QStringLiteral("playerTitle"))->property("text").toString(), QStringLiteral("News A"));
        QVERIFY(find(QStringLiteral("playerChannels"))->isVisible());
        QVERIFY(!find(QStringLiteral("playerSeek"))->isVisible()); // no seek bar on live channels
        // The seek buttons are there on a live channel too (they move within the live stream).
        QVERIFY(find(QStringLiteral("playerSeekBack"))->isVisible());
        QVERIFY(find(QStringLiteral("playerSeekForward"))->isVisible());
        QCOMPARE(find(QStringLiteral("playerSeekBack"))->property("label").toString(), QStringLiteral("Back 10s"));
        QCOMPARE(find(QStringLiteral("playerSeekForward"))->property("label").toString(),
                 QStringLiteral("Forward 10s"));
        const QImage shot = window()->grabWindow();
        const QColor middle = shot.pixelColor(shot.width() / 2, int(shot.height() * 0.4));
        QVERIFY2(near(middle, kTopColour), qPrintable(middle.name()));

        // Back hides the controls; Up then zaps to the next channel of the list.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!controls->isVisible());
        QCOMPARE(Pages::instance().depth(), 1);
        QTest::keyClick(window(), Qt::Key_Up);
        QQuickItem *toast = find(QStringLiteral("playerToast"));
        QTRY_VERIFY(toast->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/b.ts")) >= 1, 5000);
        QTRY_COMPARE(find(QStringLiteral("playerTitle"))->property("text").toString(),
                     QStringLiteral("News B"));
        const int frames = video->property("framesRendered").toInt();
        QTRY_VERIFY_WITH_TIMEOUT(video->property("framesRendered").toInt() >= frames + 3, 15000);

        // A typed number shows its box and the channel it names.
        QTest::keyClick(window(), Qt::Key_3);
        QQuickItem *typed = find(QStringLiteral("playerTyped"));
        QTRY_VERIFY(typed->isVisible());
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!typed->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/c.ts")) >= 1, 5000);

        // With the controls hidden, Back leaves the player; the journal session ends.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QVERIFY(!CrashGuard::sessionOpen());
    }

    // Typing in the channel list goes to its search field: digits and blanks are text there, never
    // a channel number nor a press of a row, and nothing tunes.
    void channelListTakesTypedText() {
        openFirstChannel();
        QObject *s = session();
        QVERIFY(s);
        const int cBefore = m_server.requestCount(QStringLiteral("/c.ts"));
        QTest::keyClick(window(), Qt::Key_C);
        QTRY_VERIFY(find(QStringLiteral("playerChannelList")));
        QQuickItem *search = find(QStringLiteral("playerChannelSearch"));
        QVERIFY(search);
        auto *input = search->property("input").value<QQuickItem *>();
        QVERIFY(input);
        QTRY_VERIFY(input->hasActiveFocus());

        QTest::keyClick(window(), '2');
        QCOMPARE(search->property("text").toString(), QStringLiteral("2"));
        QQuickItem *sheet = find(QStringLiteral("playerChannelList"));
        QTRY_COMPARE(sheet->property("rowCount").toInt(), 1); // "2" is the second channel's number

        // From a row, a blank and more digits still go to the field; the list stays open.
        QTest::keyClick(window(), Qt::Key_Backspace);
        QTRY_COMPARE(sheet->property("rowCount").toInt(), 4);
        QTest::keyClick(window(), Qt::Key_Down);
        QTRY_VERIFY(!input->hasActiveFocus());
        QTest::keyClick(window(), ' ');
        QTest::keyClick(window(), '3');
        QTRY_VERIFY(input->hasActiveFocus());
        QCOMPARE(search->property("text").toString(), QStringLiteral(" 3"));
        QVERIFY(find(QStringLiteral("playerChannelList")));
        QCOMPARE(s->property("typed").toString(), QString());
        QVERIFY(!find(QStringLiteral("playerTyped"))->isVisible());

        // Long after a typed number would have tuned: still the first channel, no other stream.
        QTest::qWait(2300);
        QCOMPARE(s->property("index").toInt(), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/c.ts")), cBefore);

        // OK on a row of the filtered list picks it.
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!find(QStringLiteral("playerChannelList")));
        QTRY_COMPARE_WITH_TIMEOUT(s->property("index").toInt(), 2, 3000);
        closePlayer();
    }

    // The option sheets by keys and by mouse: the checked entry has the focus on arrival, Down
    // moves, OK chooses and closes, Back closes without a choice, a click chooses; the sleep
    // countdown shows in the top bar; a sleep timer that ends closes the page even with a sheet
    // open over it, and the sheet goes with the page.
    void optionSheetsByKeysAndMouse() {
        openFirstChannel();
        QObject *s = session();
        QVERIFY(s);
        QVERIFY(find(QStringLiteral("playerSleep"))->isVisible());
        QVERIFY(!find(QStringLiteral("playerSpeed"))->isVisible()); // live
        QVERIFY(!find(QStringLiteral("playerChapters"))->isVisible());
        QVERIFY(!find(QStringLiteral("playerCatchUp"))->isVisible()); // a playlist channel keeps no archive
        QVERIFY(!find(QStringLiteral("playerGoLive"))->isVisible());  // at the live edge
        // The Sleep timer button, pressed by OK.
        find(QStringLiteral("playerSleep"))->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(find(QStringLiteral("playerOptionSheet")));
        QCOMPARE(find(QStringLiteral("playerOptionSheetTitle"))->property("text").toString(), QStringLiteral("Sleep timer"));
        QTRY_VERIFY(find(QStringLiteral("playerOptionRow_0"))->hasActiveFocus()); // "Off", checked
        QTest::keyClick(window(), Qt::Key_Down);
        QTRY_VERIFY(find(QStringLiteral("playerOptionRow_1"))->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Down);
        QTest::keyClick(window(), Qt::Key_Return); // 30 minutes
        QTRY_VERIFY(!find(QStringLiteral("playerOptionSheet")));
        QVERIFY(!s->property("sheetOpen").toBool());
        QVERIFY(s->property("sleepOn").toBool());
        QQuickItem *left = find(QStringLiteral("playerSleepLeft"));
        QVERIFY(left && left->isVisible());
        QVERIFY(left->property("text").toString().startsWith(QStringLiteral("Sleep 29:5")) ||
                left->property("text").toString() == QStringLiteral("Sleep 30:00"));

        // Back closes without a choice; the timer stays.
        QMetaObject::invokeMethod(s, "pickSleep");
        QTRY_VERIFY(find(QStringLiteral("playerOptionRow_0")) && find(QStringLiteral("playerOptionRow_0"))->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(QStringLiteral("playerOptionSheet")));
        QVERIFY(s->property("sleepOn").toBool());
        QVERIFY(find(QStringLiteral("playerControls"))->isVisible()); // Back went to the sheet only

        // A click on "Off" chooses it.
        QMetaObject::invokeMethod(s, "pickSleep");
        QTRY_VERIFY(find(QStringLiteral("playerOptionRow_0")));
        QQuickItem *off = find(QStringLiteral("playerOptionRow_0"));
        QTRY_VERIFY(off->hasActiveFocus()); // arrived, laid out
        QTest::qWait(100);
        const QPointF centre = off->mapToScene(QPointF(off->width() / 2, off->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(!find(QStringLiteral("playerOptionSheet")));
        QVERIFY(!s->property("sleepOn").toBool());
        QVERIFY(!find(QStringLiteral("playerSleepLeft"))->isVisible());

        // A page that closes by itself (as when the sleep timer ends) takes its open sheet along.
        QMetaObject::invokeMethod(s, "pickAudio");
        QTRY_VERIFY(find(QStringLiteral("playerOptionSheet")));
        QMetaObject::invokeMethod(s, "closePage");
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QTRY_VERIFY(!find(QStringLiteral("playerOptionSheet")));
    }

    // A channel whose stream fails: the banner says what went wrong in words for the viewer, with
    // the channel's number and name (not the engine's text nor the address), on black instead of
    // the last picture of the channel before.
    void failedChannelShowsItsErrorOnBlack() {
        openFirstChannel();
        QObject *s = session();
        // Beside the banner, in the picture's upper colour.
        const QPoint probe(int(window()->width() * 0.22), int(window()->height() * 0.3));
        QTest::keyClick(window(), Qt::Key_Escape); // controls away
        QTRY_VERIFY(!find(QStringLiteral("playerControls"))->isVisible());
        QImage shot = window()->grabWindow();
        QVERIFY2(near(shot.pixelColor(probe), kTopColour), qPrintable(shot.pixelColor(probe).name()));

        QTest::keyClick(window(), Qt::Key_4);
        QTest::keyClick(window(), Qt::Key_Return);
        QQuickItem *banner = find(QStringLiteral("playerError"));
        QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), 30000);
        QCOMPARE(s->property("index").toInt(), 3);
        const QString message = find(QStringLiteral("playerErrorMessage"))->property("text").toString();
        QVERIFY2(message.contains(QStringLiteral("4 · News D")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("404")), qPrintable(message));
        for (const char *raw : {"HTTP error", "File not found", "Failed to open", "http:", "127.0.0.1", "/d.ts"})
            QVERIFY2(!message.contains(QLatin1String(raw), Qt::CaseInsensitive), qPrintable(message));

        QTRY_VERIFY(qvariant_cast<VideoController *>(s->property("controller"))->blank());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                shot = window()->grabWindow();
                return near(shot.pixelColor(probe), Qt::black);
            }(),
            5000);

        // The next channel that plays brings the picture back.
        QTest::keyClick(window(), Qt::Key_1);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!banner->isVisible(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                shot = window()->grabWindow();
                return near(shot.pixelColor(probe), kTopColour);
            }(),
            10000);
        closePlayer();
    }

    // The subtitle settings reach mpv when the player starts and at once when they change.
    void subtitleSettingsReachThePlayer() {
        settings().set(QStringLiteral("subSize"), Json(44.0));
        settings().set(QStringLiteral("subBold"), Json(true));
        openFirstChannel();
        auto *controller = qvariant_cast<VideoController *>(session()->property("controller"));
        QVERIFY(controller);
        Player *player = controller->player();
        QCOMPARE(player->propertyValue(QStringLiteral("sub-font-size")).toDouble(), 44.0);
        QCOMPARE(player->rawProperty(QStringLiteral("sub-bold")), QStringLiteral("yes"));

        settings().set(QStringLiteral("subColor"), Json(0xFF76FF03LL));
        settings().set(QStringLiteral("subBg"), Json(false));
        settings().set(QStringLiteral("subBottom"), Json(100.0));
        QCOMPARE(player->rawProperty(QStringLiteral("sub-color")).toUpper(), QStringLiteral("#FF76FF03"));
        QCOMPARE(player->rawProperty(QStringLiteral("sub-back-color")).toUpper(), QStringLiteral("#00000000"));
        QCOMPARE(player->propertyValue(QStringLiteral("sub-margin-y")).toInt(), 100);
        closePlayer();
    }

    // An episode with chapters in the real window: the skip chip shows in the intro while the
    // controls are hidden and OK skips it; at the credits the up-next card takes the focus, Right
    // moves to Cancel, Back cancels the offer (the page stays) and the chip then reads "Next
    // episode"; a click on it plays the next episode.
    void skipChipAndUpNextCardByKeys() {
        ItemList::Vector list;
        for (int n : {1, 2}) {
            MediaItem e;
            e.kind = MediaKind::movie;
            e.id = QStringLiteral("ep%1").arg(n);
            e.name = QStringLiteral("Episode %1").arg(n);
            e.url = m_server.url(QStringLiteral("/ep%1.mkv").arg(n)).toString();
            list.push_back(makeItem(std::move(e)));
        }
        const ItemList eps(std::move(list));
        NavGuard::reset();
        ItemRouter::instance().play(*eps[0], std::nullopt, true, eps);
        QTRY_VERIFY(find(QStringLiteral("playerScreen")));
        QObject *s = session();
        QVERIFY(s);
        QMetaObject::invokeMethod(s, "hideControls");
        QQuickItem *chip = find(QStringLiteral("playerSkipChip"));
        QVERIFY(chip);
        QTRY_VERIFY_WITH_TIMEOUT(chip->isVisible(), 10000);
        QQuickItem *label = find(QStringLiteral("playerSkipLabel"));
        QCOMPARE(label->property("text").toString(), QStringLiteral("Skip intro"));
        // 24 from the right edge, 56 from the bottom.
        const QRectF box = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
        QCOMPARE(qRound(window()->width() - box.right()), 24);
        QCOMPARE(qRound(window()->height() - box.bottom()), 56);

        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!chip->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(s->property("position").toDouble() >= 6000, 5000);
        QVERIFY(!find(QStringLiteral("playerControls"))->isVisible()); // OK skipped, nothing else
        QVERIFY(s->property("playing").toBool());

        // The credits: the card, "Play now" focused, no chip under it.
        QMetaObject::invokeMethod(s, "seekTo", Q_ARG(double, 8500.0));
        QQuickItem *card = find(QStringLiteral("playerUpNext"));
        QVERIFY(card);
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), 5000);
        QVERIFY(find(QStringLiteral("playerUpNextCount"))->property("text").toString().startsWith(
            QStringLiteral("UP NEXT  ·  ")));
        QCOMPARE(find(QStringLiteral("playerUpNextName"))->property("text").toString(), QStringLiteral("Episode 2"));
        QTRY_VERIFY(find(QStringLiteral("playerPlayNow"))->hasActiveFocus());
        QVERIFY(!chip->isVisible());
        QTest::keyClick(window(), Qt::Key_Right);
        QTRY_VERIFY(find(QStringLiteral("playerCancelNext"))->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Escape); // Back cancels the offer, the page stays
        QTRY_VERIFY(!card->isVisible());
        QCOMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(chip->isVisible());
        QCOMPARE(label->property("text").toString(), QStringLiteral("Next episode"));
        // The page has the keys again: Up shows the controls (no queue), Back hides them.
        QTest::keyClick(window(), Qt::Key_Up);
        QTRY_VERIFY(find(QStringLiteral("playerControls"))->isVisible());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!find(QStringLiteral("playerControls"))->isVisible());
        QCOMPARE(Pages::instance().depth(), 1);

        // A dialog over the page when the episode ends keeps its focus; the card takes it when the
        // dialog goes, and a click on "Play now" plays the next episode.
        QQuickItem *sheets = find(QStringLiteral("sheetHost"));
        QVERIFY(sheets);
        QVariant pending;
        QMetaObject::invokeMethod(sheets, "confirm", Q_RETURN_ARG(QVariant, pending), Q_ARG(QString, u"Sure?"_qs),
                                  Q_ARG(QString, u"Yes"_qs), Q_ARG(QString, u"A question"_qs));
        QTRY_COMPARE(sheets->property("count").toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(card->isVisible(), 10000); // the end of the episode offers it again
        QQuickItem *playNow = find(QStringLiteral("playerPlayNow"));
        QVERIFY(!playNow->hasActiveFocus());
        QVERIFY(sheets->isAncestorOf(window()->activeFocusItem()));
        QMetaObject::invokeMethod(sheets, "closeTop");
        QTRY_COMPARE(sheets->property("count").toInt(), 0);
        QTRY_VERIFY(playNow->hasActiveFocus());
        const QPointF playAt = playNow->mapToScene(QPointF(playNow->width() / 2, playNow->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, playAt.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/ep2.mkv")) >= 1, 5000);
        QCOMPARE(s->property("title").toString(), QStringLiteral("Episode 2"));
        QTRY_VERIFY(!card->isVisible());

        // Its intro: a click on the chip skips it.
        QTRY_VERIFY_WITH_TIMEOUT(chip->isVisible(), 10000);
        QCOMPARE(label->property("text").toString(), QStringLiteral("Skip intro"));
        const QPointF middle = chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, middle.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(s->property("position").toDouble() >= 6000, 5000);

        // Back in the intro with the controls shown: the overlay's skip button, pressed by keys,
        // skips it and leaves the focus on Play / pause.
        QMetaObject::invokeMethod(s, "seekTo", Q_ARG(double, 1000.0));
        QMetaObject::invokeMethod(s, "showControls");
        QQuickItem *skip = find(QStringLiteral("playerSkip"));
        QVERIFY(skip);
        QTRY_VERIFY_WITH_TIMEOUT(skip->isVisible(), 5000);
        QCOMPARE(skip->property("label").toString(), QStringLiteral("Skip intro"));
        skip->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY(!skip->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(s->property("position").toDouble() >= 6000, 5000);
        QVERIFY(find(QStringLiteral("playerPlay"))->hasActiveFocus());
        closePlayer();
    }

    // A film of the library opens its own page, over the player's routes.
    void filmsOpenTheirPage() {
        const ItemList films = app().shown()->movies;
        QCOMPARE(films.size(), 1);
        NavGuard::reset();
        ItemRouter::instance().openItem(*films[0]);
        QTRY_COMPARE(Pages::instance().depth(), 1);
        auto *page = qobject_cast<FilmPageModel *>(Pages::instance().top());
        QVERIFY(page);
        QCOMPARE(page->itemKey(), films[0]->key());
        QTRY_VERIFY(find(QStringLiteral("filmScreen")));
        QTRY_VERIFY(find(QStringLiteral("playButton")) && find(QStringLiteral("playButton"))->hasActiveFocus());
        Pages::instance().closeAll();
        QTRY_COMPARE(Pages::instance().depth(), 0);
    }
};

QTEST_MAIN(TestVideoPlayerScreen)
#include "tst_video_player_screen.moc"
