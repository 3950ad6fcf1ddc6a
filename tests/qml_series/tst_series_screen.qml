import QtQuick
import QtTest
import SeriesTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// The series page as a page of the navigation stack, driven by keys and by the mouse: the continue
// button focused on arrival, down to the tabs, the season chips and the rows, OK plays, the menu
// key turns a mark over and keeps the focus, Back leaves.
TestCase {
    id: tc
    name: "SeriesScreen"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: page
        TvScope {
            width: 1000
            height: 700
            FocusSurface {
                objectName: "opener"
                width: 100
                height: 40
            }
            PageHost {
                anchors.fill: parent
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function init() {
        SeriesTest.reset()
    }
    function cleanup() {
        SeriesTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }
    // Whether the focused item lies inside the item of that name.
    function focusedIn(root, name) {
        for (let p = root.Window.activeFocusItem; p; p = p.parent)
            if (p.objectName === name)
                return true
        return false
    }

    function open() {
        const root = createTemporaryObject(page, tc.parent)
        findChild(root, "opener").forceActiveFocus()
        verify(SeriesTest.openSeriesPage())
        tryVerify(() => focused(root) === "continueButton")
        waitForRendering(root)
        return root
    }

    function test_keys() {
        const root = open()
        compare(findChild(root, "continueButton").text, "Continue S1 · E1")
        keyClick(Qt.Key_Down)  // the tabs
        verify(focusedIn(root, "seriesTabs"))
        compare(focused(root), "chip0")
        keyClick(Qt.Key_Down)  // the season chips
        verify(focusedIn(root, "seasonChips"))
        compare(focused(root), "chip0")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)  // Season 2: its rows, the chip keeps the focus
        compare(SeriesTest.shownSeason(), 2)
        verify(focusedIn(root, "seasonChips"))
        compare(focused(root), "chip1")
        compare(findChild(root, "seasonLine").text, "3 episodes · 0 watched")
        // Down reaches the first row (by way of Mark season when it lies in between).
        keyClick(Qt.Key_Down)
        if (focused(root) === "markSeasonButton")
            keyClick(Qt.Key_Down)
        compare(focused(root), "episodeRow0")
        keyClick(Qt.Key_Down)
        compare(focused(root), "episodeRow1")
        // The menu key turns the mark of episode 2.2 over; the row keeps the focus.
        keyClick(Qt.Key_Menu)
        verify(SeriesTest.watched(4))
        tryCompare(findChild(root, "seasonLine"), "text", "3 episodes · 1 watched")
        compare(focused(root), "episodeRow1")
        compare(findChild(root, "continueButton").text, "Continue S2 · E3")
        keyClick(Qt.Key_Menu)
        verify(!SeriesTest.watched(4))
        compare(focused(root), "episodeRow1")
        // OK plays it, from the beginning.
        keyClick(Qt.Key_Return)
        compare(SeriesTest.played(), SeriesTest.episodeKey(4))
        compare(SeriesTest.playedAt(), undefined)
        // Back leaves the page; the focus goes back.
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
        compare(focused(root), "opener")
    }

    function test_continueAndMarkSeason() {
        const root = open()
        keyClick(Qt.Key_Return)  // the continue button plays S1 E1
        compare(SeriesTest.played(), SeriesTest.episodeKey(0))
        // Mark season watched by keys: the season's marks, the season stays, the label turns.
        const mark = findChild(root, "markSeasonButton")
        mark.forceActiveFocus()
        compare(mark.text, "Mark season watched")
        keyClick(Qt.Key_Return)
        verify(SeriesTest.watched(0) && SeriesTest.watched(1) && SeriesTest.watched(2))
        verify(!SeriesTest.watched(3))
        tryCompare(mark, "text", "Mark season not watched")
        compare(SeriesTest.shownSeason(), 1)
        compare(focused(root), "markSeasonButton")
        compare(findChild(root, "continueButton").text, "Continue S2 · E1")
    }

    function test_mouse() {
        const root = open()
        const row = findChild(root, "episodeRow2")
        verify(row)
        findChild(root, "seriesScreen").reveal(row)  // (below the fold of a 700 px window)
        waitForRendering(root)
        mouseClick(row)
        compare(SeriesTest.played(), SeriesTest.episodeKey(2))
        // The Details tab by a click: the facts table shows.
        const tabs = findChild(root, "seriesTabs")
        const details = findChild(tabs, "chip4")
        findChild(root, "seriesScreen").reveal(tabs)
        waitForRendering(root)
        mouseClick(details)
        const facts = findChild(root, "seriesFacts")
        tryVerify(() => facts.visible)
        const back = findChild(root, "heroBack")
        findChild(root, "seriesScreen").reveal(back)
        waitForRendering(root)
        mouseClick(back)
        tryCompare(Pages, "depth", 0)
    }
}
