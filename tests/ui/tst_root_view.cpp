// The root view, offscreen, below state objects made by the real start-up: the first screen
// follows the state through notifications alone, and every route sits inside its wrappers.
#include "app_state_adapter.h"
#include "desktop_startup.h"
#include "error_hooks.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "page_stack.h"
#include "root_view.h"
#include "series_page_model.h"
#include "sheet_models.h"
#include "startup.h"
#include "state/app_state.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "state/sync_state.h"
#include "store/catalog_cache.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "app_window.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"
#include "system/perf_log.h"
#include "util/unhandled.h"
#include "util/wait.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using kv::test::AppWindow;
using kv::test::LoopbackServer;
using kv::test::Reply;

namespace {
const QByteArray kPlaylist = "#EXTM3U\n#EXTINF:-1 group-title=\"News\",News One\nhttp://127.0.0.1:1/one.ts\n"
                             "#EXTINF:-1 group-title=\"News\",News Two\nhttp://127.0.0.1:1/two.ts\n";

} // namespace

// The test functions run in declaration order against one window and one application, so each one
// starts from the screen and settings the earlier ones left. For example,
// quietRefreshShowsTheProgressLine expects the shell that loadingAndFailureShowTheSetupScreen
// reached.
class TestRootView : public QObject {
    Q_OBJECT

    AppWindow m_win;
    // Serves the playlist requests; each test sets the paths it needs, and those routes stay in
    // place for the tests after it.
    LoopbackServer m_server;
    // Collects every QML warning the engine reports; cleanup fails the current test once any have
    // arrived.
    QList<QQmlError> m_warnings;

