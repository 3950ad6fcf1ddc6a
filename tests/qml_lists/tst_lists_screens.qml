import QtQuick
import QtTest
import ListsTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// My lists, the collections page and one collection's page driven by keys over the demo
// catalogue, as pages of the navigation stack: the first control focused on arrival, the title
// menu by the menu key, a move that keeps the focus on the moved title, the A-to-Z order, the
// refused name, removal from a collection by press and hold with its message, and Back.
TestCase {
    id: tc
    name: "ListsScreens"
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
        ListsTest.reset()
    }
    function cleanup() {
        ListsTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function open() {
        const root = createTemporaryObject(page, tc.parent)
        findChild(root, "opener").forceActiveFocus()
        return root
    }

    function type(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function test_myListsMoveByKeys() {
        ListsTest.favour(0)
        ListsTest.favour(1)
        ListsTest.favour(2)
        const f = [ListsTest.filmKey(0), ListsTest.filmKey(1), ListsTest.filmKey(2)]
        const root = open()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml")
        tryVerify(() => focused(root) === "tile0")
        const host = findChild(root, "host")
        // The menu key on the first title: no way earlier, "Move later" first.
        keyClick(Qt.Key_Menu)
        tryCompare(host, "count", 1)
        compare(findChild(root, "titleMenuName").text, ListsTest.filmName(0))
        tryVerify(() => focused(root) === "entry_later")
        verify(!findChild(root, "entry_top"))
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(ListsTest.favourites(), [f[1], f[0], f[2]])
        // The moved title keeps the focus at its new place.
        tryVerify(() => focused(root) === "tile1")
        // The middle one offers every move; Back closes the menu and the focus comes back.
        keyClick(Qt.Key_Menu)
        tryCompare(host, "count", 1)
        tryVerify(() => focused(root) === "entry_top")
        keyClick(Qt.Key_Down)
        compare(focused(root), "entry_earlier")
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        compare(focused(root), "tile1")
        compare(ListsTest.favourites(), [f[1], f[0], f[2]])
        // Remove from My list, the last entry.
        keyClick(Qt.Key_Menu)
        tryCompare(host, "count", 1)
        tryVerify(() => focused(root) === "entry_top")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(focused(root), "entry_remove")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(ListsTest.favourites(), [f[1], f[2]])
        tryVerify(() => focused(root) === "tile1")
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
        compare(focused(root), "opener")
    }

    function test_myListsAToZ() {
        ListsTest.favour(2)  // Sintel
        ListsTest.favour(0)  // Big Buck Bunny
        const root = open()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml")
        tryVerify(() => focused(root) === "tile0")
        const screen = findChild(root, "myListsScreen")
        compare(screen.model.keyAt(0), ListsTest.filmKey(2))
        // Up from the grid to the order chips, Right to "A to Z", OK.
        keyClick(Qt.Key_Up)
        compare(focused(root), "orderMine")
        keyClick(Qt.Key_Right)
        compare(focused(root), "orderAToZ")
        keyClick(Qt.Key_Return)
        verify(screen.model.aToZ)
        compare(screen.model.keyAt(0), ListsTest.filmKey(0))
        keyClick(Qt.Key_Down)
        compare(focused(root), "tile0")
        // From A to Z the menu only removes.
        keyClick(Qt.Key_Menu)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        tryVerify(() => focused(root) === "entry_remove")
        verify(!findChild(root, "entry_later"))
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        compare(ListsTest.favourites(), [ListsTest.filmKey(2), ListsTest.filmKey(0)])
    }

    function test_emptyHintsAndNewList() {
        ListsTest.collect("Kids", 0)
        const root = open()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml")
        const hint = findChild(root, "emptyHint")
        tryVerify(() => hint.visible)
        compare(hint.text, "Nothing here yet. Press and hold a title, or choose My list on its page, to save it here.")
        tryVerify(() => focused(root) === "backButton")
        // A taken name is refused with the message; the list shown stays.
        findChild(root, "newListButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        tryVerify(() => findChild(root, "nameField").input.activeFocus)
        type("kids")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        tryCompare(host.toastBar, "text", "That name is taken.")
        const screen = findChild(root, "myListsScreen")
        compare(screen.model.shownList, "")
        // A new name makes the list and shows it, empty, with the lists' hint.
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 1)
        tryVerify(() => findChild(root, "nameField").input.activeFocus)
        type("weekend")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(screen.model.shownList, "weekend")
        compare(ListsTest.collectionNames(), ["Kids", "weekend"])
        tryCompare(findChild(root, "pageTitle"), "text", "weekend")
        compare(hint.text, "Nothing here yet. Open a movie or series and choose Add to collection.")
        // Delete asks first, Cancel focused; confirmed, My list is back.
        findChild(root, "listMenuButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 1)
        tryVerify(() => focused(root) === "menu_rename")
        keyClick(Qt.Key_Down)
        compare(focused(root), "menu_delete")
        keyClick(Qt.Key_Return)
        tryVerify(() => focused(root) === "cancelButton")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(ListsTest.collectionNames(), ["Kids"])
        compare(screen.model.shownList, "")
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
    }

    function test_collectionRemovalByLongPress() {
        ListsTest.collect("Kids", 0)
        ListsTest.collect("Kids", 2)
        const root = open()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/CollectionScreen.qml", { name: "Kids" })
        tryVerify(() => focused(root) === "backButton")
        compare(findChild(root, "pageTitle").text, "Kids")
        keyClick(Qt.Key_Down)
        compare(focused(root), "tile0")
        keyClick(Qt.Key_Menu)  // the press and hold: out at once, no question
        const host = findChild(root, "host")
        compare(host.count, 0)
        compare(ListsTest.collection("Kids"), [ListsTest.filmKey(2)])
        tryCompare(host.toastBar, "text", "Removed \"" + ListsTest.filmName(0) + "\" from Kids")
        tryVerify(() => focused(root) === "tile0")
        // The last one by a long press of the mouse.
        const tile = findChild(root, "tile0")
        mousePress(tile)
        wait(1000)
        mouseRelease(root)
        compare(ListsTest.collection("Kids"), [])
        tryVerify(() => findChild(root, "emptyHint").visible)
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
    }

    function test_collectionsPage() {
        const root = open()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/CollectionsScreen.qml")
        tryVerify(() => focused(root) === "newCollectionRow")
        verify(findChild(root, "collectionsHint").visible)
        ListsTest.collect("Kids", 0)
        const hint = findChild(root, "collectionsHint")
        tryVerify(() => !hint.visible)
        const row = findChild(root, "collectionRow0")
        tryVerify(() => row && row.subtitle === "1 here · 1 saved")
        row.forceActiveFocus()
        keyClick(Qt.Key_Return)  // the collection's page
        tryCompare(Pages, "depth", 2)
        tryVerify(() => focused(root) === "backButton")
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 1)
        tryVerify(() => focused(root) === "collectionRow0")
        // Rename by the row's menu to a name that is taken.
        ListsTest.collect("Weekend", 1)
        tryVerify(() => findChild(root, "collectionRow1") !== null)
        findChild(root, "collectionRow0").forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(focused(root), "collectionMenu0")
        keyClick(Qt.Key_Return)
        const host = findChild(root, "host")
        tryVerify(() => focused(root) === "menu_rename")
        keyClick(Qt.Key_Return)
        tryVerify(() => findChild(root, "nameField").input.activeFocus)
        compare(findChild(root, "nameField").text, "Kids")
        findChild(root, "nameField").text = "WEEKEND"
        findChild(root, "saveButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        tryCompare(host.toastBar, "text", "That name is taken.")
        compare(ListsTest.collectionNames(), ["Kids", "Weekend"])
        // Delete: the question, Cancel focused; confirmed, the row goes.
        findChild(root, "collectionMenu0").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => focused(root) === "menu_rename")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryVerify(() => focused(root) === "cancelButton")
        keyClick(Qt.Key_Right)
        compare(focused(root), "confirmButton")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(ListsTest.collectionNames(), ["Weekend"])
        tryVerify(() => focused(root) === "collectionRow0")
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
    }
}
