import QtQuick
import QtTest
import KitTest
import Kestrovane.Theme
import Kestrovane.Controls

// The TV slider's and the TV text field's key rules.
TestCase {
    id: tc
    name: "SliderAndField"
    when: windowShown
    width: 800
    height: 700

    Component {
        id: form
        TvScope {
            id: scope
            width: 800
            height: 700
            tv: true
            property alias slider: slider
            property alias field: field
            property var submitted: []
            Column {
                x: 20
                y: 20
                spacing: 16
                FocusSurface { objectName: "top"; width: 300; height: 40 }
                FocusSurface { objectName: "above"; width: 300; height: 40 }
                TvSlider {
                    id: slider
                    objectName: "slider"
                    width: 300
                    min: 0
                    max: 10
                    divisions: 10
                    value: 5
                }
                FocusSurface { objectName: "below"; width: 300; height: 40 }
                TvTextField {
                    id: field
                    objectName: "field"
                    width: 300
                    hint: "Search"
                    onSubmitted: text => scope.submitted.push(text + (field.editing ? ":editing" : ":display"))
                }
                FocusSurface { objectName: "after"; width: 300; height: 40 }
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    Component {
        id: dialogField
        Sheet {
            property alias field: inner
            TvTextField {
                id: inner
                x: 24
                y: 24
                width: 300
            }
        }
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_slider() {
        const root = createTemporaryObject(form, tc.parent)
        const slider = root.slider
        let told = []
        slider.changed.connect(v => told.push(v))
        slider.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(slider.value, 6)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(slider.value, 4)
        compare(told, [6, 5, 4])
        keyClick(Qt.Key_Up)
        compare(focused(root), "above")
        compare(slider.value, 4)
        slider.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "below")
        compare(slider.value, 4)
    }

    function test_holdingUpMovesOneStep() {
        const root = createTemporaryObject(form, tc.parent)
        root.slider.forceActiveFocus()
        keyPress(Qt.Key_Up)
        compare(focused(root), "above")
        KitTest.keyRepeat(root, Qt.Key_Up)
        KitTest.keyRepeat(root, Qt.Key_Up)
        compare(focused(root), "above")
        keyRelease(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(focused(root), "top")
    }

    function test_tvFieldDisplayAndEditing() {
        const root = createTemporaryObject(form, tc.parent)
        const field = root.field
        compare(field.shownText, "Search")  // an empty display shows the hint
        findChild(root, "below").forceActiveFocus()
        keyClick(Qt.Key_Down)
        verify(field.display.activeFocus)
        // Arrows pass over the display.
        keyClick(Qt.Key_Down)
        compare(focused(root), "after")
        keyClick(Qt.Key_Up)
        verify(field.display.activeFocus)
        // Space does not open it; Select does.
        keyClick(Qt.Key_Space)
        verify(!field.editing)
        KitTest.key(tc, Qt.Key_Select)
        verify(field.editing)
        verify(field.input.activeFocus)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_B)
        // Left and Right belong to the text while editing.
        keyClick(Qt.Key_Left)
        verify(field.input.activeFocus)
        compare(field.input.cursorPosition, 1)
        keyClick(Qt.Key_Escape)
        verify(!field.editing)
        tryVerify(() => field.display.activeFocus)
        compare(field.text, "ab")
        // Enter opens it, Enter submits: the callback first, then the display.
        keyClick(Qt.Key_Return)
        verify(field.editing)
        keyClick(Qt.Key_End)
        keyClick(Qt.Key_C)
        keyClick(Qt.Key_Return)
        compare(root.submitted, ["abc:editing"])
        verify(!field.editing)
        tryVerify(() => field.display.activeFocus)
    }

    function test_focusLeavingEndsEditing() {
        const root = createTemporaryObject(form, tc.parent)
        const field = root.field
        mouseClick(field.display)
        verify(field.editing)
        findChild(root, "after").forceActiveFocus()
        verify(!field.editing)
        wait(20)
        verify(findChild(root, "after").activeFocus)
    }

    function test_obscured() {
        const root = createTemporaryObject(form, tc.parent)
        const field = root.field
        field.obscured = true
        field.text = "pin1"
        compare(field.shownText, "••••")
        compare(field.input.echoMode, TextInput.Password)
        compare(field.input.displayText, "••••")
    }

    function test_outsideTvIsAPlainField() {
        const root = createTemporaryObject(form, tc.parent)
        root.tv = false
        const field = root.field
        verify(!field.display.visible)
        verify(field.input.visible)
        findChild(root, "below").forceActiveFocus()
        keyClick(Qt.Key_Down)
        verify(field.input.activeFocus)
        keyClick(Qt.Key_X)
        keyClick(Qt.Key_Escape)
        verify(field.input.activeFocus)
        verify(!field.editing)
        compare(field.text, "x")
        // Up and Down leave a one-line field.
        keyClick(Qt.Key_Down)
        compare(focused(root), "after")
    }

    function test_escapeInADialogEndsEditingFirst() {
        const root = createTemporaryObject(form, tc.parent)
        const host = findChild(root, "host")
        const sheet = host.open(dialogField, {})
        sheet.field.display.forceActiveFocus()
        KitTest.key(tc, Qt.Key_Select)
        verify(sheet.field.editing)
        keyClick(Qt.Key_Escape)
        compare(host.count, 1)
        tryVerify(() => sheet.field.display.activeFocus)
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
    }
}