    QQuickWindow *window() const { return m_win.window(); }
    // Searches the visual tree, where the wrappers nest.
    static QQuickItem *findIn(QQuickItem *item, const QString &name) { return AppWindow::findIn(item, name); }
    QQuickItem *find(const QString &name) const { return m_win.find(name); }
    // The name of the item that holds the focus, for failure messages.
    QByteArray focusedName() const {
        // No item may hold the focus, in which case activeFocusItem returns null.
        const QQuickItem *now = window()->activeFocusItem();
        return now ? now->objectName().toUtf8() : QByteArrayLiteral("none");
    }
    bool focusWithin(const QString &name) const {
        const QQuickItem *area = find(name);
        const QQuickItem *now = window()->activeFocusItem();
        // isAncestorOf holds only for strict descendants, so if the named area itself holds the
        // focus, the result is false.
        return area && now && area->isAncestorOf(now);
    }
    QString screenName() const {
        // The route's item property holds the current screen; the name is empty while there is no
        // route or no item.
        auto *route = find(QStringLiteral("route"));
        auto *item = route ? route->property("item").value<QQuickItem *>() : nullptr;
        return item ? item->objectName() : QString();
    }
    static QStringList texts(QQuickItem *item) {
        QStringList out;
        // Only QQuickText items are collected, depth first through every child, with no visibility
        // check, so hidden texts count too.
        if (item->inherits("QQuickText")) out << item->property("text").toString();
        for (QQuickItem *child : item->childItems())
            out += texts(child);
        return out;
    }
    // Switches the shell to its Live tab and gives the texts it shows once its tiles are there.
    QStringList showLiveTab() {
        QQuickItem *shell = find(QStringLiteral("shellScreen"));
        // Without the shell or its shellState the result is an empty list, which makes the
        // callers' contains checks fail.
        QObject *state = shell ? shell->property("shellState").value<QObject *>() : nullptr;
        if (!state) return {};
        // Index 1 selects the Live tab, whose page is named tabPage1.
        QMetaObject::invokeMethod(state, "select", Q_ARG(int, 1));
        QQuickItem *tab = find(QStringLiteral("tabPage1"));
        // qWaitFor gives up after its default of five seconds; the tab page must have its item and
        // the first tile, tile0, must be found.
        if (!QTest::qWaitFor([&] {
                return tab && tab->property("item").value<QQuickItem *>() && find(QStringLiteral("tile0"));
            }))
            return {};
        // A short pause lets the other tiles finish before their texts are read.
        QTest::qWait(50);
        return texts(tab);
    }
    void click(const QString &name) {
        QQuickItem *button = find(name);
        // A failing QVERIFY2 returns only from click; the calling test goes on to its next step.
        QVERIFY2(button, qPrintable(name));
        QVERIFY(button->isVisible());
        // A button below the fold of a scrolling screen is scrolled into view first, as a user would.
        for (QQuickItem *p = button->parentItem(); p; p = p->parentItem()) {
            // The nearest ancestor with a reveal(QQuickItem*) method does the scrolling; the
            // search stops at the first one found.
            if (p->metaObject()->indexOfMethod("reveal(QQuickItem*)") >= 0) {
                QMetaObject::invokeMethod(p, "reveal", Q_ARG(QQuickItem *, button));
                // Processing events once lets the scroll settle before the button's position is
                // mapped.
                QTest::qWait(0);
                break;
            }
        }
        // The centre is mapped to scene coordinates, which are window coordinates, so any item
        // lying over that point gets the click instead.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    SettingsState &settings() const { return m_win.settings(); }
    // The profiles come from the start-up's states, while settings and app are reached through the
    // window itself.
    ProfilesState &profiles() const { return *m_win.startup().states().profiles; }
    AppState &app() const { return m_win.app(); }

private Q_SLOTS:
    void initTestCase() {
        // Starts the whole application once for every test; .playerEngine = false leaves the
        // player engine out.
        QVERIFY(m_win.start({.playerEngine = false}));
        QVERIFY(m_win.startup().finished());
        QVERIFY(m_win.platform().engine());
        // Connected only after start-up, so warnings raised during start are not collected.
        connect(m_win.platform().engine(), &QQmlEngine::warnings, this,
                [this](const QList<QQmlError> &w) { m_warnings += w; });
        QCOMPARE(window()->objectName(), QStringLiteral("mainWindow"));
        QCOMPARE(window()->title(), QStringLiteral("Kestrovane"));
    }

    void cleanup() {
        // Only the first warning goes into the failure message.
        QVERIFY2(m_warnings.isEmpty(),
                 qPrintable(m_warnings.isEmpty() ? QString() : m_warnings.first().toString()));
    }

    void cleanupTestCase() {
        m_win.stop();
    }

    void firstFrameIsMarked() {
        // QTRY waits for the first-frame mark, which needs the window to render; the other two
        // marks are expected to be present by then and are checked without waiting.
        QTRY_VERIFY(PerfLog::report().join(u'\n').contains(QStringLiteral("first frame: ")));
        const QString report = PerfLog::report().join(u'\n');
        QVERIFY(report.contains(QStringLiteral("settings ready: ")));
        QVERIFY(report.contains(QStringLiteral("state ready: ")));
    }

    void emptyStoreStartsWithOnboardingThenTheDemo() {
        // This test relies on running first, while the store is still empty, so the first screen
        // is onboarding.
        QCOMPARE(screenName(), QStringLiteral("onboardingScreen"));
        click(QStringLiteral("skipButton"));
        QTRY_COMPARE(screenName(), QStringLiteral("setupScreen"));
        // Skipping onboarding already records it as done.
        QVERIFY(settings().onboarded());
        click(QStringLiteral("demoModeButton"));
        QTRY_COMPARE(screenName(), QStringLiteral("shellScreen"));
        QVERIFY(settings().onboarded());
        const QStringList shown = showLiveTab();
        QVERIFY2(shown.contains(QStringLiteral("Demo Channel 1")) &&
                     shown.contains(QStringLiteral("Demo Channel 3")),
                 qPrintable(shown.join(u'|')));
    }

    void loadingAndFailureShowTheSetupScreen() {
        // The 404 is delayed by 300 ms so that the loading state can be seen before the failure
        // arrives.
        m_server.route(QStringLiteral("/missing.m3u"),
                       Reply::status(404).delayHead(std::chrono::milliseconds(300)));
        // Not awaited, so the test can watch the loading state while the request is still running.
        startDetached(app().addSource(
            test::m3uSource(QStringLiteral("Gone"), m_server.url(QStringLiteral("/missing.m3u")))));
        QTRY_VERIFY(app().loading());
        // The screen stays on setup both while loading and after the error; it never passes
        // through the shell.
        QCOMPARE(screenName(), QStringLiteral("setupScreen"));
        QTRY_VERIFY(app().hasError());
        QCOMPARE(screenName(), QStringLiteral("setupScreen"));
        const QStringList shown = texts(find(QStringLiteral("setupScreen")));
        QVERIFY2(shown.contains(QStringLiteral("Playlist returned 404")), qPrintable(shown.join(u'|')));
        // The button may sit below the fold of the scrolled form: by the keys.
        find(QStringLiteral("demoModeButton"))->forceActiveFocus();
        // Return activates the focused button.
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE(screenName(), QStringLiteral("shellScreen"));
        QCOMPARE(app().currentName(), QStringLiteral("Demo"));
    }

    void quietRefreshShowsTheProgressLine() {
        QQuickItem *line = find(QStringLiteral("refreshLine"));
        QVERIFY(line);
        // At rest the line is hidden, 2 px high at the top, and accepts no mouse buttons, so it
        // never takes clicks meant for the items beneath.
        QVERIFY(!line->isVisible());
        QCOMPARE(line->height(), 2.0);
        QCOMPARE(line->y(), 0.0);
        QVERIFY(!line->acceptedMouseButtons());

        // A playlist loaded once leaves a saved copy; showing it again refreshes it quietly.
        m_server.route(QStringLiteral("/list.m3u"), Reply::text(kPlaylist, "audio/x-mpegurl"));
        const Source news =
            test::m3uSource(QStringLiteral("News"), m_server.url(QStringLiteral("/list.m3u")));
        // Unlike the failing source above, this source is awaited until it has loaded.
        waitTask(app().addSource(news));
        QTRY_COMPARE(screenName(), QStringLiteral("shellScreen"));
        const QStringList live = showLiveTab();
        QVERIFY(live.contains(QStringLiteral("News One")) && live.contains(QStringLiteral("News Two")));
        // Retried until the saved copy can be read back from the cache.
        QTRY_VERIFY(waitTask(CatalogCache::load(news)).has_value());

        m_server.route(QStringLiteral("/list.m3u"),
                       Reply::text(kPlaylist, "audio/x-mpegurl").delayHead(std::chrono::milliseconds(800)));
        // activateFromSaved has finished once the saved copy is shown, while the network refresh
        // is still running behind it, so refreshing is true immediately after.
        QVERIFY(waitTask(app().activateFromSaved(news)));
        QVERIFY(app().refreshing());
        QCOMPARE(screenName(), QStringLiteral("shellScreen"));
        QVERIFY(line->isVisible());
        QTRY_VERIFY(!app().refreshing());
        QTRY_VERIFY(!line->isVisible());
    }

    // The quick look's Episodes goes through the application's routes to the series page, which
    // shows the episodes with the continue button focused; Back leaves it.
    void quickLookEpisodesOpensTheSeriesPage() {
        test::FakeXtream xt;
        xt.setList(XtreamList::SeriesCategories, test::fixture(u"xtream"_qs, u"series_categories.json"_qs));
        // (no pictures: the window would try to load them)
        xt.setList(XtreamList::Series, QByteArray("[{\"num\":1,\"name\":\"The Office\",\"series_id\":301,"
                                                  "\"cover\":\"\",\"rating\":\"8.9\",\"category_id\":\"20\"}]"));
        // The other lists are empty, so the source loads with only the one series.
        for (XtreamList l : {XtreamList::LiveCategories, XtreamList::Live, XtreamList::MovieCategories,
                             XtreamList::Movies})
            xt.setList(l, QByteArray("[]"));
        // The series info for id 301 lists two episodes under season "1"; episodeRow1 checked
        // later is the second of them.
        xt.setAnswer(u"get_series_info"_qs, u"301"_qs,
                     Reply::json("{\"info\":{\"name\":\"The Office\"},\"episodes\":{\"1\":["
                                 "{\"id\":\"5000\",\"episode_num\":1,\"title\":\"Pilot\"},"
                                 "{\"id\":\"5001\",\"episode_num\":2,\"title\":\"Diversity Day\"}]}}"));
        waitTask(app().addSource(test::xtreamSource(u"Series"_qs, xt.serverAddress(), u"alice"_qs, u"secret"_qs)));
        QTRY_COMPARE(screenName(), QStringLiteral("shellScreen"));
        MediaItemPtr office;
        // The series is looked up by id among the shown series; if there were several matches, the
        // last would be kept.
        for (const MediaItemPtr &s : app().shown()->series)
            if (s->id == u"301") office = s;
        QVERIFY(office);
        PeekSheetModel peek;
        peek.setStates(&app(), &settings());
        peek.setItem(office);
        NavGuard::reset();
        peek.act(u"episodes"_qs);
        // A depth of exactly 1 shows that Episodes pushed one page onto an empty stack.
        QCOMPARE(Pages::instance().depth(), 1);
        // qobject_cast returns null if the top page is of another type, which fails the next
        // check.
        auto *page = qobject_cast<SeriesPageModel *>(Pages::instance().top());
        QVERIFY(page);
        QCOMPARE(page->seriesKey(), office->key());
        QTRY_VERIFY(find(QStringLiteral("seriesScreen")));
        QTRY_VERIFY(page->finished());
        QTRY_COMPARE(window()->activeFocusItem() ? window()->activeFocusItem()->objectName() : QString(),
                     QStringLiteral("continueButton"));
        QTRY_VERIFY(find(QStringLiteral("episodeRow1")));
        // Escape acts as Back and pops the series page.
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(Pages::instance().depth(), 0);
    }

    void twoProfilesAskWhoIsWatching() {
        // With a second profile, the root view switches to the picker at once; QCOMPARE without
        // QTRY shows that the switch needs no event loop.
        const Profile kim = profiles().add(QStringLiteral("Kim"), true);
        QCOMPARE(screenName(), QStringLiteral("profilePickerScreen"));
        // Each profile button is named profile_ followed by the profile id.
        click(QStringLiteral("profile_") + kim.id);
        QTRY_COMPARE(screenName(), QStringLiteral("shellScreen"));
        QCOMPARE(profiles().currentId(), kim.id);
    }

    void textScaleAndTvCanvasFollowTheSettings() {
        QQuickItem *screen = find(QStringLiteral("shellScreen"));
        QCOMPARE(screen->property("textScale").toDouble(), 1.0);
        settings().set(QStringLiteral("uiScale"), Json(1.25));
        // textScale follows uiScale immediately, without waiting.
        QCOMPARE(screen->property("textScale").toDouble(), 1.25);

        window()->resize(1920, 1080);
        QTRY_COMPARE(window()->contentItem()->width(), 1920.0);
        QQuickItem *box = find(QStringLiteral("tvCanvasBox"));
        // With TV mode off, the box takes the window's full width at scale 1.
        QCOMPARE(box->width(), 1920.0);
        QCOMPARE(box->scale(), 1.0);
        settings().set(QStringLiteral("tvMode"), Json("on"));
        // With TV mode on, the canvas is 1280 by 720 and is scaled to fill the width: 1920 / 1280
        // gives 1.5.
        QCOMPARE(box->width(), 1280.0);
        QCOMPARE(box->height(), 720.0);
        QCOMPARE(box->scale(), 1.5);
        settings().set(QStringLiteral("tvWidth"), Json(1600));
        // tvWidth 1600 keeps 16:9, so the height is 1600 × 9 / 16 = 900 and the scale is 1920 /
        // 1600 = 1.2.
        QCOMPARE(box->height(), 900.0);
        QCOMPARE(box->scale(), 1.2);
        QCOMPARE(find(QStringLiteral("tvScope"))->property("tv").toBool(), true);
        settings().set(QStringLiteral("tvMode"), Json("off"));
        QCOMPARE(box->scale(), 1.0);
        QCOMPARE(find(QStringLiteral("tvScope"))->property("tv").toBool(), false);
        // uiScale goes back to 1.0 for later tests, but the window stays at 1920 by 1080.
        settings().set(QStringLiteral("uiScale"), Json(1.0));
    }

    void languageSettingSwitchesTheInterfaceLanguage() {
        QSignalSpy changed(&L10n::instance(), &L10n::languageChanged);
        settings().set(QStringLiteral("language"), Json("es"));
        // The switch is synchronous: L10n reports es straight after the setting changes.
        QCOMPARE(L10n::current(), QStringLiteral("es"));
        QCOMPARE(changed.count(), 1);
        // The same language again changes nothing.
        settings().set(QStringLiteral("language"), Json("es"));
        // A change to another setting emits no languageChanged either.
        settings().set(QStringLiteral("sortAz"), Json(true));
        QCOMPARE(changed.count(), 1);
        settings().set(QStringLiteral("language"), Json("en"));
        QCOMPARE(changed.count(), 2);
    }

    void galleryShowsAndTheRemoteMovesTheFocus() {
        window()->setProperty("gallery", true);
        QTRY_VERIFY(find(QStringLiteral("gallery")));
        auto press = [this](int key) {
            QTest::keyClick(window(), Qt::Key(key));
            return window()->activeFocusItem();
        };
        // Nothing focused: the first arrow takes the first control; the next ones move on.
        QQuickItem *first = press(Qt::Key_Down);
        QVERIFY(first);
        QQuickItem *second = press(Qt::Key_Down);
        QVERIFY(second && second != first);
        // Up returns to the first control, so the arrows move both ways along the same order.
        QVERIFY(press(Qt::Key_Up) == first);
        // The switch row turns TV mode on through the settings; the theme follows.
        QQuickItem *tvRow = find(QStringLiteral("tvRow"));
        QVERIFY(tvRow);
        tvRow->forceActiveFocus();
        // Return on the focused row toggles tvMode; isTv is checked straight after the key press,
        // without waiting.
        press(Qt::Key_Return);
        QVERIFY(settings().isTv());
        press(Qt::Key_Return);
        QVERIFY(!settings().isTv());
        window()->setProperty("gallery", false);
        QTRY_VERIFY(!find(QStringLiteral("gallery")));
    }

    void wrappersAreInPlace() {
        for (const char *name : {"tvCanvas", "tvScope", "screensaver", "route", "refreshLine", "reminderHost",
                                 "syncHost", "miniPlayer"})
            QVERIFY2(find(QString::fromLatin1(name)), name);
        // The mini player lies above the route, the route at the bottom.
        QQuickItem *route = find(QStringLiteral("route"));
        // childItems are in stacking order, so the first item is drawn at the bottom and the last
        // on top.
        const QList<QQuickItem *> stack = route->parentItem()->childItems();
        QCOMPARE(stack.first(), route);
        QCOMPARE(stack.last(), find(QStringLiteral("miniPlayer")));
    }

    // The bar of tabs above a page is entered only by Up: Right from the settings list goes into the
    // section beside it, though a tab's centre lies nearer, and Up from the top still reaches a tab.
    void topTabsAreEnteredOnlyFromBelow() {
        // Set back to 1280 by 720 after the scale test left the window at 1920 by 1080.
        window()->resize(1280, 720);
        // The globe layout shows the top tab bar that this test needs.
        settings().set(QStringLiteral("layout"), Json("globe"));
        QTRY_VERIFY(find(QStringLiteral("shellTopNav")) && find(QStringLiteral("shellTopNav"))->isVisible());
        // tab6 is the tab whose page holds section_source.
        click(QStringLiteral("tab6"));
        QTRY_VERIFY(find(QStringLiteral("section_source")));
        QQuickItem *source = find(QStringLiteral("section_source"));
        source->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Right);
        // Right from the source section must land inside settingsPageArea rather than on a tab of
        // the bar above.
        QVERIFY2(focusWithin(QStringLiteral("settingsPageArea")), focusedName().constData());
        QTest::keyClick(window(), Qt::Key_Left);
        // Left brings the focus back to exactly the same section.
        QCOMPARE(window()->activeFocusItem(), source);
        // Up from the first section still reaches the tabs.
        QTest::keyClick(window(), Qt::Key_Up);
        QVERIFY2(focusWithin(QStringLiteral("shellTopNav")), focusedName().constData());
        // The marquee layout is restored for the tests after this one.
        settings().set(QStringLiteral("layout"), Json("marquee"));
    }

