import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav

// The navigation bars driven by the remote's keys: the arrows move along the tabs, OK selects,
// and the bottom bar's More sheet keeps the arrows inside, closes on Back and gives the focus back.
TestCase {
    id: tc
    name: "NavBars"
    when: windowShown
    width: 1000
    height: 600

    // On the window's root item: the TestCase item itself is invisible, and the arrows skip what
    // is not shown.
    TvScope {
        id: scope
        parent: tc.parent
        anchors.fill: parent
    }
    Component {
        id: topOf
        TopNav {
            property var chosen: []
            width: 1000
            height: implicitHeight
            onSelect: t => chosen.push(t)
        }
    }
    Component {
        id: phoneOf
        PhoneNav {
            property var chosen: []
            y: 500
            width: 420
            height: implicitHeight
            onSelect: t => chosen.push(t)
        }
    }

    function focusedName(): string {
        const item = tc.Window.activeFocusItem
        return item ? item.objectName : ""
    }
    function make(component: Component, layout: string): Item {
        const bar = createTemporaryObject(component, scope, { "layout": layout })
        verify(bar)
        waitForRendering(bar)
        return bar
    }

    function test_topBarArrows_data() {
        // The tabs of each layout in order, Settings last.
        return [
            { tag: "marquee", layout: "marquee", order: ["tab0", "tab1", "tab2"] },
            { tag: "spotlight", layout: "spotlight", order: ["tab0", "tab1", "tab2"] },
            { tag: "bento", layout: "bento", order: ["tab0", "tab1", "tab2"] },
            { tag: "prime (no guide tab)", layout: "prime", order: ["tab0", "tab1", "tab3"] }
        ]
    }
    function test_topBarArrows(data) {
        const bar = make(topOf, data.layout)
        findChild(bar, data.order[0]).forceActiveFocus()
        compare(focusedName(), data.order[0])
        for (let i = 1; i < data.order.length; ++i) {
            keyClick(Qt.Key_Right)
            compare(focusedName(), data.order[i])
        }
        keyClick(Qt.Key_Left)
        compare(focusedName(), data.order[data.order.length - 2])
        keyClick(Qt.Key_Return)
        compare(bar.chosen, [Number(data.order[data.order.length - 2].slice(3))])
        // Right to the end reaches Settings, the last tab.
        for (let i = 0; i < 12; ++i)
            keyClick(Qt.Key_Right)
        compare(focusedName(), "tab6")
        keyClick(Qt.Key_Select)
        compare(bar.chosen[bar.chosen.length - 1], 6)
    }

    function test_phoneBarAndMoreSheet() {
        const bar = make(phoneOf, "marquee")
        findChild(bar, "phoneTab0").forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(focusedName().startsWith("phoneTab"))
        verify(focusedName() !== "phoneTab0")
        for (let i = 0; i < 6; ++i)
            keyClick(Qt.Key_Right)
        compare(focusedName(), "phoneMore")
        keyClick(Qt.Key_Return)
        verify(bar.moreOpen)
        const first = focusedName()
        verify(first.startsWith("moreLine"))
        // The arrows stay in the sheet: Up at its top line does not leave it.
        keyClick(Qt.Key_Up)
        verify(focusedName().startsWith("moreLine"))
        // Back closes it, the focus returns to More.
        keyClick(Qt.Key_Escape)
        verify(!bar.moreOpen)
        compare(focusedName(), "phoneMore")
        compare(bar.chosen, [])
        // Choosing a line closes the sheet, then switches.
        keyClick(Qt.Key_Return)
        verify(bar.moreOpen)
        keyClick(Qt.Key_Down)
        const line = focusedName()
        verify(line.startsWith("moreLine") && line !== first)
        keyClick(Qt.Key_Return)
        verify(!bar.moreOpen)
        compare(bar.chosen, [Number(line.slice(8))])
    }

    // The icon inside a tab (the item drawing a glyph).
    function iconIn(item: Item): Item {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.glyph !== undefined)
                return child
            const found = iconIn(child)
            if (found)
                return found
        }
        return null
    }

    function test_selectedIconReadsApart() {
        // Selected: the filled glyph; not selected: its outline.
        const bar = createTemporaryObject(phoneOf, scope, { layout: "marquee", tab: 1 })
        waitForRendering(bar)
        const live = iconIn(findChild(bar, "phoneTab1"))
        const guide = iconIn(findChild(bar, "phoneTab2"))
        compare(live.glyph, "live_tv")
        verify(!live.outlined)
        compare(guide.glyph, "view_list")
        verify(guide.outlined)
        bar.tab = 2
        verify(live.outlined)
        verify(!guide.outlined)
    }
}
