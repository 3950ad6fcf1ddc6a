// The shell's destination tables: icons and labels per layout, the top bar's tabs and the phone
// bar with its More sheet; the ShellNav marker.
#include "shellnav/nav_tables.h"
#include "shellnav/shell_nav.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kv;

class TestNavBars : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a layout name and a destination index with the expected label, unselected
    // icon and selected icon. The same index means different things per layout: 0 is Home in
    // marquee, Guide in prime, Live in cable, Picks in deck.
    void labelsAndIcons_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("dest");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("selectedIcon");
        QTest::newRow("marquee home") << "marquee" << 0 << "Home"
                                      << "home_outlined"
                                      << "home";
        QTest::newRow("prime home is the guide") << "prime" << 0 << "Guide"
                                                 << "view_list_outlined"
                                                 << "view_list";
        QTest::newRow("cable home is Live") << "cable" << 0 << "Live"
                                            << "live_tv_outlined"
                                            << "live_tv";
        QTest::newRow("cable channels") << "cable" << 1 << "Channels"
                                        << "list"
                                        << "list";
        QTest::newRow("marquee live") << "marquee" << 1 << "Live"
                                      << "live_tv_outlined"
                                      << "live_tv";
        QTest::newRow("deck is Picks") << "deck" << 0 << "Picks"
                                       << "style_outlined"
                                       << "style";
        // Mosaic is the only row whose selected icon gains a suffix (grid_view to
        // grid_view_rounded) instead of dropping "_outlined".
        QTest::newRow("mosaic rounded grid") << "mosaic" << 0 << "Mosaic"
                                             << "grid_view"
                                             << "grid_view_rounded";
        QTest::newRow("easy") << "easy" << 0 << "Easy"
                              << "accessibility_new"
                              << "accessibility_new";
        // Destination 8 is the one that appears in the tab rows below only when the companion flag
        // is true.
        QTest::newRow("companion") << "hub" << 8 << "Pellix"
                                   << "explore_outlined"
                                   << "explore";
        QTest::newRow("search same both ways") << "glass" << 5 << "Search"
                                               << "search"
                                               << "search";
        QTest::newRow("films") << "wall" << 3 << "Movies"
                               << "movie_outlined"
                               << "movie";
    }
    // The icon is checked twice: once with the default third argument for the unselected state,
    // and once with true for the selected state.
    void labelsAndIcons() {
        QFETCH(QString, layout);
        QFETCH(int, dest);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(QString, selectedIcon);
        QCOMPARE(destLabel(layout, dest), label);
        QCOMPARE(destIcon(layout, dest), icon);
        QCOMPARE(destIcon(layout, dest, true), selectedIcon);
    }

    // Expected lists are in display order, not numeric order. With anime on, 7 sits between 4 and
    // 5; with companion on, 8 comes last. Prime lists no 2. No row puts 6 among the top tabs.
    void topTabs_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("anime");
        QTest::addColumn<bool>("companion");
        QTest::addColumn<QList<int>>("tabs");
        QTest::newRow("marquee, no anime, companion")
            << "marquee" << false << true << QList<int>{0, 1, 2, 3, 4, 5, 8};
        QTest::newRow("marquee, all") << "marquee" << true << true << QList<int>{0, 1, 2, 3, 4, 7, 5, 8};
        QTest::newRow("prime has no Guide tab") << "prime" << true << false << QList<int>{0, 1, 3, 4, 7, 5};
        QTest::newRow("bento, none") << "bento" << false << false << QList<int>{0, 1, 2, 3, 4, 5};
    }
    void topTabs() {
        QFETCH(QString, layout);
        QFETCH(bool, anime);
        QFETCH(bool, companion);
        QFETCH(QList<int>, tabs);
        // The kv:: qualifier is needed because this slot's own name, topTabs, hides the free
        // function inside the class.
        QCOMPARE(kv::topTabs(layout, anime, companion), tabs);
    }

    // The "tab" column is a destination and "selected" is a position in the bar. A destination
    // found in bar gives its index there. One kept in more gives bar.size(), which is the slot
    // just past the bar. Example, marquee Settings: 6 is in more and the bar has 4 entries, so the
    // result is 4. Hub has no More list, so tab 3, which is in neither list, falls back to 0.
    void phoneTabs_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("anime");
        QTest::addColumn<bool>("companion");
        QTest::addColumn<QList<int>>("bar");
        QTest::addColumn<QList<int>>("more");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("selected");
        QTest::newRow("marquee, Settings: More selected")
            << "marquee" << true << false << QList<int>{0, 1, 2, 3} << QList<int>{4, 7, 5, 6} << 6 << 4;
        QTest::newRow("marquee with companion before Settings")
            << "marquee" << true << true << QList<int>{0, 1, 2, 3} << QList<int>{4, 7, 5, 8, 6} << 2 << 2;
        QTest::newRow("marquee without anime")
            << "marquee" << false << true << QList<int>{0, 1, 2, 3} << QList<int>{4, 5, 8, 6} << 0 << 0;
        QTest::newRow("hub: no More, first entry")
            << "hub" << true << true << QList<int>{0, 5, 6} << QList<int>{} << 3 << 0;
        QTest::newRow("hub, Settings")
            << "hub" << true << true << QList<int>{0, 5, 6} << QList<int>{} << 6 << 2;
        // Control keeps 5 on the bar, at index 3, and moves 3 and 4 into More.
        QTest::newRow("control") << "control" << true << false << QList<int>{0, 1, 2, 5}
                                 << QList<int>{3, 4, 7, 6} << 5 << 3;
        QTest::newRow("prime") << "prime" << false << false << QList<int>{0, 1, 3, 4} << QList<int>{5, 6} << 5
                               << 4;
        // Cable's bar has only 3 entries, so tab 1, which is in More, selects index 3.
        QTest::newRow("cable") << "cable" << true << false << QList<int>{0, 2, 3} << QList<int>{1, 4, 7, 5, 6}
                               << 1 << 3;
        QTest::newRow("lounge") << "lounge" << true << false << QList<int>{0, 2, 3, 4}
                                << QList<int>{1, 7, 5, 6} << 4 << 3;
        QTest::newRow("glass") << "glass" << true << false << QList<int>{0, 1, 3} << QList<int>{2, 4, 7, 5, 6}
                               << 0 << 0;
        QTest::newRow("wall") << "wall" << true << false << QList<int>{0, 1, 3, 4} << QList<int>{2, 7, 5, 6}
                              << 7 << 4;
    }
    void phoneTabs() {
        QFETCH(QString, layout);
        QFETCH(bool, anime);
        QFETCH(bool, companion);
        QFETCH(QList<int>, bar);
        QFETCH(QList<int>, more);
        QFETCH(int, tab);
        QFETCH(int, selected);
        // As with topTabs, the slot name hides kv::phoneTabs, so the call needs the namespace.
        const PhoneTabs tabs = kv::phoneTabs(layout, anime, companion);
        QCOMPARE(tabs.bar, bar);
        QCOMPARE(tabs.more, more);
        QCOMPARE(phoneSelected(tabs, tab), selected);
    }

    // The items are locals declared parent first. They are therefore destroyed child first, so
    // each child is gone before its parent would delete it. The nav is found from view through two
    // levels of parents. The unparented item finds nothing.
    void shellNavMarker() {
        ShellNav nav;
        QQuickItem page(&nav);
        QQuickItem view(&page);
        QQuickItem pushed; // a screen over the shell, not under it
        QCOMPARE(ShellNav::maybeOf(&view), &nav);
        QCOMPARE(ShellNav::maybeOf(&pushed), nullptr);

        auto *attached = new ShellNavAttached(&view); // what `ShellNav.` in QML reads
        auto *none = new ShellNavAttached(&pushed);
        QVERIFY(attached->present());
        QVERIFY(!none->present());
        // One spy counts requests reaching the nav. The other counts change notifications on the
        // attached object.
        QSignalSpy requested(&nav, &ShellNav::selectRequested);
        QSignalSpy changed(attached, &ShellNavAttached::changed);
        // select on an attached object that has a nav returns true and forwards the destination
        // once, as the signal's first argument.
        QVERIFY(attached->select(5));
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).toInt(), 5);
        QVERIFY(!none->select(5)); // a shortcut there does nothing
        QCOMPARE(requested.size(), 1);
        // Setting the same tab twice emits changed only once, so listeners hear only real changes.
        nav.setTab(5);
        QCOMPARE(attached->tab(), 5);
        QCOMPARE(changed.size(), 1);
        nav.setTab(5);
        QCOMPARE(changed.size(), 1);
    }
};

// QTEST_MAIN supplies main(). The moc include is required because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestNavBars)
#include "tst_nav_bars.moc"