    // A look chosen in Settings builds its home behind the page: the home takes no focus until it
    // shows, so the focus stays on the settings control that had it.
    void aHomeBuiltBehindLeavesTheFocus_data() {
        // Each row runs the test once: console with TV mode off, and deck with TV mode on.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("tv");
        QTest::newRow("console") << "console" << false;
        QTest::newRow("deck in TV mode") << "deck" << true;
    }
    void aHomeBuiltBehindLeavesTheFocus() {
        QFETCH(QString, layout);
        QFETCH(bool, tv);
        window()->resize(1280, 720);
        settings().set(QStringLiteral("layout"), Json("globe"));
        if (tv) settings().set(QStringLiteral("tvMode"), Json("on"));
        QTRY_VERIFY(find(QStringLiteral("shellTopNav")) && find(QStringLiteral("shellTopNav"))->isVisible());
        click(QStringLiteral("tab6"));
        QTRY_VERIFY(find(QStringLiteral("section_source")) && find(QStringLiteral("section_source"))->isVisible());
        QQuickItem *source = find(QStringLiteral("section_source"));
        source->forceActiveFocus();
        // Switching the layout while the focus sits in Settings is what builds the new home behind
        // the page.
        settings().set(QStringLiteral("layout"), Json(layout.toStdString()));
        // The new home's item is named after the layout, for example consoleHome.
        QTRY_VERIFY(find(layout + QStringLiteral("Home")));
        // The short wait gives the new home time to take the focus before the check.
        QTest::qWait(50);
        QVERIFY2(window()->activeFocusItem() == source, focusedName().constData());
        // TV mode and the layout are put back so the next row and the later tests start from
        // marquee with TV off.
        if (tv) settings().set(QStringLiteral("tvMode"), Json("off"));
        settings().set(QStringLiteral("layout"), Json("marquee"));
    }

