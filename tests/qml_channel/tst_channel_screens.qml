import QtQuick
import QtTest
import ChannelTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// The channel page, the edited channels screen and the shader list screen driven by keys over the
// demo catalogue, as pages of the navigation stack: the first control focused on arrival, the
// arrows, OK, Back, and the add dialog's check.
TestCase {
    id: tc
    name: "ChannelScreens"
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
        ChannelTest.reset()
    }
    function cleanup() {
        ChannelTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }
    // The shader row that holds the focus ("shaderRow<index>"), or "".
    function focusedRow(root) {
        for (let p = root.Window.activeFocusItem; p; p = p.parent)
            if (p.objectName.startsWith("shaderRow"))
                return p.objectName
        return ""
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

    function test_channelPage() {
        const root = open()
        verify(ChannelTest.openChannelPage(0))
        tryVerify(() => focused(root) === "watchLiveButton")
        waitForRendering(root)  // the buttons laid out side by side
        keyClick(Qt.Key_Right)
        compare(focused(root), "myListButton")
        keyClick(Qt.Key_Return)  // into My list: the label turns, the focus stays
        verify(ChannelTest.favourite(0))
        const myList = findChild(root, "myListButton")
        tryCompare(myList, "text", "In My list")
        compare(focused(root), "myListButton")
        keyClick(Qt.Key_Down)  // the tabs
        verify(focused(root).startsWith("chip"))
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)  // the hero's Back
        compare(focused(root), "heroBack")
        keyClick(Qt.Key_Escape)  // Back leaves the page, the focus goes back
        tryCompare(Pages, "depth", 0)
        compare(focused(root), "opener")
    }

    function test_channelPageTabsByKeys() {
        const root = open()
        verify(ChannelTest.openChannelPage(1))
        tryVerify(() => focused(root) === "watchLiveButton")
        waitForRendering(root)
        keyClick(Qt.Key_Down)
        compare(focused(root), "chip0")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)  // Details
        const facts = findChild(root, "channelFacts")
        tryVerify(() => facts.visible)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)  // Similar channels: the other demo channels, by keys
        tryVerify(() => !facts.visible)
        keyClick(Qt.Key_Down)
        const row = root.Window.activeFocusItem
        verify(row && row.key !== undefined && row.key === ChannelTest.liveKey(0))
    }

    function test_editedChannels() {
        ChannelTest.editSome()
        const keys = ChannelTest.editedKeys()
        const root = open()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/EditedChannelsScreen.qml")
        // The first row's first control: the first pin can only move down.
        tryVerify(() => focused(root) === "moveDownButton")
        verify(findChild(root, "undoAllButton").visible)
        keyClick(Qt.Key_Down)  // the second pin: Move up
        compare(focused(root), "moveUpButton")
        keyClick(Qt.Key_Return)
        compare(ChannelTest.pins(), [keys[1], keys[0]])
        // The moved row keeps the focus: it is first now, so on its Move down.
        tryVerify(() => focused(root) === "moveDownButton")
        keyClick(Qt.Key_Right)
        compare(focused(root), "undoButton")
        keyClick(Qt.Key_Return)  // undone: the row goes
        compare(ChannelTest.pins(), [keys[0]])
        tryVerify(() => focused(root) === "undoButton")
        // Undo all asks first; Cancel changes nothing.
        findChild(root, "undoAllButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        tryVerify(() => focused(root) === "cancelButton")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(ChannelTest.editCount(), 1)
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 1)
        keyClick(Qt.Key_Right)
        compare(focused(root), "confirmButton")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(ChannelTest.editCount(), 0)
        compare(ChannelTest.pins(), [])
        tryVerify(() => findChild(root, "editedEmpty").visible)
        verify(!findChild(root, "undoAllButton").visible)
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
    }

    function test_shaderScreenByKeys() {
        const root = open()
        const before = ChannelTest.shaderIds()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/ShaderScreen.qml")
        tryVerify(() => focused(root) === "dragHandle")
        // The last row to the top by keys: down to its handle, OK, Up to the top, OK.
        const last = before.length - 1
        for (let i = 1; i <= last; ++i) {
            keyClick(Qt.Key_Down)
            tryVerify(() => focusedRow(root) === "shaderRow" + i && focused(root) === "dragHandle")
        }
        keyClick(Qt.Key_Return)
        // Each move makes the rows anew; the focus comes back to the moved row one place up.
        for (let i = last - 1; i >= 0; --i) {
            keyClick(Qt.Key_Up)
            tryVerify(() => focusedRow(root) === "shaderRow" + i && focused(root) === "dragHandle")
        }
        keyClick(Qt.Key_Return)
        const moved = before[last]
        compare(ChannelTest.shaderIds()[0], moved)
        compare(ChannelTest.shaderIds().length, before.length)
        // The rows are made anew after the drop; the focus comes back to the moved row, now the top.
        tryVerify(() => focusedRow(root) === "shaderRow0" && focused(root) === "dragHandle")
        // Its switch: on, and it runs first.
        keyClick(Qt.Key_Right)
        compare(focused(root), "shaderSwitch")
        keyClick(Qt.Key_Return)
        compare(ChannelTest.enabledShaders(), [moved])
        tryVerify(() => focused(root) === "shaderSwitch")

        // Add custom: a source without a hook is refused with the message and adds nothing.
        findChild(root, "addShaderButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        tryVerify(() => findChild(root, "shaderNameField").input.activeFocus)
        type("Grain")
        keyClick(Qt.Key_Down)
        compare(focused(root), "shaderSourceField")
        type("vec4 main")
        keyClick(Qt.Key_Down)  // on the last line: out to the buttons
        compare(focused(root), "cancelButton")
        keyClick(Qt.Key_Right)
        compare(focused(root), "addButton")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(ChannelTest.customCount(), 0)
        tryCompare(host.toastBar, "text", "That does not look like an mpv hook shader (needs //!HOOK and hook()).")

        // A real one with an empty name: "Custom shader", last, switched off, its switch focused.
        findChild(root, "addShaderButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 1)
        tryVerify(() => findChild(root, "shaderNameField").input.activeFocus)
        keyClick(Qt.Key_Down)
        type("//!HOOK MAIN")
        keyClick(Qt.Key_Return)
        type("vec4 hook() { return HOOKED_tex(HOOKED_pos); }")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 0)
        compare(ChannelTest.customCount(), 1)
        compare(ChannelTest.customName(0), "Custom shader")
        const ids = ChannelTest.shaderIds()
        verify(ids[ids.length - 1].startsWith("custom_"))
        compare(ChannelTest.enabledShaders(), [moved])
        tryVerify(() => focused(root) === "shaderSwitch")
        // Delete, left of the switch: the custom shader goes.
        keyClick(Qt.Key_Left)
        compare(focused(root), "deleteButton")
        keyClick(Qt.Key_Return)
        compare(ChannelTest.customCount(), 0)
        compare(ChannelTest.shaderIds().length, before.length)
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
    }

    // Dragging the last row's handle up to the top by the mouse makes it first; a click on a
    // switch turns it on.
    function test_shaderDragByMouse() {
        const root = open()
        const before = ChannelTest.shaderIds()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/ShaderScreen.qml")
        tryVerify(() => focused(root) === "dragHandle")
        waitForRendering(root)
        const lastRow = findChild(root, "shaderRow" + (before.length - 1))
        const firstRow = findChild(root, "shaderRow0")
        const handle = findChild(lastRow, "dragHandle")
        const from = handle.mapToItem(root, handle.width / 2, handle.height / 2)
        const to = firstRow.mapToItem(root, 0, firstRow.height / 2)
        mousePress(root, from.x, from.y)
        for (let y = from.y - 8; y > to.y; y -= 8)
            mouseMove(root, from.x, y)
        mouseMove(root, from.x, to.y)
        mouseRelease(root, from.x, to.y)
        const last = before[before.length - 1]
        tryVerify(() => ChannelTest.shaderIds()[0] === last)
        compare(ChannelTest.shaderIds().length, before.length)
        // The switch of the row now first, by a click.
        waitForRendering(root)
        const toggle = findChild(findChild(root, "shaderRow0"), "shaderSwitch")
        mouseClick(toggle)
        compare(ChannelTest.enabledShaders(), [last])
    }
}
