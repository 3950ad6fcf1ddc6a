import QtQuick
import QtTest
import SearchTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shell

// The search tab inside the shell over the demo catalogue, by keys and by the mouse: the field
// focused on arrival (its display in TV mode), typing into results, Down through the kind chips,
// the Filters button and the panel to the tiles and Up again, a tile opened with its queue and
// the query remembered, the item menu, the recent searches and their Clear, Clear of the field,
// the no-match text.
TestCase {
    id: tc
    name: "SearchKeys"
    when: windowShown
    width: 1100
    height: 760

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
        SearchTest.reset()
    }

    function focused(root) {
        return root.Window.activeFocusItem
    }
    function inside(item, ancestor) {
        for (let p = item; p; p = p.parent)
            if (p === ancestor)
                return true
        return false
    }
    function make(tv) {
        const root = createTemporaryObject(page, tc.parent, { tv: tv })
        const tab = findChild(root.shell, "tabPage5")
        tryVerify(() => tab.item !== null)
        waitForRendering(root)
        return tab.item
    }
    function type(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }
    // The focused item is the named one inside the named row.
    function focusedIn(screen, name, row) {
        const item = focused(screen)
        return item !== null && item.objectName === name && inside(item, findChild(screen, row))
    }

    function test_keys() {
        const screen = make(false)
        const search = screen.model
        // Arrival: the field, ready for typing; no recent search yet, so the hint.
        tryVerify(() => screen.bar.field.input.activeFocus)
        verify(findChild(screen, "searchHint").visible)
        verify(search.canDiscover)
        verify(findChild(screen, "discoverButton").visible)
        type("demo")
        compare(search.query, "demo")
        tryVerify(() => screen.results.shown)
        verify(!findChild(screen, "searchHint").visible)
        // Down: the kind chips; Channels chosen by keys.
        keyClick(Qt.Key_Down)
        verify(focusedIn(screen, "chip0", "kindChips"))
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(search.kind, 1)
        // Down: Filters, which opens the panel.
        keyClick(Qt.Key_Down)
        compare(focused(screen).objectName, "filtersButton")
        compare(focused(screen).text, "Filters")
        keyClick(Qt.Key_Return)
        verify(search.filtersShown)
        tryVerify(() => findChild(screen, "filterPanel").visible)
        waitForRendering(screen)
        // Through sort and rating to the categories of the channels; the second chosen.
        keyClick(Qt.Key_Down)
        verify(focusedIn(screen, "chip0", "sortChips"))
        keyClick(Qt.Key_Down)
        verify(focusedIn(screen, "chip0", "ratingChips"))
        keyClick(Qt.Key_Down)
        verify(focusedIn(screen, "chip0", "categoryChips"))
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(search.category, 1)
        compare(findChild(screen, "filtersButton").text, "Filters (1)")
        // Down to the tile below the chip, the second channel; OK opens it with the three as its
        // queue.
        const chip = findChild(findChild(screen, "categoryChips"), "chip1")
        keyClick(Qt.Key_Down)
        const tile = focused(screen)
        compare(tile.objectName, "result-live-1")
        const below = chip.mapToItem(tile, chip.width / 2, 0).x
        verify(below >= 0 && below <= tile.width)
        keyClick(Qt.Key_Return)
        compare(SearchTest.opened(), ["Demo Channel 2"])
        compare(SearchTest.lastQueue(), 3)
        compare(SearchTest.searches(), ["demo"])
        // The menu key: the channel's sheet; Escape closes it.
        const host = findChild(screen.Window.contentItem, "host")
        keyClick(Qt.Key_Menu)
        tryCompare(host, "count", 1)
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        tryVerify(() => focused(screen) && focused(screen).objectName === "result-live-1")
        // Up: back to the category chip last chosen.
        keyClick(Qt.Key_Up)
        verify(focusedIn(screen, "chip1", "categoryChips"))
    }

    function test_mouse() {
        SearchTest.remember("bunny")
        SearchTest.remember("sintel")
        const screen = make(false)
        const search = screen.model
        verify(!findChild(screen, "searchHint").visible)
        // A recent search chosen: it fills the field and shows its results.
        const chip = findChild(screen, "recent1")
        verify(chip.visible)
        mouseClick(chip)
        compare(search.query, "bunny")
        compare(screen.bar.field.text, "bunny")
        compare(screen.bar.field.input.cursorPosition, 5)
        tryVerify(() => findChild(screen, "result-movie-0") !== null)
        compare(SearchTest.searches(), ["sintel", "bunny"])
        // A tile clicked opens the film without a queue and remembers the query.
        mouseClick(findChild(screen, "result-movie-0"))
        compare(SearchTest.opened(), ["Big Buck Bunny"])
        compare(SearchTest.lastQueue(), 0)
        compare(SearchTest.searches(), ["bunny", "sintel"])
        // Clear of the field: the recent searches again; their Clear: the hint.
        mouseClick(findChild(screen, "clearQuery"))
        compare(screen.bar.field.text, "")
        compare(search.query, "")
        verify(!findChild(screen, "clearQuery").visible)
        verify(findChild(screen, "recentSearches").visible)
        mouseClick(findChild(screen, "clearRecents"))
        compare(SearchTest.searches(), [])
        tryVerify(() => findChild(screen, "searchHint").visible)
        // Typed into the field: nothing matches.
        mouseClick(screen.bar.field.input)
        type("zq")
        verify(findChild(screen, "noMatch").visible)
        compare(findChild(screen, "noMatch").text, "Nothing matched \"zq\".")
        // The panel with the kind All: the category hint; Movies by the mouse.
        mouseClick(findChild(screen, "filtersButton"))
        tryVerify(() => findChild(screen, "categoryHint").visible)
        waitForRendering(screen)
        mouseClick(findChild(findChild(screen, "kindChips"), "chip2"))
        compare(search.kind, 2)
        verify(!findChild(screen, "categoryHint").visible)
        compare(findChild(screen, "noMatch").text, "Nothing matched \"zq\" with these filters.")
    }

    function test_tvMode() {
        const screen = make(true)
        const field = screen.bar.field
        // Arrival: the field's display, not the editing; the arrows move on at once.
        tryVerify(() => field.display.activeFocus)
        verify(!field.editing)
        keyClick(Qt.Key_Down)
        verify(focusedIn(screen, "chip0", "kindChips"))
        keyClick(Qt.Key_Up)
        verify(field.display.activeFocus)
        // OK opens the field; Enter submits, remembers and gives the display back.
        keyClick(Qt.Key_Return)
        verify(field.editing)
        type("sintel")
        keyClick(Qt.Key_Return)
        compare(SearchTest.searches(), ["sintel"])
        tryVerify(() => field.display.activeFocus)
        tryVerify(() => findChild(screen, "result-movie-0") !== null)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(focused(screen).objectName, "filtersButton")
        keyClick(Qt.Key_Down)
        compare(focused(screen).objectName, "result-movie-0")
    }
}