    // On the deck Up saves the top card, so Back is the way from its buttons to the tabs above.
    void backLeavesTheDeckForTheTabs() {
        settings().set(QStringLiteral("layout"), Json("deck"));
        // The deck layout must show its tab bar before tab0 can be clicked.
        QTRY_VERIFY(find(QStringLiteral("tab0")) && find(QStringLiteral("tab0"))->isVisible());
        click(QStringLiteral("tab0"));
        QTRY_VERIFY(find(QStringLiteral("deckHome")));
        QQuickItem *button = nullptr;
        // The assignment inside the condition keeps whichever key is visible: deckSkipKey is tried
        // first, and deckNewKey only if it is not.
        QTRY_VERIFY((button = find(QStringLiteral("deckSkipKey")))->isVisible() ||
                    (button = find(QStringLiteral("deckNewKey")))->isVisible());
        button->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Escape);
        // Escape from a deck button takes the focus into the top tab bar.
        QVERIFY2(focusWithin(QStringLiteral("shellTopNav")), focusedName().constData());
        settings().set(QStringLiteral("layout"), Json("marquee"));
    }
};

int main(int argc, char **argv) {
    // The application is created before TestRootView, whose members are built with it, and is a
    // KvApplication rather than the application type QTEST_MAIN would create.
    KvApplication app(argc, argv);
    TestRootView t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_root_view.moc"
