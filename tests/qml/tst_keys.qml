import QtQuick
import QtTest
import KitTest
import Kestrovane.Theme
import Kestrovane.Controls

// Activation keys tap; the long-press keys act on key-down once and only on the focused surface
// that takes them; Back closes the topmost sheet.
TestCase {
    id: tc
    name: "Keys"
    when: windowShown
    width: 800
    height: 600

    Component {
        id: surfaces
        TvScope {
            id: scope
            width: 800
            height: 600
            property int parentKeys: 0
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Menu || event.key === Qt.Key_Info || event.key === Qt.Key_Yellow)
                    ++scope.parentKeys
            }
            FocusSurface {
                objectName: "withMenu"
                property int taps: 0
                property int longs: 0
                width: 100
                height: 50
                longPressable: true
                onTapped: ++taps
                onLongPressed: ++longs
            }
            FocusSurface {
                objectName: "plain"
                property int taps: 0
                x: 200
                width: 100
                height: 50
                onTapped: ++taps
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function test_activationKeys() {
        const root = createTemporaryObject(surfaces, tc.parent)
        const s = findChild(root, "plain")
        s.forceActiveFocus()
        for (const key of [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Select, Qt.Key_Space])
            keyClick(key)
        compare(s.taps, 4)
        keyClick(Qt.Key_A)
        compare(s.taps, 4)
    }

    function test_longPressOnKeyDownOnce() {
        const root = createTemporaryObject(surfaces, tc.parent)
        const s = findChild(root, "withMenu")
        s.forceActiveFocus()
        KitTest.press(tc, Qt.Key_Menu)
        compare(s.longs, 1)
        // Held down: the repeats pass on, the action does not run again.
        KitTest.keyRepeat(s, Qt.Key_Menu)
        KitTest.keyRepeat(s, Qt.Key_Menu)
        KitTest.release(tc, Qt.Key_Menu)
        compare(s.longs, 1)
        compare(root.parentKeys, 2)
        KitTest.key(tc, Qt.Key_Info)
        KitTest.key(tc, Qt.Key_Yellow)
        compare(s.longs, 3)
        compare(s.taps, 0)
    }

    function test_longPressKeysPassWithoutAction() {
        const root = createTemporaryObject(surfaces, tc.parent)
        const withMenu = findChild(root, "withMenu")
        findChild(root, "plain").forceActiveFocus()
        KitTest.key(tc, Qt.Key_Menu)
        KitTest.key(tc, Qt.Key_Info)
        // They reach the parent, and never the surface that does not hold the focus.
        compare(root.parentKeys, 2)
        compare(withMenu.longs, 0)
    }

    function test_backClosesTheTopmostSheet() {
        const root = createTemporaryObject(surfaces, tc.parent)
        const host = findChild(root, "host")
        const plain = findChild(root, "plain")
        plain.forceActiveFocus()
        let first, second
        Kit.confirmDialog("First?", "Yes", "").then(r => first = r)
        Kit.confirmDialog("Second?", "Yes", "").then(r => second = r)
        compare(host.count, 2)
        keyClick(Qt.Key_Escape)
        compare(host.count, 1)
        tryVerify(() => second === false)
        verify(first === undefined)
        // Back and Backspace (no text typed) close too; the focus returns where it was.
        keyClick(Qt.Key_Backspace)
        compare(host.count, 0)
        tryVerify(() => first === false)
        tryVerify(() => plain.activeFocus)
        Kit.confirmDialog("Third?", "Yes", "")
        KitTest.key(tc, Qt.Key_Back)
        compare(host.count, 0)
    }

    function test_arrowsStayInsideTheSheet() {
        const root = createTemporaryObject(surfaces, tc.parent)
        const host = findChild(root, "host")
        findChild(root, "plain").forceActiveFocus()
        Kit.confirmDialog("Stay?", "Yes", "")
        const cancel = findChild(host, "cancelButton")
        verify(cancel.activeFocus)
        for (const key of [Qt.Key_Up, Qt.Key_Left, Qt.Key_Down]) {
            keyClick(key)
            verify(cancel.activeFocus)
        }
        keyClick(Qt.Key_Right)
        verify(findChild(host, "confirmButton").activeFocus)
        keyClick(Qt.Key_Escape)
    }
}
