import QtQuick
import QtTest
import PickerTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pickers

// The layout picker driven by keys: the cards of each group at one, two and three columns, the
// choice of a card, the way-back bar and the miniatures in their own palettes.
TestCase {
    id: tc
    name: "LayoutPicker"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: pickerIn
        TvScope {
            id: scope
            property alias picker: picker
            width: 1000
            height: 700
            Flickable {
                anchors.fill: parent
                contentHeight: picker.implicitHeight
                LayoutPicker {
                    id: picker
                    width: scope.pickerWidth
                }
            }
            property real pickerWidth: 900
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
    function visibleCards(root) {
        const out = []
        const walk = item => {
            if (item.objectName.startsWith("card-") && item.visible)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(root)
        return out
    }

    function init() {
        PickerTest.reset("marquee")
    }

    function test_cards() {
        const root = createTemporaryObject(pickerIn, tc.parent)
        waitForRendering(root)
        const cards = visibleCards(root)
        compare(cards.length, 21)
        verify(find(root, "card-marquee").current)
        compare(cards.filter(c => c.current).length, 1)
        // Three columns at 868 px of content: the suggest group's last row has one card and keeps
        // the width of the others.
        const suggest = root.picker.model.layoutsOf("suggest")
        const first = find(root, "card-" + suggest[0])
        const last = find(root, "card-" + suggest[3])
        compare(last.width, first.width)
        fuzzyCompare(first.width, (868 - 24) / 3, 0.5)
        compare(find(root, "card-" + suggest[1]).y, first.y)
        // 672 px: two columns; 671: one.
        root.pickerWidth = 672
        waitForRendering(root)
        fuzzyCompare(find(root, "card-" + suggest[0]).width, (640 - 12) / 2, 0.5)
        fuzzyCompare(find(root, "card-" + suggest[3]).width, (640 - 12) / 2, 0.5)
        root.pickerWidth = 671
        waitForRendering(root)
        fuzzyCompare(find(root, "card-" + suggest[0]).width, 639, 0.5)
    }

    function test_chooseByKeysAndGoBack() {
        const root = createTemporaryObject(pickerIn, tc.parent)
        waitForRendering(root)
        const wayBack = find(root, "wayBack")
        verify(!wayBack.visible)
        find(root, "card-marquee").forceActiveFocus()
        // The card of the layout in use writes nothing.
        keyClick(Qt.Key_Return)
        compare(PickerTest.layout(), "marquee")
        verify(!wayBack.visible)
        // Right reaches the next card; OK chooses it at once.
        keyClick(Qt.Key_Right)
        const second = focusedName(root)
        verify(second.startsWith("card-") && second !== "card-marquee", second)
        keyClick(Qt.Key_Return)
        compare(PickerTest.layout(), second.substring(5))
        tryCompare(wayBack, "visible", true)
        verify(find(root, second).current)
        // Down and OK on another card: the bar still offers Marquee.
        keyClick(Qt.Key_Down)
        const third = focusedName(root)
        keyClick(Qt.Key_Return)
        compare(PickerTest.layout(), third.substring(5))
        compare(wayBack.semanticsLabel, "Go back to Marquee")
        // Up from the first row of cards reaches the bar; OK goes back and the bar goes.
        find(root, "card-marquee").forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(focusedName(root), "wayBack")
        keyClick(Qt.Key_Return)
        compare(PickerTest.layout(), "marquee")
        tryCompare(wayBack, "visible", false)
        verify(find(root, "card-marquee").current)
    }

    function test_miniaturesKeepTheirPalette() {
        const root = createTemporaryObject(pickerIn, tc.parent)
        waitForRendering(root)
        const mini = find(find(root, "card-daylight"), "wireframe")
        const frameColor = () => mini.children[0].color
        const own = Theme.paletteOf("daylight").bg
        verify(Qt.colorEqual(frameColor(), own))
        PickerTest.reset("easy")
        root.picker.model.pick("bento")
        waitForRendering(root)
        verify(Qt.colorEqual(frameColor(), own))
        verify(!Qt.colorEqual(Theme.bg, own))
        // Every layout has its own drawing (none falls back to another's).
        const cards = visibleCards(root)
        for (let i = 0; i < cards.length; ++i) {
            const loader = find(cards[i], "miniature")
            verify(loader.item !== null, cards[i].objectName)
            verify(loader.item.children.length > 0, cards[i].objectName)
        }
    }
}
