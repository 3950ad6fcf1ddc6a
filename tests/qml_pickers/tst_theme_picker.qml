import QtQuick
import QtTest
import PickerTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pickers

// The theme picker driven by keys: swatches, the hue slider, the background chips and the note.
TestCase {
    id: tc
    name: "ThemePicker"
    when: windowShown
    width: 900
    height: 700

    Component {
        id: pickerIn
        TvScope {
            width: 900
            height: 700
            ThemePicker {
                width: 900
            }
        }
    }

    function find(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function focusedName(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function init() {
        PickerTest.reset("marquee")
    }

    function test_swatchesAndSlider() {
        const root = createTemporaryObject(pickerIn, tc.parent)
        waitForRendering(root)
        const slider = find(root, "hue")
        compare(slider.value, 330)
        verify(find(root, "swatch0").selected)
        verify(Qt.colorEqual(slider.activeColor, Theme.paletteOf("marquee").accent))
        compare(find(root, "swatch6").semanticsLabel, "Accent color ff4c8dff")

        find(root, "swatch0").forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(focusedName(root), "swatch1")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(focusedName(root), "swatch5")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        compare(PickerTest.accent(), "ff4c8dff")
        verify(find(root, "swatch6").selected)
        verify(!find(root, "swatch0").selected)
        fuzzyCompare(slider.value, 218.2, 0.1)
        verify(Qt.colorEqual(Theme.accent, "#ff4c8dff"))

        // Back to the layout's own accent, then one step right on the slider from 330.
        find(root, "swatch0").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(PickerTest.accent(), "0")
        slider.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(PickerTest.accent(), "ffff388b")
        fuzzyCompare(slider.value, 335, 0.5)
        compare(find(root, "swatch0").selected, false)
    }

    function test_backgrounds() {
        const root = createTemporaryObject(pickerIn, tc.parent)
        waitForRendering(root)
        const note = find(root, "note")
        verify(!note.visible)
        verify(find(root, "background-layout").selected)
        find(root, "background-layout").forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(focusedName(root), "background-black")
        keyClick(Qt.Key_Return)
        compare(PickerTest.background(), "black")
        verify(find(root, "background-black").selected)
        compare(find(root, "background-paper").semanticsLabel, "Paper background")

        PickerTest.reset("glass")
        tryCompare(note, "visible", true)
        compare(note.text, "Glass paints its own backdrop, so only the accent changes there.")
        find(root, "background-paper").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(PickerTest.background(), "paper")
        verify(note.visible)
    }
}
