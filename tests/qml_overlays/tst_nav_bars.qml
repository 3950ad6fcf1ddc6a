import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav

// The navigation bars driven by real keys: the arrows move between the tabs, OK selects the
// focused one; in the bottom bar OK on More opens the sheet, whose lines select and close it.
TestCase {
    id: tc
    name: "NavBars"
    when: windowShown
    width: 1000
    height: 600

    Component {
        id: topOf
        TvScope {
            width: 1000
            height: 600
            property alias bar: top
            TopNav {
                id: top
                width: 1000
                height: implicitHeight
                layout: "marquee"
                onSelect: t => top.tab = t
            }
        }
    }
    Component {
        id: phoneOf
        TvScope {
            width: 420
            height: 600
            property alias bar: phone
            PhoneNav {
                id: phone
                y: 600 - implicitHeight
                width: 420
                height: implicitHeight
                layout: "marquee"
                onSelect: t => phone.tab = t
            }
        }
    }
    SignalSpy {
        id: selectSpy
        signalName: "select"
    }

    function focusedLabel(): string {
        const item = tc.Window.activeFocusItem
        return item && item.semanticsLabel !== undefined ? item.semanticsLabel : ""
    }
    function surfacesOf(root: Item): var {
        let found = []
        for (let i = 0; i < root.children.length; ++i) {
            const c = root.children[i]
            if (c.semanticsLabel !== undefined && c.visible && c.width > 0)
                found.push(c)
            found = found.concat(surfacesOf(c))
        }
        return found
    }

    function test_topBarArrowsAndOk() {
        const scope = createTemporaryObject(topOf, tc)
        const bar = scope.bar
        selectSpy.target = bar
        selectSpy.clear()
        waitForRendering(bar)
        const tabs = surfacesOf(bar)
        verify(tabs.length >= 3)
        tabs[0].forceActiveFocus()
        const first = focusedLabel()
        compare(first, tabs[0].semanticsLabel)
        keyClick(Qt.Key_Right)
        compare(focusedLabel(), tabs[1].semanticsLabel)
        keyClick(Qt.Key_Right)
        compare(focusedLabel(), tabs[2].semanticsLabel)
        compare(selectSpy.count, 0) // moving does not switch
        keyClick(Qt.Key_Return)
        compare(selectSpy.count, 1)
        compare(bar.tab, bar.tabs[2])
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(focusedLabel(), first)
        keyClick(Qt.Key_Enter)
        compare(bar.tab, bar.tabs[0])
        // The last tab is Settings.
        tabs[tabs.length - 1].forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(bar.tab, 6)
    }

    function test_phoneBarArrowsOkAndMore() {
        const scope = createTemporaryObject(phoneOf, tc)
        const bar = scope.bar
        selectSpy.target = bar
        selectSpy.clear()
        waitForRendering(bar)
        const entries = surfacesOf(bar)
        compare(entries.length, bar.entries)
        entries[0].forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(focusedLabel(), entries[1].semanticsLabel)
        keyClick(Qt.Key_Return)
        compare(bar.tab, bar.barTabs[1])
        verify(bar.moreCount > 0)
        entries[entries.length - 1].forceActiveFocus()
        keyClick(Qt.Key_Return)
        verify(bar.moreOpen)
        compare(selectSpy.count, 1) // opening More switches nothing
        const line = bar.moreCount > 1 ? 1 : 0
        if (line > 0)
            keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        verify(!bar.moreOpen)
        compare(bar.tab, bar.moreTabs[line])
        entries[entries.length - 1].forceActiveFocus()
        keyClick(Qt.Key_Return)
        verify(bar.moreOpen)
        keyClick(Qt.Key_Escape)
        verify(!bar.moreOpen)
        compare(bar.tab, bar.moreTabs[line])
    }
}
