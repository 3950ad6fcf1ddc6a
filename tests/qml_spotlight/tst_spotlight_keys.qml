import QtQuick
import QtTest
import SpotlightTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Shellnav
import Kestrovane.Spotlight

// The spotlight wall driven by keys over the demo catalogue, below a stand-in for the shell's top
// bar and inside a shell marker that records the tab asked for: the first control focused on
// arrival, chips, tiles, the details buttons and the top bar in the wide arrangement; the search
// pill, the grid and the resume bar in the narrow one; a browse tab's channels opened with their
// section as the queue; the item menu; Back left to the shell.
TestCase {
    id: tc
    name: "SpotlightKeys"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: homePage
        TvScope {
            id: scope
            width: tc.width
            height: tc.height
            property alias wall: wall
            property alias nav: nav
            property int asked: -1
            property int backs: 0
            Keys.onEscapePressed: scope.backs += 1
            ShellNav {
                id: nav
                anchors.fill: parent
                onSelectRequested: t => scope.asked = t
                FocusSurface {
                    objectName: "topBar"
                    width: 200
                    height: 40
                }
                SpotlightHome {
                    id: wall
                    y: 50
                    width: parent.width
                    height: parent.height - 50
                }
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }
    Component {
        id: browsePage
        TvScope {
            width: tc.width
            height: tc.height
            property alias wall: wall
            property string kind: "live"
            SpotlightBrowse {
                id: wall
                anchors.fill: parent
                kind: parent.kind
            }
        }
    }

    SignalSpy {
        id: routes
        target: ItemRouter
        signalName: "requested"
    }

    function init() {
        SpotlightTest.reset()
        routes.clear()
        tc.width = 1000
    }
    function cleanup() {
        SpotlightTest.reset()
        tc.width = 1000
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }
    function open(page, props) {
        const root = createTemporaryObject(page, tc.parent, props || {})
        waitForRendering(root)
        root.wall.forceActiveFocus()
        return root
    }
    function details(root, name) {
        return findChild(root.wall, name)
    }

    function test_wideChipsTilesDetails() {
        const root = open(homePage)
        const view = root.wall.view
        verify(view.wide)
        // The first control (the first chip: the details buttons lie lower) takes the focus.
        tryCompare(root.Window, "activeFocusItem", view.chips.itemAtIndex(0))
        verify(!findChild(view, "searchPill").visible)
        verify(!findChild(view, "resumeBar").visible)
        compare(view.model.titles, ["All", "Movies", "Live"])
        // Along the chips; OK chooses Movies.
        keyClick(Qt.Key_Right)
        compare(root.Window.activeFocusItem, view.chips.itemAtIndex(1))
        keyClick(Qt.Key_Return)
        compare(view.model.chosen, 1)
        // Down into the grid: the focused tile is the one the details describe.
        keyClick(Qt.Key_Down)
        compare(focused(root), "tile-" + SpotlightTest.filmKey(0))
        compare(details(root, "detailsName").text, SpotlightTest.filmName(0))
        keyClick(Qt.Key_Right)
        compare(focused(root), "tile-" + SpotlightTest.filmKey(1))
        compare(details(root, "detailsName").text, SpotlightTest.filmName(1))
        compare(details(root, "detailsPlot").text, view.model.plot)
        // Left from the first tile: the details buttons; OK on My list adds the previewed film.
        keyClick(Qt.Key_Left)
        compare(focused(root), "tile-" + SpotlightTest.filmKey(0))
        keyClick(Qt.Key_Left)
        verify(focused(root) === "detailsPlay" || focused(root) === "detailsList", focused(root))
        if (focused(root) === "detailsPlay")
            keyClick(Qt.Key_Right)
        compare(focused(root), "detailsList")
        keyClick(Qt.Key_Return)
        tryVerify(() => SpotlightTest.filmFavourite(0))
        compare(view.model.listLabel, "In My list")
        // Play opens the previewed film with no queue.
        keyClick(Qt.Key_Left)
        compare(focused(root), "detailsPlay")
        keyClick(Qt.Key_Return)
        compare(routes.count, 1)
        compare(routes.signalArguments[0][0].key, SpotlightTest.filmKey(0))
        compare(routes.signalArguments[0][0].queue, 0)
        // Right along the buttons and on to the grid, up to the chips, and up out of the view to
        // the bar above.
        keyClick(Qt.Key_Right)
        compare(focused(root), "detailsList")
        keyClick(Qt.Key_Right)
        verify(focused(root).startsWith("tile-") || focused(root).startsWith("chip"), focused(root))
        for (let i = 0; i < 4 && focused(root) !== "topBar"; ++i)
            keyClick(Qt.Key_Up)
        compare(focused(root), "topBar")
        // Back is the shell's: the view leaves it.
        root.wall.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(root.backs, 1)
    }

    function test_narrowPillGridResumeBar() {
        SpotlightTest.watchFilm(2)
        tc.width = 600
        tryCompare(tc.Window, "width", 600)
        const root = open(homePage)
        const view = root.wall.view
        tryCompare(view, "wide", false)
        tryCompare(root.Window, "activeFocusItem", findChild(view, "searchPill"))
        verify(!findChild(view, "spotlightDetails").visible)
        compare(view.model.titles[1], "Continue")
        // The bar floats 8 pixels over the bottom, the grid ends 64 pixels above it.
        const bar = findChild(view, "resumeBar")
        verify(bar.visible)
        compare(findChild(bar, "resumeName").text, SpotlightTest.filmName(2))
        compare(findChild(bar, "resumeLine").text, "Continue watching")
        compare(bar.y + bar.height, view.height - 8)
        compare(view.grid.y + view.grid.height, view.height - 64)
        // OK on the pill asks the shell for the Search tab.
        keyClick(Qt.Key_Return)
        compare(root.asked, 5)
        keyClick(Qt.Key_Down)
        compare(root.Window.activeFocusItem, view.chips.itemAtIndex(0))
        keyClick(Qt.Key_Down)
        compare(focused(root), "tile-" + SpotlightTest.filmKey(2))
        // Down the grid to the resume bar, and back up into the grid.
        for (let i = 0; i < 6 && focused(root) !== "resumeBar"; ++i)
            keyClick(Qt.Key_Down)
        compare(focused(root), "resumeBar")
        keyClick(Qt.Key_Return)
        compare(routes.count, 1)
        compare(routes.signalArguments[0][0].key, SpotlightTest.filmKey(2))
        keyClick(Qt.Key_Up)
        verify(focused(root).startsWith("tile-"), focused(root))
    }

    function test_noResumeBarWithoutRecents() {
        tc.width = 600
        tryCompare(tc.Window, "width", 600)
        const root = open(homePage)
        const view = root.wall.view
        tryCompare(view, "wide", false)
        verify(!findChild(view, "resumeBar").visible)
        compare(view.grid.y + view.grid.height, view.height)
    }

    function test_longPressOpensTheItemMenu() {
        const root = open(homePage)
        const view = root.wall.view
        tryCompare(root.Window, "activeFocusItem", view.chips.itemAtIndex(0))
        keyClick(Qt.Key_Down)
        verify(focused(root).startsWith("tile-"), focused(root))
        keyClick(Qt.Key_Menu)
        tryCompare(findChild(root, "host"), "count", 1)
    }

    function test_liveTabQueuesItsSection() {
        const root = open(browsePage, { kind: "live" })
        const view = root.wall.view
        verify(!root.wall.filterBar.visible)
        compare(view.model.titles, ["All", "Demo Channels"])
        tryCompare(root.Window, "activeFocusItem", view.chips.itemAtIndex(0))
        keyClick(Qt.Key_Down)
        compare(focused(root), "tile-" + SpotlightTest.liveKey(0))
        const tile = root.Window.activeFocusItem
        fuzzyCompare(tile.width / tile.height, 1.6, 0.02)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(routes.count, 1)
        compare(routes.signalArguments[0][0].key, SpotlightTest.liveKey(1))
        compare(routes.signalArguments[0][0].queue, 3)
    }

    function test_filmTabUnderItsFilterBar() {
        const root = open(browsePage, { kind: "movie" })
        const view = root.wall.view
        verify(root.wall.filterBar.visible)
        verify(view.y >= root.wall.filterBar.height)
        compare(view.model.titles, ["All", "Open Movies"])
        const tile = findChild(view, "tile-" + SpotlightTest.filmKey(0))
        fuzzyCompare(tile.width / tile.height, 2 / 3, 0.02)
    }

    function test_emptyTab() {
        const root = open(browsePage, { kind: "series" })
        const view = root.wall.view
        verify(findChild(view, "nothingNote").visible)
        verify(!view.chips.visible)
        verify(root.wall.filterBar.visible)
    }
}
