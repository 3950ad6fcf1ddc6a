import QtQuick
import QtTest
import ShellTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shell

// The shell over the demo catalogue, driven by keys and the mouse: across the tabs of the top bar
// and the side rail, down into a tab's content and up to the bar again, Back, the tabs kept once
// built, the browse grid's tiles, the bottom bar of a narrow window and the crash notice.
TestCase {
    id: tc
    name: "Shell"
    when: windowShown
    width: 1100
    height: 700

    Component {
        id: page
        TvScope {
            id: scope
            property alias shell: shell
            width: tc.width
            height: tc.height
            tv: false
            Shell {
                id: shell
                anchors.fill: parent
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function init() {
        ShellTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item : null
    }
    function inside(item, ancestor) {
        for (let p = item; p; p = p.parent)
            if (p === ancestor)
                return true
        return false
    }
    function isNavTab(item) {
        return item !== null && item.pill !== undefined && item.square !== undefined
    }
    function tabPage(root, t) {
        return findChild(root.shell, "tabPage" + t)
    }
    function make(startTab) {
        ShellTest.setNumber("startTab", startTab)
        const root = createTemporaryObject(page, tc.parent)
        waitForRendering(root)
        return root
    }

    function test_topBarKeys() {
        ShellTest.setText("layout", "control")
        const root = make(1)
        const st = root.shell.shellState
        compare(st.tab, 1)
        const live = tabPage(root, 1)
        tryVerify(() => live.item !== null && live.item.current.model.count === 3)
        // The tab's content holds the focus: the control room's first channel row.
        tryVerify(() => focused(root) && focused(root).objectName === "channelRow0")
        // Up, through the filter bar, to the bar's selected tab.
        for (let i = 0; i < 6 && !isNavTab(focused(root)); ++i)
            keyClick(Qt.Key_Up)
        verify(isNavTab(focused(root)))
        for (let i = 0; i < 8 && focused(root).label !== "Home"; ++i)
            keyClick(Qt.Key_Left)
        compare(focused(root).label, "Home")
        keyClick(Qt.Key_Right)
        compare(focused(root).label, "Live")
        verify(focused(root).selected)
        keyClick(Qt.Key_Right)
        compare(focused(root).label, "Guide")
        keyClick(Qt.Key_Return)
        compare(st.tab, 2)
        compare(ShellTest.lastTab(), 2)
        verify(tabPage(root, 2).visible && !tabPage(root, 1).visible)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(focused(root).label, "Home")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(st.tab, 3)
        // Down into the films' tab, Up back to the bar.
        keyClick(Qt.Key_Down)
        verify(inside(focused(root), tabPage(root, 3)))
        for (let i = 0; i < 6 && !isNavTab(focused(root)); ++i)
            keyClick(Qt.Key_Up)
        verify(isNavTab(focused(root)))
        // Back on a desktop window with this layout is not caught.
        keyClick(Qt.Key_Escape)
        compare(st.tab, 3)
    }

    // Typing in the filter field: the grid's tiles show the matches from the first (the tiles it
    // had, given their new items), nothing with a note, and every channel again once cleared.
    function test_filterFillsTheGrid() {
        ShellTest.setText("layout", "marquee")
        const root = make(1)
        const live = tabPage(root, 1)
        tryVerify(() => live.item !== null && live.item.current.model.count === 3)
        const grid = live.item.current.grid
        const model = live.item.current.model
        function shown() {
            const out = []
            for (let i = 0; i < grid.count; ++i) {
                const t = grid.itemAtIndex(i)
                out.push(t && t.visible ? t.item.name : "")
            }
            return out
        }
        const all = ["Demo Channel 1", "Demo Channel 2", "Demo Channel 3"]
        tryVerify(() => JSON.stringify(shown()) === JSON.stringify(all))
        const first = grid.itemAtIndex(0)
        mouseClick(findChild(live.item, "filterField"))
        keyClick("3")
        tryCompare(model, "count", 1)
        compare(shown(), ["Demo Channel 3"])
        verify(grid.itemAtIndex(0) === first)
        // The tiles no longer needed are kept aside, out of sight and out of reach.
        function visibleTiles() {
            let n = 0
            for (let i = 0; i < grid.contentItem.children.length; ++i) {
                const c = grid.contentItem.children[i]
                if (c.visible && c.objectName.startsWith("tile"))
                    ++n
            }
            return n
        }
        tryVerify(() => visibleTiles() === 1)
        // Down, past the chips, reaches the one tile shown.
        for (let i = 0; i < 3 && focused(root) !== first; ++i)
            keyClick(Qt.Key_Down)
        compare(focused(root), first)
        mouseClick(findChild(live.item, "filterField"))
        keyClick(Qt.Key_End)
        keyClick("z")
        tryCompare(model, "count", 0)
        verify(findChild(live.item, "noMatchNote").visible)
        keyClick(Qt.Key_Backspace)
        keyClick(Qt.Key_Backspace)
        tryCompare(model, "count", 3)
        tryVerify(() => JSON.stringify(shown()) === JSON.stringify(all))
        compare(grid.contentY, -grid.topMargin)
    }

    function test_backInTvMode() {
        ShellTest.setText("layout", "control")
        ShellTest.setText("tvMode", "on")
        const root = make(2)
        root.tv = true
        const st = root.shell.shellState
        compare(st.tab, 2)
        tryVerify(() => focused(root) !== null && inside(focused(root), tabPage(root, 2)))
        keyClick(Qt.Key_Escape)
        compare(st.tab, 0)
        keyClick(Qt.Key_Escape)  // not caught on Home
        compare(st.tab, 0)
    }

    function test_railKeysAndMouse() {
        const root = make(0)
        const st = root.shell.shellState
        verify(findChild(root.shell, "shellRail").visible)
        verify(!findChild(root.shell, "shellTopNav").visible)
        // The focus coming into the rail lands on the selected entry.
        findChild(root.shell, "rail1").forceActiveFocus()
        tryVerify(() => focused(root).objectName === "rail0")
        keyClick(Qt.Key_Down)
        compare(focused(root).objectName, "rail1")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(st.tab, 3)
        // Right into the content, Left back to the rail.
        keyClick(Qt.Key_Right)
        verify(inside(focused(root), tabPage(root, 3)))
        for (let i = 0; i < 4 && !focused(root).objectName.startsWith("rail"); ++i)
            keyClick(Qt.Key_Left)
        // Back on the rail at the selected entry, wherever the arrow came from.
        tryVerify(() => focused(root).objectName === "rail3")
        // The ends of the rail keep the focus.
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Up)
        compare(focused(root).objectName, "rail0")
        const rail = findChild(root.shell, "shellRail")
        const last = "rail" + rail.order[rail.order.length - 1]
        findChild(root.shell, last).forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root).objectName, last)
        // The mouse: the Live destination, then a tile opens its channel with the list as the queue.
        mouseClick(findChild(root.shell, "rail1"))
        compare(st.tab, 1)
        const live = tabPage(root, 1).item.current
        tryVerify(() => live.grid.count === 3)
        waitForRendering(root)
        mouseClick(findChild(live.grid, "tile2"))
        compare(ShellTest.opened(), [ShellTest.liveKey(2)])
        compare(ShellTest.lastQueue(), 3)
        // Enter on a focused tile opens it too.
        findChild(live.grid, "tile0").forceActiveFocus()
        wait(750)  // beyond the navigation guard
        keyClick(Qt.Key_Return)
        compare(ShellTest.opened().length, 2)
    }

    function test_tabsAreKept() {
        const root = make(1)
        const st = root.shell.shellState
        compare(tabPage(root, 3).item, null)  // never shown, never made
        const live = tabPage(root, 1).item.current
        tryVerify(() => live !== null && live.model.count === 3)
        live.model.chooseChip(1)
        compare(live.model.chip, 1)
        st.select(3)
        verify(tabPage(root, 3).item !== null)
        st.select(1)
        compare(tabPage(root, 1).item.current, live)  // the very same page, with its choice
        compare(live.model.chip, 1)
        // The demo has no series: the Series tab says so, without a filter bar or chips.
        st.select(4)
        const series = tabPage(root, 4).item
        verify(findChild(series, "nothingNote").visible)
        verify(!findChild(series, "categoryChips").visible)
    }

    function test_narrowWindow() {
        ShellTest.setText("layout", "cable")
        const root = make(1)
        root.width = 600
        waitForRendering(root)
        verify(findChild(root.shell, "shellPhoneNav").visible)
        verify(!findChild(root.shell, "shellHubBar").visible)
        root.width = 1100
        waitForRendering(root)
        verify(findChild(root.shell, "shellHubBar").visible)
        // The guard of the cable layout holds in both.
        tryVerify(() => focused(root) !== null)
        keyClick(Qt.Key_Escape)
        compare(root.shell.shellState.tab, 0)
        verify(!findChild(root.shell, "shellHubBar").visible)  // no bar on Home
    }

    // Opened, the shell focuses the first control of its tab (not nothing, so that the first arrow
    // would land on the rail).
    function test_opensWithItsFirstControlFocused_data() {
        return [
            { tag: "home", layout: "marquee", tab: 0 },
            { tag: "live", layout: "marquee", tab: 1 },
            { tag: "home, top bar", layout: "spotlight", tab: 0 },
        ]
    }
    function test_opensWithItsFirstControlFocused(data) {
        ShellTest.setText("layout", data.layout)
        const root = make(data.tab)
        tryVerify(() => focused(root) !== null && Navigator.ownerOf(focused(root)) !== null
                  && inside(focused(root), tabPage(root, data.tab)), 3000,
                  "focused: " + (focused(root) ? focused(root).objectName : "nothing"))
    }

    // Right from the rail enters the grid at its first tile (not the row beside the rail's entry);
    // Down from the filter field enters the chips at the first one (not the one under the field's
    // middle); the tile and chip left last are where the arrows come back to.
    function test_enteringTheGridAndTheChips() {
        const root = make(1)
        const live = tabPage(root, 1)
        tryVerify(() => live.item !== null && live.item.current.model.count === 3)
        waitForRendering(root)
        findChild(root.shell, "rail1").forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(focused(root).objectName, "tile0")
        const field = findChild(live.item, "filterField")
        mouseClick(field)
        verify(inside(focused(root), field))
        keyClick(Qt.Key_Down)
        const chips = findChild(live.item, "categoryChips")
        compare(focused(root), chips.itemAtIndex(0))
        keyClick(Qt.Key_Right)
        compare(focused(root), chips.itemAtIndex(1))
        keyClick(Qt.Key_Down)
        compare(focused(root).objectName, "tile0")
        keyClick(Qt.Key_Up)
        compare(focused(root), chips.itemAtIndex(1))
        // Down from the only row of tiles stays on the page: the side rail is entered by Left only.
        keyClick(Qt.Key_Down)
        compare(focused(root).objectName, "tile0")
        keyClick(Qt.Key_Down)
        verify(inside(focused(root), live))
        keyClick(Qt.Key_Left)
        verify(focused(root).objectName.startsWith("rail"))
    }

    // A launcher layout whose own home this build does not draw: Home shows the default home under
    // the side rail (wide) or the bottom bar with every tab (narrow), so each tab can be reached by
    // keys and by the mouse, and the slim bar over the other tabs leads back Home.
    function test_launcherLayoutReachesEveryTab() {
        ShellTest.setText("layout", "playground")
        const root = make(0)
        const st = root.shell.shellState
        const rail = findChild(root.shell, "shellRail")
        verify(rail.visible)
        for (let i = 0; i < 4 && !(focused(root) && focused(root).objectName.startsWith("rail")); ++i)
            keyClick(Qt.Key_Left)
        compare(focused(root).objectName, "rail0")
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Down)
        compare(focused(root).objectName, "rail3")
        keyClick(Qt.Key_Return)
        compare(st.tab, 3)
        verify(!rail.visible)
        const hub = findChild(root.shell, "shellHubBar")
        verify(hub.visible)
        mouseClick(findChild(hub, "hubHome"))
        compare(st.tab, 0)
        verify(rail.visible)
        mouseClick(findChild(root.shell, "rail6"))
        compare(st.tab, 6)
        // Narrow: the bottom bar and its More sheet offer every tab.
        root.width = 600
        st.select(0)
        waitForRendering(root)
        const phone = findChild(root.shell, "shellPhoneNav")
        verify(phone.visible)
        verify(findChild(phone, "phoneTab1") !== null)
        verify(findChild(phone, "phoneMore") !== null)
    }

    function test_crashNotice() {
        const log = "[12:00:00.000] step begin live a.test auto gpu\n[12:00:00.100] step props\n"
                  + "[12:00:00.200] step open\n"
        ShellTest.leaveCrash(log)
        const root = make(1)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        const notice = findChild(host, "crashNotice")
        verify(findChild(notice, "crashMessage").text.startsWith("Kestrovane closed while starting playback, so Safe"))
        compare(ShellTest.decoder(), "software")
        tryVerify(() => focused(root) !== null && focused(root).objectName === "okButton")
        keyClick(Qt.Key_Left)
        compare(focused(root).objectName, "copyLogButton")
        keyClick(Qt.Key_Return)
        compare(ShellTest.clipboard(), log)
        compare(host.count, 1)  // the notice stays
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
    }
}
