import QtQuick
import QtTest
import KitTest
import Kestrovane.Theme
import Kestrovane.Controls

// The confirm dialog, the message bar, the settings rows, the chip row, the eyebrow, the TV canvas
// and scope, and a visible label that follows the interface language.
TestCase {
    id: tc
    name: "RowsAndDialogs"
    when: windowShown
    width: 800
    height: 700

    Component {
        id: page
        TvScope {
            id: scope
            width: 800
            height: 700
            property var choices: []
            property alias choice: choice
            property alias sliderRow: sliderRow
            property alias eyebrow: eyebrow
            Column {
                width: 600
                FocusSurface { objectName: "first"; width: 600; height: 40 }
                ActionRow { objectName: "inert"; width: 600; icon: "delete"; title: "Nothing to do" }
                ActionRow { objectName: "action"; width: 600; icon: "sync"; title: "Sync now"; actionable: true }
                ChoiceRow {
                    id: choice
                    objectName: "choice"
                    width: 600
                    icon: "palette"
                    title: "Background"
                    value: "sepia"
                    options: [{ value: "layout", label: "Layout" }, { value: "black", label: "Black" }]
                    onChanged: v => scope.choices.push(v)
                }
                SliderRow {
                    id: sliderRow
                    width: 600
                    title: "Text size"
                    value: 42
                    min: 10
                    max: 30
                    divisions: 20
                    valueText: Math.round(sliderRow.value) + " px"
                }
                Eyebrow { id: eyebrow; text: "Cancel" }
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_confirmFocusesCancel() {
        const root = createTemporaryObject(page, tc.parent)
        findChild(root, "first").forceActiveFocus()
        let answer
        Kit.confirmDialog("Remove this list?", "Remove", "Remove").then(r => answer = r)
        const host = findChild(root, "host")
        verify(findChild(host, "cancelButton").activeFocus)
        keyClick(Qt.Key_Return)  // OK at once
        tryVerify(() => answer === false)
        verify(findChild(root, "first").activeFocus)

        answer = undefined
        Kit.confirmDialog("Remove this list?", "Remove", "Remove").then(r => answer = r)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        tryVerify(() => answer === true)

        answer = undefined
        Kit.confirmDialog("Remove?", "Remove", "").then(r => answer = r)
        mouseClick(root, 5, 5)  // outside the panel
        tryVerify(() => answer === false)
        compare(host.count, 0)
    }

    function test_toastReplaces() {
        const root = createTemporaryObject(page, tc.parent)
        const bar = findChild(root, "host").toastBar
        Kit.toast("Saved")
        Kit.toast("Synced")
        compare(bar.text, "Synced")
        compare(bar.opacity, 1)
        verify(bar.visible)
    }

    function test_actionRowWithoutActionIsSkipped() {
        const root = createTemporaryObject(page, tc.parent)
        findChild(root, "first").forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "action")
        let taps = 0
        findChild(root, "inert").tapped.connect(() => ++taps)
        mouseClick(findChild(root, "inert"))
        compare(taps, 0)
        verify(findChild(root, "action").activeFocus)
    }

    function test_choiceRow() {
        const root = createTemporaryObject(page, tc.parent)
        const host = findChild(root, "host")
        const choice = root.choice
        compare(choice.currentLabel, "Custom")
        choice.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(host.count, 1)
        // No line marked; the first line holds the focus.
        const focusedLine = root.Window.activeFocusItem
        compare(focusedLine.index, 0)
        verify(!focusedLine.chosen)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryVerify(() => root.choices.length === 1)
        compare(root.choices, ["black"])
        // Choosing the current value calls nothing.
        choice.value = "black"
        compare(choice.currentLabel, "Black")
        choice.forceActiveFocus()
        keyClick(Qt.Key_Return)
        verify(root.Window.activeFocusItem.chosen)
        keyClick(Qt.Key_Return)
        compare(host.count, 0)
        wait(20)
        compare(root.choices.length, 1)
    }

    function test_sliderRowClampsTheSliderNotTheTitle() {
        const root = createTemporaryObject(page, tc.parent)
        compare(root.sliderRow.slider.value, 30)
        compare(root.sliderRow.heading, "Text size: 42 px")
    }

    function test_chipRowOutOfRangeSelectsNone() {
        const row = createTemporaryObject(chipRow, tc.parent)
        tryVerify(() => row.itemAtIndex(2) !== null)
        for (let i = 0; i < 3; ++i)
            verify(!row.itemAtIndex(i).chosen)
        row.selected = 1
        verify(row.itemAtIndex(1).chosen)
    }
    Component {
        id: chipRow
        ChipRow {
            width: 600
            labels: ["A", "B", "C"]
            selected: 7
        }
    }

    function cleanup() {
        KitTest.useLanguage("en")
    }

    function test_labelFollowsTheLanguage() {
        const root = createTemporaryObject(page, tc.parent)
        compare(root.eyebrow.shown, "CANCEL")
        compare(Number(12345.5).toLocaleString(Tr.locale, "f", 1), "12,345.5")
        verify(KitTest.useLanguage("es"))
        tryCompare(root.eyebrow, "shown", "CANCELAR")
        // Numbers and dates follow the language's locale.
        compare(Number(12345.5).toLocaleString(Tr.locale, "f", 1), "12.345,5")
        compare(new Date(2026, 0, 5).toLocaleDateString(Tr.locale, "d MMMM"), "5 enero")
        compare(Qt.locale().name.substring(0, 2), "es")
        verify(KitTest.useLanguage("en"))
        tryCompare(root.eyebrow, "shown", "CANCEL")
    }

    function test_eyebrowWithoutTranslation() {
        const root = createTemporaryObject(page, tc.parent)
        root.eyebrow.text = "Nothing like this is translated"
        compare(root.eyebrow.shown, "NOTHING LIKE THIS IS TRANSLATED")
    }

    Component {
        id: canvas
        TvScope {
            property alias canvas: c
            property alias inner: probe
            property alias outside: loose
            TvCanvas {
                id: c
                anchors.fill: parent
                TvScope {
                    anchors.fill: parent
                    tv: c.tv
                    TvSafe {
                        anchors.fill: parent
                        Item { id: probe; anchors.fill: parent }
                    }
                }
            }
            Item { id: loose }
        }
    }

    function test_tvCanvas_data() {
        return [
            { tag: "1920x1080 at 1280", w: 1920, h: 1080, logical: 1280, tv: true, bw: 1280, bh: 720, scale: 1.5 },
            { tag: "1920x1080 at 1600", w: 1920, h: 1080, logical: 1600, tv: true, bw: 1600, bh: 900, scale: 1.2 },
            { tag: "1280x1024 at 1280", w: 1280, h: 1024, logical: 1280, tv: true, bw: 1280, bh: 1024, scale: 1 },
            { tag: "TV off", w: 1920, h: 1080, logical: 1280, tv: false, bw: 1920, bh: 1080, scale: 1 },
        ]
    }

    function test_tvCanvas(data) {
        const root = createTemporaryObject(canvas, tc.parent, { width: data.w, height: data.h })
        root.canvas.tv = data.tv
        root.canvas.logicalWidth = data.logical
        compare(root.canvas.box.width, data.bw)
        compare(root.canvas.box.height, data.bh)
        compare(root.canvas.box.scale, data.scale)
        // The views inside read the logical size; the safe area insets them in TV mode only.
        compare(root.inner.width, data.tv ? data.bw - 88 : data.bw)
        compare(root.inner.height, data.tv ? data.bh - 56 : data.bh)
        compare(root.inner.TvScope.tv, data.tv)
        // Outside any TV scope that says otherwise, it is off.
        compare(root.outside.TvScope.tv, false)
    }
}
