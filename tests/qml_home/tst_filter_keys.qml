import QtQuick
import QtTest
import HomeTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters

// The filter bars driven by arrow keys over the demo catalogue: from field to field, along a bar
// in TV mode (display, "Filters", clear), into the sheet and along its chips, and typing into the
// channel filter. The microphone is hidden where voice search is not available.
TestCase {
    id: tc
    name: "FilterBarKeys"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: page
        TvScope {
            id: scope
            width: 1000
            height: 700
            property alias channelBar: channelBar
            property alias movieBar: movieBar
            Column {
                width: parent.width
                spacing: 16
                ChannelFilterBar {
                    id: channelBar
                    objectName: "channelBar"
                    width: parent.width
                    count: 3
                }
                VodFilterBar {
                    id: movieBar
                    objectName: "movieBar"
                    width: parent.width
                    count: 3
                }
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function init() {
        HomeTest.reset()
    }

    function focused(root) {
        return root.Window.activeFocusItem
    }
    function focusedName(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_fieldToFieldAndTyping() {
        const root = createTemporaryObject(page, tc.parent)
        waitForRendering(root)
        verify(!root.channelBar.voice.visible)
        compare(root.channelBar.field.height, 42)
        root.channelBar.field.input.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), root.movieBar.field.input)
        keyClick(Qt.Key_Up)
        compare(focused(root), root.channelBar.field.input)
        // The field reads Left and Right itself; Right from the end of its text reaches nothing.
        keyClick(Qt.Key_Right)
        compare(focused(root), root.channelBar.field.input)
        for (const c of "demo")
            keyClick(c)
        tryVerify(() => HomeTest.channelText() === "demo", 3000)
        tryVerify(() => findChild(root.channelBar, "clearFilters").visible)
    }

    function test_alongTheBarInTvMode() {
        const root = createTemporaryObject(page, tc.parent)
        root.tv = true
        waitForRendering(root)
        compare(root.channelBar.field.height, 48)
        root.channelBar.field.display.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(focusedName(root), "channelBar-filters")
        keyClick(Qt.Key_Left)
        compare(focused(root), root.channelBar.field.display)
        keyClick(Qt.Key_Down)
        compare(focused(root), root.movieBar.field.display)
        keyClick(Qt.Key_Right)
        compare(focusedName(root), "movieBar-filters")
        keyClick(Qt.Key_Up)
        compare(focusedName(root), "channelBar-filters")
        // OK opens the sheet; the arrows move along its chips and stay inside it.
        keyClick(Qt.Key_Return)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        tryCompare(root.Window, "activeFocusItem", findChild(host, "quality-0"))
        keyClick(Qt.Key_Right)
        compare(focusedName(root), "quality-1")
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        // The filter is active: the clear button is on the bar, right of "Filters" (once the bar
        // has laid it out).
        const clear = findChild(root.channelBar, "clearFilters")
        const filtersButton = findChild(root.channelBar, "channelBar-filters")
        tryVerify(() => clear.visible && clear.mapToItem(null, 0, 0).x > filtersButton.mapToItem(null, 0, 0).x)
        root.channelBar.field.display.forceActiveFocus()
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(focusedName(root), "clearFilters")
        keyClick(Qt.Key_Return)
        tryVerify(() => !findChild(root.channelBar, "clearFilters").visible)
    }
}
