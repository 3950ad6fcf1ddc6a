import QtQuick
import QtTest
import HomeTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Home

// The home driven by keys over the demo catalogue, below a stand-in for the shell's top bar: the
// first focus, moving along a shelf and down and up the shelves, Up on the topmost row leaving the
// home (the shell then focuses its top bar), My list from the featured title, and in TV mode the
// focused tile, grown, clear of its shelf's heading and of the next one's.
TestCase {
    id: tc
    name: "HomeKeys"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: page
        TvScope {
            id: scope
            width: 1000
            height: 700
            property alias home: home
            property alias topBar: topBar
            property int exits: 0
            FocusSurface {
                id: topBar
                objectName: "topBar"
                width: 200
                height: 40
            }
            LayoutHome {
                id: home
                y: 50
                width: 1000
                height: 650
                onExitUp: {
                    scope.exits += 1
                    topBar.forceActiveFocus()
                }
            }
        }
    }

    function init() {
        HomeTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function open() {
        const root = createTemporaryObject(page, tc.parent)
        waitForRendering(root)
        root.home.forceActiveFocus()
        return root
    }

    function test_marqueeAlongAndDown() {
        const root = open()
        tryCompare(root.home, "view", "marquee")
        // The first focus: Play on the featured title.
        tryVerify(() => focused(root) === "heroPlay")
        keyClick(Qt.Key_Right)
        compare(focused(root), "heroList")
        // Down to the channels, then along them to the last one.
        keyClick(Qt.Key_Down)
        verify(focused(root).startsWith("tile-live:"), focused(root))
        for (let i = 0; i < 3 && focused(root) !== "tile-" + HomeTest.liveKey(0); ++i)
            keyClick(Qt.Key_Left)
        compare(focused(root), "tile-" + HomeTest.liveKey(0))
        keyClick(Qt.Key_Right)
        compare(focused(root), "tile-" + HomeTest.liveKey(1))
        keyClick(Qt.Key_Right)
        compare(focused(root), "tile-" + HomeTest.liveKey(2))
        keyClick(Qt.Key_Right)
        compare(focused(root), "tile-" + HomeTest.liveKey(2))
        // Down to the films (the row scrolls into view), and back up.
        keyClick(Qt.Key_Down)
        verify(focused(root).startsWith("tile-movie:"), focused(root))
        for (let i = 0; i < 3 && focused(root) !== "tile-" + HomeTest.filmKey(0); ++i)
            keyClick(Qt.Key_Left)
        compare(focused(root), "tile-" + HomeTest.filmKey(0))
        keyClick(Qt.Key_Up)
        verify(focused(root).startsWith("tile-live:"), focused(root))
        compare(root.exits, 0)
        // Up to the featured title, and Up again leaves the home: the navigator does not jump
        // to the top bar by itself.
        keyClick(Qt.Key_Up)
        verify(focused(root) === "heroPlay" || focused(root) === "heroList", focused(root))
        keyClick(Qt.Key_Up)
        compare(root.exits, 1)
        compare(focused(root), "topBar")
        // Focus given back: the control the home last had.
        root.home.forceActiveFocus()
        verify(focused(root) === "heroPlay" || focused(root) === "heroList", focused(root))
    }

    function test_denseUpLeavesFromTheFirstShelf() {
        HomeTest.setLayout("control")
        const root = open()
        tryCompare(root.home, "view", "dense")
        tryCompare(root.Window, "activeFocusItem", findChild(root, "tile-" + HomeTest.liveKey(0)))
        keyClick(Qt.Key_Right)
        compare(focused(root), "tile-" + HomeTest.liveKey(1))
        keyClick(Qt.Key_Down)
        verify(focused(root).startsWith("tile-movie:"), focused(root))
        keyClick(Qt.Key_Up)
        verify(focused(root).startsWith("tile-live:"), focused(root))
        keyClick(Qt.Key_Up)
        compare(root.exits, 1)
        compare(focused(root), "topBar")
    }

    function test_layoutsWithoutOwnViewShowMarquee() {
        // A layout whose own home view this build does not have yet.
        const unbuilt = ["bento", "mosaic", "tonight", "globe", "playground", "console", "deck", "lounge",
                         "madlib", "matchday", "hub", "daylight", "indexList", "glass", "easy"]
            .filter(key => HomeRoutes.viewShown(key) === "marquee")
        if (unbuilt.length === 0)
            skip("every layout has its own home view")
        HomeTest.setLayout(unbuilt[0])
        const root = open()
        compare(root.home.view, "marquee")
        tryVerify(() => focused(root) === "heroPlay")
    }

    function test_myListFromTheFeaturedTitle() {
        const root = open()
        tryVerify(() => focused(root) === "heroPlay")
        const home = root.home.shelves.model
        verify(home.rowIds().indexOf("mylist") < 0)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(home.rowIds()[1], "mylist")
        compare(findChild(root, "heroList").semanticsLabel, "In My list")
        compare(focused(root), "heroList")
        keyClick(Qt.Key_Return)
        verify(home.rowIds().indexOf("mylist") < 0)
        compare(findChild(root, "heroList").semanticsLabel, "My list")
        compare(focused(root), "heroList")
    }

    // The rows made anew for another layout while scrolled down: back at the top, the first
    // control focused.
    function test_layoutChangeBackToTop() {
        const root = open()
        root.home.height = 260
        tryVerify(() => focused(root) === "heroPlay")
        HomeTest.setLayout("control")
        tryCompare(root.home, "view", "dense")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        const list = root.home.shelves.list
        verify(list.contentY > -list.topMargin + 20, "scrolled " + list.contentY)
        HomeTest.setTv(true)
        HomeTest.setLayout("marquee")
        tryCompare(root.home, "view", "marquee")
        tryVerify(() => focused(root) === "heroPlay", 2000, focused(root))
        tryVerify(() => list.contentY === list.originY - list.topMargin, 2000, "at " + list.contentY)
        verify(findChild(root, "heroPlay").visible)
    }

    function inWindow(item: Item): rect {
        return item.mapToItem(null, 0, 0, item.width, item.height)
    }
    // The shelf a tile sits in, and the one after it in the home (null for the last).
    function shelfOf(tile: Item): Item {
        for (let p = tile.parent; p; p = p.parent)
            if (p.rowHeight !== undefined && p.growRoom !== undefined)
                return p
        return null
    }
    // The shelf's heading: its text showing the shelf's title.
    function headingOf(shelf: Item): Item {
        for (let i = 0; i < shelf.children.length; ++i) {
            const text = shelf.children[i] as Text
            if (text !== null && text.text === shelf.title)
                return text
        }
        return null
    }

    // In TV mode the focused tile grows by 12 %: walking down the shelves by keys, the grown tile
    // stays below its shelf's heading and above the next shelf's ("Movies" is never cut).
    function test_tvGrownTileClearOfTheHeadings() {
        HomeTest.setTv(true)
        const root = createTemporaryObject(page, tc.parent, { tv: true })
        waitForRendering(root)
        root.home.forceActiveFocus()
        tryCompare(root.home, "view", "marquee")
        tryVerify(() => focused(root) === "heroPlay")
        keyClick(Qt.Key_Down)
        const liveTile = root.Window.activeFocusItem
        verify(focused(root).startsWith("tile-live:"), focused(root))
        tryCompare(liveTile, "scale", 1.12)
        waitForRendering(root)
        const liveShelf = shelfOf(liveTile)
        verify(liveShelf)
        let tile = inWindow(liveTile)
        let heading = inWindow(headingOf(liveShelf))
        verify(tile.y >= heading.y + heading.height, "tile top " + tile.y + ", heading bottom " + (heading.y + heading.height))
        keyClick(Qt.Key_Down)
        const filmTile = root.Window.activeFocusItem
        verify(focused(root).startsWith("tile-movie:"), focused(root))
        const filmShelf = shelfOf(filmTile)
        verify(filmShelf && filmShelf !== liveShelf)
        compare((headingOf(filmShelf) as Text).text, "Movies")
        tryCompare(filmTile, "scale", 1.12)
        waitForRendering(root)
        tile = inWindow(filmTile)
        heading = inWindow(headingOf(filmShelf))
        verify(tile.y >= heading.y + heading.height, "tile top " + tile.y + ", heading bottom " + (heading.y + heading.height))
        // Back up: the grown channel tile ends above the "Movies" heading.
        keyClick(Qt.Key_Up)
        compare(root.Window.activeFocusItem, liveTile)
        tryCompare(liveTile, "scale", 1.12)
        tryCompare(filmTile, "scale", 1.0)
        waitForRendering(root)
        tile = inWindow(liveTile)
        heading = inWindow(headingOf(filmShelf))
        verify(tile.y + tile.height <= heading.y, "tile bottom " + (tile.y + tile.height) + ", Movies heading top " + heading.y)
    }
}
