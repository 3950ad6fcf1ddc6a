// The shell's rules without a window: the start tab, the bars of each layout, the Back guard, the
// tab switch that stores `lastTab` without notifying, the resume of the last live channel, the crash
// check with its message and setting, and the browse list over a real library (categories, filters,
// the queue handed to the router, marks renewed without a reset).
#include "app_state_fixture.h"
#include "browse_model.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "nav_guard.h"
#include "playback/crash_journal.h"
#include "home_routes.h"
#include "models/ui_layout.h"
#include "shell_rules.h"
#include "shell_state.h"
#include "support/loopback_server.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace kv;
using namespace kv::test;

namespace {

// Five channels in two groups, three in News and two in Sport, and one film whose address lies
// under /movie/. browseCategoriesAndFilters expects five live rows, the chips All, News and Sport,
// and a single film, so editing an entry changes those counts.
const QByteArray kLibrary = "#EXTM3U\n"
                            "#EXTINF:-1 group-title=\"News\",World News\nhttp://l.test/0.ts\n"
                            "#EXTINF:-1 group-title=\"Sport\",Sport One\nhttp://l.test/1.ts\n"
                            "#EXTINF:-1 group-title=\"News\",City News\nhttp://l.test/2.ts\n"
                            "#EXTINF:-1 group-title=\"News\",Weather\nhttp://l.test/3.ts\n"
                            "#EXTINF:-1 group-title=\"Sport\",Sport Two\nhttp://l.test/4.ts\n"
                            "#EXTINF:-1 group-title=\"Films\",Zulu (2020)\nhttp://v.test/movie/u/p/5.mp4\n";

// Records every routed call instead of showing anything. Pages and plays go into one list in call
// order, while channel pages and messages are dropped.
struct RecordingRoutes : ItemRoutes {
    // One routed call: the page it asked for, the key of the item, and the keys of the queue in
    // their order.
    struct Open {
        ItemPage page;
        QString key;
        QStringList queue;
    };
    QList<Open> opened;
    // Reduces the queue to item keys so that tests can compare it with keyAt() results or count
    // its length.
    void openPage(ItemPage page, const MediaItem &item, const ItemList &queue) override {
        QStringList keys;
        for (const MediaItemPtr &i : queue)
            keys << i->key();
        opened.append({page, item.key(), keys});
    }
    void openChannelPage(const MediaItem &) override {}
    // A direct play lands in the same list as the player page with an empty queue, so a test sees
    // both kinds of call in one log.
    void play(const PlayRequest &r) override { opened.append({ItemPage::player, r.item.key(), {}}); }
    void message(const QString &) override {}
};

// The router sends to the recorder while it lives.
struct Routes {
    RecordingRoutes routes;
    // Clears NavGuard before installing the recorder. The browse test repeats this reset before
    // its second open, so no test starts with the guard left over from another.
    Routes() {
        NavGuard::reset();
        ItemRouter::instance().setRoutes(&routes);
    }
    // Detaches the recorder before the member holding it is destroyed, so the router is never left
    // pointing at a dead object once the test scope ends.
    ~Routes() { ItemRouter::instance().setRoutes(nullptr); }
};

QString crashLog(const QStringList &steps, int logLines = 0) {
    QString text;
    for (const QString &s : steps)
        text += QStringLiteral("[12:00:00.000] step ") + s + u'\n';
    for (int i = 0; i < logLines; ++i)
        text += QStringLiteral("[12:00:01.000] log line %1\n").arg(i + 1);
    return text;
}

// The notice expected when playback crashed while opening with the decoder on "auto". The same
// check switches the decoder setting to "software".
const char *const kSoftware =
    "Kestrovane closed while starting playback, so Safe playback is now on: software "
    "decoding, which is slower but works on more devices. You can change it in Settings "
    "> Playback > Decoder.";

} // namespace

class TstShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every expected message in these tests is English. crashMessageWithoutAChange switches to
    // Spanish and back, and slots run in declaration order, so later tests rely on that switch
    // back.
    void initTestCase() { L10n::use(QStringLiteral("en")); }

    // Rows map (start setting, last tab, Anime shown, companion shown) to the tab opened. A start
    // of -1 means the last tab, and values below -1 read the same way. Values above 8 clamp to 8.
    // A hidden Anime (7) or companion (8) tab falls back to Home (0).
    void startTab_data() {
        QTest::addColumn<int>("startTab");
        QTest::addColumn<int>("lastTab");
        QTest::addColumn<bool>("anime");
        QTest::addColumn<bool>("companion");
        QTest::addColumn<int>("expected");
        QTest::newRow("home by default") << 0 << 4 << true << true << 0;
        QTest::newRow("a fixed tab") << 3 << 4 << true << true << 3;
        QTest::newRow("where I left off") << -1 << 4 << true << true << 4;
        QTest::newRow("anime hidden") << 7 << 0 << false << true << 0;
        QTest::newRow("anime shown") << 7 << 0 << true << false << 7;
        QTest::newRow("companion hidden") << 8 << 0 << true << false << 0;
        QTest::newRow("last tab anime hidden meanwhile") << -1 << 7 << false << true << 0;
        // 12 clamps to 8, the companion tab, which is shown here. In the next row the same clamp
        // lands on a hidden companion tab and falls back to 0.
        QTest::newRow("above 8 opens 8") << 12 << 0 << true << true << 8;
        QTest::newRow("above 8, companion hidden") << 12 << 0 << true << false << 0;
        // A stored last tab of 40 clamps to 8. Anime being hidden does not matter, because tab 8
        // is the companion tab, which is shown.
        QTest::newRow("last tab above 8") << -1 << 40 << false << true << 8;
        QTest::newRow("last tab below -1") << -1 << -5 << true << true << 0;
        // -3 behaves like -1, so the last tab (2) opens.
        QTest::newRow("start tab below -1 reads the last tab") << -3 << 2 << true << true << 2;
    }
    void startTab() {
        QFETCH(int, startTab);
        QFETCH(int, lastTab);
        QFETCH(bool, anime);
        QFETCH(bool, companion);
        QFETCH(int, expected);
        QCOMPARE(shell::startTab(startTab, lastTab, anime, companion), expected);
    }

    // Resuming needs all three conditions: the start follows the last tab (-1), a channel was
    // open, and its key is known. Each row after the first removes exactly one of them.
    void liveResumeOnlyFromTheLastTab_data() {
        QTest::addColumn<int>("startTab");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("resumes");
        QTest::newRow("last tab, channel open") << -1 << true << "live:1" << true;
        QTest::newRow("fixed tab") << 0 << true << "live:1" << false;
        QTest::newRow("no channel was open") << -1 << false << "live:1" << false;
        QTest::newRow("no channel known") << -1 << true << "" << false;
    }
    void liveResumeOnlyFromTheLastTab() {
        QFETCH(int, startTab);
        QFETCH(bool, open);
        QFETCH(QString, key);
        QFETCH(bool, resumes);
        QCOMPARE(shell::resumesLive(startTab, open, key), resumes);
    }

    // Each row maps layout key, width class and tab to the bar expected from shell::barFor. An
    // unknown key ("nope") gives topNav when wide, the same bar as "prime".
    void bars_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("bar");
        using B = shell::Bar;
        QTest::newRow("marquee wide") << "marquee" << true << 1 << int(B::rail);
        QTest::newRow("marquee narrow") << "marquee" << false << 1 << int(B::phoneNav);
        QTest::newRow("hub wide") << "hub" << true << 3 << int(B::hubBar);
        QTest::newRow("hub wide, home") << "hub" << true << 0 << int(B::none);
        QTest::newRow("cable narrow") << "cable" << false << 3 << int(B::phoneNav);
        QTest::newRow("mosaic wide") << "mosaic" << true << 2 << int(B::hubBar);
        QTest::newRow("indexList narrow") << "indexList" << false << 2 << int(B::indexBackBar);
        QTest::newRow("easy narrow, home") << "easy" << false << 0 << int(B::none);
        QTest::newRow("playground wide") << "playground" << true << 5 << int(B::hubBar);
        QTest::newRow("glass wide") << "glass" << true << 1 << int(B::dock);
        QTest::newRow("glass narrow") << "glass" << false << 1 << int(B::glassPhoneNav);
        QTest::newRow("prime wide") << "prime" << true << 0 << int(B::topNav);
        QTest::newRow("spotlight narrow") << "spotlight" << false << 0 << int(B::phoneNav);
        QTest::newRow("unknown layout wide") << "nope" << true << 0 << int(B::topNav);
    }
    void bars() {
        QFETCH(QString, layout);
        QFETCH(bool, wide);
        QFETCH(int, tab);
        QFETCH(int, bar);
        // Bar is compared as an int so that a mismatch prints as a number.
        QCOMPARE(int(shell::barFor(layout, wide, tab)), bar);
    }

    // Every layout, wide and narrow, with and without the Anime and companion tabs: from every tab
    // the bars shown (the bar of each tab as this build draws the layout's Home) lead to every tab
    // shown, in one or more steps.
    void everyTabWithinReach_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("anime");
        QTest::addColumn<bool>("companion");
        // Pins the layout count, so adding or removing a layout fails here first. There are 21
        // layouts × 2 widths × 4 combinations, which makes 168 rows.
        QCOMPARE(UiLayout::all().size(), 21);
        for (const UiLayout &l : UiLayout::all())
            for (bool wide : {true, false})
                for (int extra = 0; extra < 4; ++extra)
                    QTest::addRow("%s %s anime %d companion %d", qPrintable(l.key()), wide ? "wide" : "narrow",
                                  extra & 1, extra >> 1 & 1)
                        << l.key() << wide << bool(extra & 1) << bool(extra >> 1 & 1);
    }
    void everyTabWithinReach() {
        QFETCH(QString, layout);
        QFETCH(bool, wide);
        QFETCH(bool, anime);
        QFETCH(bool, companion);
        // Whether this build draws the layout's own Home. That decides both the bar used on Home
        // and whether Home's menu adds further tabs.
        const bool ownHome = homeViewBuilt(homeViewFor(layout));
        QList<int> shown;
        // Only the tabs actually shown count, both as starting points and as targets.
        for (int t = 0; t < shell::tabCount; ++t)
            if (!(t == shell::animeTab && !anime) && !(t == shell::companionTab && !companion)) shown << t;
        for (int start : shown) {
            QList<int> reached{start};
            // A breadth-first walk over tabs. The list grows while it is being read, so it is
            // walked by index: a range-for over a QList that is appended to in the loop would be
            // invalidated.
            for (qsizetype i = 0; i < reached.size(); ++i) {
                const int at = reached[i];
                const shell::ShellBar b = shell::shellBar(layout, wide, at, ownHome, anime, companion);
                QList<int> leads = shell::barTabs(b.bar, b.navLayout, anime, companion);
                // An own Home contributes the tabs of its menu on top of whatever its bar leads
                // to.
                if (at == shell::homeTab && ownHome) leads += shell::homeMenuTabs(layout, wide, anime, companion);
                for (int t : std::as_const(leads))
                    if (!reached.contains(t)) reached << t;
            }
            // Every shown tab has to be reached from every start. The failure message names both
            // tabs.
            for (int t : shown)
                QVERIFY2(reached.contains(t),
                         qPrintable(QStringLiteral("tab %1 out of reach from tab %2").arg(t).arg(start)));
        }
    }

    // The bar shown where the layout's own bars fall short; where they lead everywhere, or the
    // layout's own home is drawn, the layout's bar with its own tab lists.
    void shownBars_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("ownHome");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("navLayout");
        using B = shell::Bar;
        // Without the hub's own Home, the wide Home falls back to the rail with the "marquee" tab
        // lists. With its own Home (the "hub's own home" row below), no bar is shown and the lists
        // stay the hub's.
        QTest::newRow("hub wide, home: the rail") << "hub" << true << 0 << false << int(B::rail) << "marquee";
        QTest::newRow("hub wide, live: the hub bar") << "hub" << true << 1 << false << int(B::hubBar) << "marquee";
        QTest::newRow("hub narrow: every tab on the bar")
            << "hub" << false << 3 << false << int(B::phoneNav) << "marquee";
        QTest::newRow("easy narrow, home: the bottom bar")
            << "easy" << false << 0 << false << int(B::phoneNav) << "marquee";
        QTest::newRow("easy narrow, guide: the way back")
            << "easy" << false << 2 << false << int(B::indexBackBar) << "marquee";
        QTest::newRow("cable narrow keeps its own") << "cable" << false << 0 << false << int(B::phoneNav) << "cable";
        QTest::newRow("prime wide: the guide on the top bar")
            << "prime" << true << 0 << false << int(B::topNav) << "marquee";
        QTest::newRow("spotlight keeps its own") << "spotlight" << true << 0 << false << int(B::topNav) << "spotlight";
        QTest::newRow("hub's own home: no bar") << "hub" << true << 0 << true << int(B::none) << "hub";
        QTest::newRow("cable's own home: the soft keys") << "cable" << true << 0 << true << int(B::none) << "cable";
        QTest::newRow("marquee") << "marquee" << true << 0 << true << int(B::rail) << "marquee";
        // The "easy" own Home leads to only three tabs, so it still gets the default rail with the
        // "marquee" lists.
        QTest::newRow("easy's own home leads to three tabs: the rail")
            << "easy" << true << 0 << true << int(B::rail) << "marquee";
        QTest::newRow("easy's own home, narrow: the bottom bar")
            << "easy" << false << 0 << true << int(B::phoneNav) << "marquee";
        QTest::newRow("mosaic's own home: the soft keys")
            << "mosaic" << true << 0 << true << int(B::none) << "mosaic";
        QTest::newRow("index's own home: no bar") << "indexList" << true << 0 << true << int(B::none) << "indexList";
        QTest::newRow("playground's own home leads only to Settings: the rail")
            << "playground" << true << 0 << true << int(B::rail) << "marquee";
        QTest::newRow("playground narrow: the bottom bar")
            << "playground" << false << 0 << true << int(B::phoneNav) << "marquee";
        QTest::newRow("playground, live: the way back")
            << "playground" << true << 1 << true << int(B::hubBar) << "marquee";
    }
    void shownBars() {
        QFETCH(QString, layout);
        QFETCH(bool, wide);
        QFETCH(int, tab);
        QFETCH(bool, ownHome);
        QFETCH(int, bar);
        QFETCH(QString, navLayout);
        // Anime and companion tabs are both hidden for every row here. The two tests below cover
        // the cases where those tabs change the outcome.
        const shell::ShellBar b = shell::shellBar(layout, wide, tab, ownHome, false, false);
        QCOMPARE(int(b.bar), bar);
        QCOMPARE(b.navLayout, navLayout);
    }

    // The hub's tiles lead everywhere but to the companion tab: with that tab shown, its wide Home
    // gets the default rail.
    void hubHomeWithTheCompanionTab() {
        // Arguments are layout, wide, tab, own Home, Anime shown, companion shown. With the
        // companion tab hidden, the hub's own Home needs no bar.
        QCOMPARE(int(shell::shellBar("hub", true, shell::homeTab, true, true, false).bar), int(shell::Bar::none));
        // The same Home with the companion tab shown falls back to the rail.
        const shell::ShellBar b = shell::shellBar("hub", true, shell::homeTab, true, true, true);
        QCOMPARE(int(b.bar), int(shell::Bar::rail));
        QCOMPARE(b.navLayout, QStringLiteral("marquee"));
    }

    // The cable box's soft keys lead to six tabs: with the Anime tab shown, its wide Home gets the
    // default rail so that Anime stays within reach.
    void cableHomeWithTheAnimeTab() {
        using B = shell::Bar;
        // Anime shown and companion hidden. The cable box's soft keys do not reach Anime, so the
        // rail is used.
        const shell::ShellBar b = shell::shellBar(QStringLiteral("cable"), true, shell::homeTab, true, true, false);
        QCOMPARE(int(b.bar), int(B::rail));
        QCOMPARE(b.navLayout, QStringLiteral("marquee"));
    }

    // The width class switches at 800 pixels: 799.5 is still narrow. TV mode is wide at any width,
    // here 400.
    void wideAndRail() {
        QVERIFY(shell::isWide(false, 800));
        QVERIFY(!shell::isWide(false, 799.5));
        QVERIFY(shell::isWide(true, 400));
        QCOMPARE(shell::railOrder(false, false), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        // The first flag places Anime (7) after tab 4, and the second places the companion tab (8)
        // after 5.
        QCOMPARE(shell::railOrder(true, true), (QList<int>{0, 1, 2, 3, 4, 7, 5, 8, 6}));
        // A tab missing from the order, such as Anime when it is hidden, maps to index 0.
        QCOMPARE(shell::railIndex(shell::railOrder(false, false), 7), 0);
        // In the order 0, 1, 2, 3, 4, 7, 5, 6, tab 5 sits at index 6, because Anime is inserted
        // before it.
        QCOMPARE(shell::railIndex(shell::railOrder(true, false), 5), 6);
    }

    // Back is caught off Home in TV mode and in the cable and indexList layouts. It is not caught
    // on a desktop "marquee" or on "hub", whatever the tab.
    void backGuard_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("caught");
        QTest::newRow("TV mode, guide tab") << "marquee" << true << 2 << true;
        QTest::newRow("TV mode, home") << "marquee" << true << 0 << false;
        QTest::newRow("marquee on a desktop") << "marquee" << false << 2 << false;
        QTest::newRow("cable") << "cable" << false << 3 << true;
        QTest::newRow("indexList") << "indexList" << false << 1 << true;
        QTest::newRow("hub") << "hub" << false << 1 << false;
    }
    void backGuard() {
        QFETCH(QString, layout);
        QFETCH(bool, tv);
        QFETCH(int, tab);
        QFETCH(bool, caught);
        // The fixture supplies the app and settings states that ShellState needs before any select
        // or back.
        StateFixture f;
        ShellState st;
        st.setStates(f.app.get(), f.settings.get());
        st.select(tab);
        QCOMPARE(st.back(layout, tv), caught);
        // A caught Back returns to Home (0). An uncaught one leaves the tab as it was.
        QCOMPARE(st.tab(), caught ? 0 : tab);
        // A second Back on Home is never caught.
        if (caught) QVERIFY(!st.back(layout, tv));
    }

    // select writes lastTab into the settings without emitting SettingsState::changed, but it does
    // emit the shell's own tabChanged once. Tabs are built when first selected and are kept
    // afterwards.
    void selectStoresTheLastTabQuietly() {
        StateFixture f;
        ShellState st;
        st.setStates(f.app.get(), f.settings.get());
        // With the default start setting, the shell opens on Home.
        st.start(nullptr);
        QCOMPARE(st.tab(), 0);
        QSignalSpy notified(f.settings.get(), &SettingsState::changed);
        QSignalSpy switched(&st, &ShellState::tabChanged);
        st.select(4);
        QCOMPARE(f.settings->lastTab(), 4);
        QCOMPARE(notified.count(), 0);
        QCOMPARE(switched.count(), 1);
        // Only Home, from the start, and tab 4, from the select, have been built.
        QVERIFY(st.isBuilt(0) && st.isBuilt(4) && !st.isBuilt(3));
        st.select(0);
        QVERIFY(st.isBuilt(4)); // kept once built
        QCOMPARE(f.settings->lastTab(), 0);

        // The next start follows the last tab when asked to.
        f.settings->set(QStringLiteral("startTab"), Json(-1));
        st.select(3);
        ShellState next;
        next.setStates(f.app.get(), f.settings.get());
        next.start(nullptr);
        QCOMPARE(next.tab(), 3);
        // built() is a bit mask of built tabs. A fresh shell starting on tab 3 has built only 1 <<
        // 3, which is 8.
        QCOMPARE(next.built(), 1 << 3);
    }

    // "live:l1" is a channel of the source activated below, while "live:gone" is not in it.
    void liveResumeWaitsForTheLibrary_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("known channel") << "live:l1" << true;
        QTest::newRow("unknown channel") << "live:gone" << false;
    }
    // Before any library is loaded, the resume waits instead of failing. Once the library arrives,
    // it opens the channel or quietly drops it.
    void liveResumeWaitsForTheLibrary() {
        QFETCH(QString, key);
        QFETCH(bool, opens);
        Routes r;
        StateFixture f;
        f.settings->set(QStringLiteral("startTab"), Json(-1));
        f.settings->set(QStringLiteral("lastLiveOpen"), Json(true));
        f.settings->set(QStringLiteral("lastLive"), Json(key.toStdString()));
        ShellState st;
        st.setStates(f.app.get(), f.settings.get());
        st.start(nullptr);
        // Polled because the pending state may only be set after start returns.
        QTRY_VERIFY(st.resumePending());
        QVERIFY(r.routes.opened.isEmpty());
        // Loading the library is what lets the pending resume either open or give up.
        waitTask(f.app->activate(AppState::demoSource()));
        QTRY_VERIFY(!st.resumePending());
        if (opens) {
            QCOMPARE(r.routes.opened.size(), 1);
            QCOMPARE(r.routes.opened.at(0).key, key);
            // The channel opens with the whole live list of the source as its queue, which is
            // three channels.
            QCOMPARE(r.routes.opened.at(0).queue.size(), 3); // the whole live list
        } else {
            QVERIFY(r.routes.opened.isEmpty());
        }
    }

    // Hiding the shell cancels a pending resume at once, so a library loaded later opens nothing.
    void liveResumeStopsWhenTheShellGoes() {
        Routes r;
        StateFixture f;
        f.settings->set(QStringLiteral("startTab"), Json(-1));
        f.settings->set(QStringLiteral("lastLiveOpen"), Json(true));
        f.settings->set(QStringLiteral("lastLive"), Json("live:l1"));
        ShellState st;
        st.setStates(f.app.get(), f.settings.get());
        st.start(nullptr);
        QTRY_VERIFY(st.resumePending());
        st.setShown(false);
        QVERIFY(!st.resumePending());
        waitTask(f.app->activate(AppState::demoSource()));
        // Gives any queued work time to run before checking that nothing was routed.
        QTest::qWait(50);
        QVERIFY(r.routes.opened.isEmpty());
    }

    // Each row gives the journal, the decoder setting before the check, the expected notice, the
    // setting afterwards, and how many lines the shown tail has. Tails keep the last 14 lines at
    // most: 3, 4, 9 and 1 lines pass whole, while 2 steps plus 38 lines shrink to 14.
    void crashCheck_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("decoderAfter");
        QTest::addColumn<int>("tailLines");
        QTest::newRow("while opening") << crashLog({"begin live a.test auto gpu", "props", "open"}) << "auto"
                                       << kSoftware << "software" << 3;
        QTest::newRow("while opening, already software")
            << crashLog({"begin live a.test software gpu", "props", "open", "opened"}) << "software"
            << "Kestrovane closed while starting playback, even with software decoding."
            << "software" << 4;
        // The last step is "playing", so the notice names that step and changes no setting.
        QTest::newRow("while playing")
            << crashLog({"begin vod a.test auto gpu", "opened", "playing"}, 6) << "auto"
            << "Kestrovane closed unexpectedly during playback (step: playing). Nothing "
               "was changed."
            << "auto" << 9;
        // Without any step line, the notice names the step as "unknown".
        QTest::newRow("no step at all")
            << QString("[12:00:01.000] log only a line\n") << "auto"
            << "Kestrovane closed unexpectedly during playback (step: unknown). Nothing "
               "was changed."
            << "auto" << 1;
        QTest::newRow("a long log shows its last 14 lines")
            << crashLog({"begin live a.test auto gpu", "playing"}, 38) << "auto"
            << "Kestrovane closed unexpectedly during playback (step: playing). Nothing was changed."
            << "auto" << 14;
    }
    // The report waiting in CrashGuard is taken on start and turned into one crashNotice. Its
    // arguments are the message, the last lines of the log, and the whole log.
    void crashCheck() {
        QFETCH(QString, log);
        QFETCH(QString, decoder);
        QFETCH(QString, message);
        QFETCH(QString, decoderAfter);
        QFETCH(int, tailLines);
        StateFixture f;
        f.settings->set(QStringLiteral("decoder"), Json(decoder.toStdString()));
        // The report is static state. Every test that sets it relies on the shell taking it, which
        // the second half checks.
        CrashGuard::pendingReport = CrashReport{log};
        ShellState st;
        st.setStates(f.app.get(), f.settings.get());
        QSignalSpy notice(&st, &ShellState::crashNotice);
        st.start(nullptr);
        // Polled because the notice may arrive after start returns.
        QTRY_COMPARE(notice.count(), 1);
        QCOMPARE(notice.at(0).at(0).toString(), message);
        // The tail has to split into exactly as many parts as it has lines, so it carries no
        // trailing newline.
        QCOMPARE(notice.at(0).at(1).toString().split(u'\n').size(), tailLines);
        QCOMPARE(notice.at(0).at(2).toString(), log); // "Copy log" copies every line
        QCOMPARE(f.settings->decoder(), decoderAfter);

        // Once per run: a shell built again finds nothing.
        ShellState again;
        again.setStates(f.app.get(), f.settings.get());
        QSignalSpy none(&again, &ShellState::crashNotice);
        again.start(nullptr);
        // Waits long enough for a notice to arrive if the report had still been there.
        QTest::qWait(30);
        QCOMPARE(none.count(), 0);
    }

    // With both flags false, the message reports a crash during start without any setting change.
    // For the "props" step that is the short sentence alone.
    void crashMessageWithoutAChange() {
        QCOMPARE(shell::crashMessage(QStringLiteral("props"), false, false),
                 QStringLiteral("Kestrovane closed while starting playback."));
        // Under Spanish, the short message is translated.
        L10n::use(QStringLiteral("es"));
        QVERIFY(
            shell::crashMessage(QStringLiteral("props"), false, false).startsWith(u"Kestrovane se cerró"));
        // The message that names the step is shown as written.
        QVERIFY(
            shell::crashMessage(QStringLiteral("closing"), false, false).startsWith(u"Kestrovane closed"));
        // Restores English for the tests that follow.
        L10n::use(QStringLiteral("en"));
    }

    // Hiding the shell before the notice goes out suppresses the notice. The same journal with
    // "auto" switched the decoder in crashCheck, but here the setting stays "auto".
    void crashNoticeNotWhenTheShellIsGone() {
        StateFixture f;
        CrashGuard::pendingReport = CrashReport{crashLog({"begin live a auto gpu", "open"})};
        ShellState st;
        st.setStates(f.app.get(), f.settings.get());
        QSignalSpy notice(&st, &ShellState::crashNotice);
        st.start(nullptr);
        st.setShown(false);
        QTest::qWait(30);
        QCOMPARE(notice.count(), 0);
        QVERIFY(!CrashGuard::pendingReport); // taken all the same
        QCOMPARE(f.settings->decoder(), QStringLiteral("auto"));
    }

    void browseCategoriesAndFilters() {
        // Serves kLibrary over a loopback server, so the library is loaded the way a real M3U
        // source would be.
        LoopbackServer web;
        web.route(QStringLiteral("/lib.m3u"), Reply::text(kLibrary));
        StateFixture f;
        Source s;
        s.name = QStringLiteral("Lib");
        s.type = SourceType::m3u;
        s.url = web.url(QStringLiteral("/lib.m3u")).toString();
        // Waits for the source to finish loading before any model reads it.
        waitTask(f.app->addSource(s));
        Routes r;

        BrowseModel live;
        live.setAppState(f.app.get());
        live.setKind(QStringLiteral("live"));
        // Five channels. The chips are "All" followed by the group titles, and "All" starts
        // chosen.
        QCOMPARE(live.count(), 5);
        QCOMPARE(live.chips(), (QStringList{"All", "News", "Sport"}));
        QCOMPARE(live.chip(), 0);

        // Chip 1 is News, which has three channels.
        live.chooseChip(1);
        QCOMPARE(live.chip(), 1);
        QCOMPARE(live.count(), 3);
        // A channel opens with the list on screen as the queue: that category's channels only.
        live.open(1);
        QCOMPARE(r.routes.opened.size(), 1);
        QCOMPARE(r.routes.opened.at(0).key, live.keyAt(1));
        QCOMPARE(r.routes.opened.at(0).queue, (QStringList{live.keyAt(0), live.keyAt(1), live.keyAt(2)}));
        for (const QString &k : r.routes.opened.at(0).queue)
            QCOMPARE(f.app->_byKey(k)->cat, live.category().value());

        // The channel filter narrows the chosen category; both hold. The rows change in place (the
        // grid keeps its tiles), and every row reads its new item.
        QAbstractItemModelTester tester(&live, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&live, &QAbstractItemModel::modelReset);
        QSignalSpy replaced(&live, &BrowseModel::replaced);
        const QStringList inCategory{live.keyAt(0), live.keyAt(1), live.keyAt(2)};
        auto rows = [&] {
            QStringList out;
            for (int i = 0; i < live.rowCount(); ++i)
                out.append(live.data(live.index(i), BrowseModel::KeyRole).toString());
            return out;
        };
        // The text filter applies inside the chosen category. "city" leaves City News alone, and
        // News stays chosen.
        f.app->setChannelFilter(f.app->channelFilter().copyWith({.text = QStringLiteral("city")}));
        QCOMPARE(live.count(), 1);
        QCOMPARE(live.chip(), 1);
        QCOMPARE(f.app->_byKey(rows().at(0))->cat, live.category().value());
        QVERIFY(f.app->_byKey(rows().at(0))->name.contains(u"City"));
        // Clearing the filter brings back the same three rows in the same order.
        f.app->setChannelFilter(f.app->channelFilter().copyWith({.text = QString()}));
        QCOMPARE(live.count(), 3);
        QCOMPARE(rows(), inCategory);
        QCOMPARE(resets.count(), 0);
        // Neither filter change reset the model. Each one emitted one replaced instead.
        QCOMPARE(replaced.count(), 2);

        // A favourite renews the marks without resetting the list.
        QSignalSpy reset(&live, &QAbstractItemModel::modelReset);
        QSignalSpy data(&live, &QAbstractItemModel::dataChanged);
        const MediaItemPtr first = f.app->_byKey(live.keyAt(0));
        // Marking a favourite updates row data through dataChanged, so the view keeps its rows.
        f.app->toggleFavorite(*first);
        QCOMPARE(reset.count(), 0);
        QVERIFY(data.count() >= 1);
        QVERIFY(live.data(live.index(0), BrowseModel::FavoriteRole).toBool());

        // Every channel filtered away: nothing listed, but the kind is not empty.
        f.app->setChannelFilter(f.app->channelFilter().copyWith({.text = QStringLiteral("zzz")}));
        QCOMPARE(live.count(), 0);
        // nothing() reports a kind with no items at all. A list emptied by the filter is not
        // "nothing".
        QVERIFY(!live.nothing());
        live.chooseChip(0);
        QCOMPARE(live.chip(), 0);

        BrowseModel series;
        series.setAppState(f.app.get());
        series.setKind(QStringLiteral("series"));
        // The library has no series, so this kind is empty as a whole.
        QVERIFY(series.nothing());
        QCOMPARE(series.count(), 0);
        BrowseModel films;
        films.setAppState(f.app.get());
        films.setKind(QStringLiteral("movie"));
        // The channel filter is still "zzz", yet the film is counted: that filter narrows channels
        // only.
        QCOMPARE(films.count(), 1);
        QCOMPARE(films.noun(), QStringLiteral("movies"));
        // Reset so that the second open is routed.
        NavGuard::reset();
        films.open(0);
        QCOMPARE(r.routes.opened.size(), 2);
        QCOMPARE(r.routes.opened.last().page, ItemPage::filmPage);
    }
};

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
