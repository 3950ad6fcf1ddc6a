import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters

// The filter sheet by keys: a chosen chip keeps the focus (the sections are made afresh on each
// choice), so Back still closes the sheet; a sheet left open goes with its bar.
TestCase {
    id: tc
    name: "FilterSheet"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: pageOf
        TvScope {
            width: 1000
            height: 700
            property alias bar: bar
            ChannelFilterBar {
                id: bar
                width: 1000
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function focusedName(): string {
        const item = tc.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_choiceKeepsTheFocus() {
        const page = createTemporaryObject(pageOf, tc.parent)
        const host = findChild(page, "host")
        page.bar.openSheet()
        compare(host.count, 1)
        tryVerify(() => focusedName() === "quality-0")
        keyClick(Qt.Key_Right)
        compare(focusedName(), "quality-1")
        keyClick(Qt.Key_Return)
        compare(focusedName(), "quality-1")
        waitForRendering(page) // the new chips laid out
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(focusedName(), "quality-2")
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
        page.bar.model.clear()
    }

    function test_sheetGoesWithItsBar() {
        const page = createTemporaryObject(pageOf, tc.parent)
        const host = findChild(page, "host")
        page.bar.openSheet()
        compare(host.count, 1)
        page.bar.destroy()
        tryCompare(host, "count", 0)
    }
}
