import QtQuick
import QtTest
import AnimeTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav
import Kestrovane.Anime

// The Anime tab below a stand-in for the shell (its navigation marker and a rail control), by keys
// and by the mouse: the current kind's chip focused on arrival, a kind by its chip, down through
// the filter bar to the grid and OK on a tile, a category by the mouse, the note of a filter that
// leaves nothing, and "Browse series" on a library without anime.
TestCase {
    id: tc
    name: "AnimeScreen"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: tab
        TvScope {
            width: 1000
            height: 700
            property alias nav: nav
            property alias content: content
            FocusSurface {
                objectName: "rail"
                width: 80
                height: 40
            }
            ShellNav {
                id: nav
                objectName: "nav"
                x: 100
                width: 900
                height: 700
                FocusScope {
                    id: content
                    anchors.fill: parent
                    AnimeScreen {
                        anchors.fill: parent
                    }
                }
            }
            SheetHost {
                anchors.fill: parent
            }
        }
    }
    Component {
        id: spyOf
        SignalSpy {
            signalName: "selectRequested"
        }
    }

    function init() {
        AnimeTest.reset()
    }
    function cleanup() {
        AnimeTest.reset()
    }

    // The focused item's name, with the name of the chip row it sits in.
    function focused(root) {
        const item = root.Window.activeFocusItem
        if (!item)
            return ""
        for (let p = item.parent; p; p = p.parent) {
            if (p.objectName === "kindChips" || p.objectName === "categoryChips")
                return p.objectName + "/" + item.objectName
        }
        return item.objectName
    }

    function open() {
        const root = createTemporaryObject(tab, tc.parent)
        root.content.forceActiveFocus()
        return root
    }

    function test_keys() {
        const root = open()
        tryVerify(() => focused(root) === "kindChips/chip0")
        const screen = findChild(root, "animeScreen")
        compare(screen.model.kindChips, ["Series  3", "Movies  2"])
        compare(screen.model.categoryChips, ["All", "Anime", "Manga Series"])
        compare(screen.model.count, 3)
        keyClick(Qt.Key_Right)
        compare(focused(root), "kindChips/chip1")
        keyClick(Qt.Key_Return)
        compare(screen.model.kindChip, 1)
        compare(screen.model.count, 2)
        tryVerify(() => !findChild(root, "categoryChips").visible)
        // Down through the filter bar to the grid.
        keyClick(Qt.Key_Down)
        verify(focused(root) !== "kindChips/chip1" && !focused(root).startsWith("tile"), focused(root))
        keyClick(Qt.Key_Down)
        compare(focused(root), "tile0")
        keyClick(Qt.Key_Right)
        compare(focused(root), "tile1")
        keyClick(Qt.Key_Return)
        compare(AnimeTest.routes(), ["page Paprika (2006)"])
        // Up again to the kind the focus left.
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(focused(root), "kindChips/chip1")
    }

    function test_mouse() {
        const root = open()
        tryVerify(() => focused(root) === "kindChips/chip0")
        const screen = findChild(root, "animeScreen")
        const categories = findChild(root, "categoryChips")
        mouseClick(findChild(categories, "chip2"))
        compare(screen.model.categoryChip, 2)
        compare(screen.model.count, 1)
        tryVerify(() => findChild(root, "tile0") !== null && findChild(root, "tile0").visible)
        mouseClick(findChild(root, "tile0"))
        compare(AnimeTest.routes(), ["page Monster"])
        // Another kind and back: every category again.
        const kinds = findChild(root, "kindChips")
        mouseClick(findChild(kinds, "chip1"))
        compare(screen.model.count, 2)
        mouseClick(findChild(kinds, "chip0"))
        compare(screen.model.categoryChip, 0)
        compare(screen.model.count, 3)
    }

    function test_filterLeavesNothing() {
        const root = open()
        tryVerify(() => focused(root) === "kindChips/chip0")
        AnimeTest.filter("zzz")
        const note = findChild(root, "noMatchNote")
        tryVerify(() => note.visible)
        compare(note.text, "No anime matches the filters.")
        verify(findChild(root, "kindChips").visible)
        verify(findChild(root, "vodFilterBar").visible)
        verify(!findChild(root, "animeGrid").visible)
        // The chips still work.
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(findChild(root, "animeScreen").model.kindChip, 1)
        verify(note.visible)
    }

    function test_noAnime() {
        AnimeTest.library(false)
        const root = open()
        const spy = createTemporaryObject(spyOf, tc, { target: root.nav }) as SignalSpy
        tryVerify(() => focused(root) === "browseSeriesButton")
        verify(findChild(root, "noAnime").visible)
        verify(!findChild(root, "vodFilterBar").visible)
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], 4)
        mouseClick(findChild(root, "browseSeriesButton"))
        compare(spy.count, 2)
    }
}
