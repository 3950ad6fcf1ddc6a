import QtQuick
import QtTest
import Kestrovane.Controls
import Kestrovane.Prime
import GuideTest

// The prime home by keys and by mouse: the header's hint until a programme of the grid has the
// focus, then the programme that has it (live or not) as the focus moves along and across rows;
// OK or a click on the programme on now opens the channel, a later programme opens its sheet;
// "Watch channel" opens the channel; a narrow window has a low header without that button.
Item {
    id: root
    width: 1000
    height: 720

    Component {
        id: pageComponent
        Item {
            width: root.width
            height: root.height
            readonly property alias home: home
            readonly property alias host: host
            PrimeHome {
                id: home
                anchors.fill: parent
            }
            SheetHost {
                id: host
                anchors.fill: parent
            }
        }
    }

    TestCase {
        name: "PrimeHome"
        when: windowShown

        function make() {
            var page = createTemporaryObject(pageComponent, root)
            verify(page !== null)
            return page
        }
        function part(page, name) {
            var item = findChild(page.home, name)
            verify(item !== null, name)
            return item
        }
        // The grid once the guide has loaded (its first row holds cells).
        function gridOf(page) {
            var g = null
            for (var i = 0; i < 500; ++i) {
                g = findChild(page.home, "guideGrid")
                var row = g !== null && g.rows.count > 0 ? g.rows.itemAtIndex(0) : null
                if (row !== null && row.cellItems.count > 0)
                    return g
                wait(20)
            }
            fail("no grid with programmes")
            return null
        }
        function rowOf(g, index) {
            g.rows.positionViewAtIndex(index, ListView.Contain)
            var r = null
            for (var i = 0; i < 100 && r === null; ++i) {
                r = g.rows.itemAtIndex(index)
                if (r === null)
                    wait(20)
            }
            verify(r !== null)
            return r
        }
        // The programme on now of a row, and the one after it.
        function airingCell(g, index, after) {
            var r = rowOf(g, index)
            for (var i = 0; i < r.cellItems.count; ++i) {
                if (r.cellItems.itemAt(i).airing)
                    return r.cellItems.itemAt(i + after)
            }
            fail("no programme on now in row " + index)
            return null
        }

        function init() {
            GuideTest.useFull()
            GuideTest.setGuideOk(true)
            GuideTest.clearOpened()
            narrow(false)
        }
        function narrow(on) {
            root.Window.window.width = on ? 600 : 1000
            root.width = root.Window.window.width
        }

        function test_headerFollowsTheGridByKeys() {
            var page = make()
            var header = part(page, "primeHeader")
            compare(header.height, 48)
            compare(part(page, "primeHint").text, "Move over the grid to see what is on.")
            verify(part(page, "primeHint").visible)
            verify(!part(page, "primeShown").visible)
            var g = gridOf(page)
            // A channel's name is no programme: the header stays.
            rowOf(g, 0).nameCell.forceActiveFocus()
            compare(header.height, 48)
            // Right along the first row up to the programme on now.
            keyClick(Qt.Key_Right)
            for (var i = 0; i < 4 && g.focusedCell !== null && !g.focusedCell.airing; ++i)
                keyClick(Qt.Key_Right)
            verify(g.focusedCell !== null && g.focusedCell.airing)
            compare(header.height, 150)
            verify(!part(page, "primeHint").visible)
            compare(part(page, "primeChannel").shown, "CHANNEL 1")
            compare(part(page, "primeTitle").text, g.focusedCell.title)
            verify(part(page, "primeLiveBadge").visible)
            verify(part(page, "primeWhen").text.endsWith(" left"))
            verify(part(page, "primeWatch").visible)
            verify(findChild(page.home, "primeLivePreview") !== null)
            // The next programme: the logo, no badge, no live picture.
            keyClick(Qt.Key_Right)
            verify(!g.focusedCell.airing)
            compare(part(page, "primeTitle").text, g.focusedCell.title)
            verify(!part(page, "primeLiveBadge").visible)
            verify(part(page, "primeWhen").text.indexOf(" · starts in ") > 0)
            compare(findChild(page.home, "primeLivePreview"), null)
            // Down to the next channel: the header follows.
            keyClick(Qt.Key_Down)
            compare(part(page, "primeChannel").shown, "CHANNEL 2")
            compare(part(page, "primeTitle").text, g.focusedCell.title)
            // OK on a later programme opens its sheet; on the programme on now, the channel.
            var title = g.focusedCell.title
            keyClick(Qt.Key_Return)
            tryCompare(page.host, "count", 1)
            compare(page.host.topSheet.title, title)
            compare(GuideTest.opened().length, 0)
            page.host.closeTop()
            tryCompare(page.host, "count", 0)
            airingCell(g, 1, 0).forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(GuideTest.opened(), [page.home.guide.guide.keyAt(1)])
        }

        function test_clicksOpenTheChannelOrTheSheet() {
            var page = make()
            var g = gridOf(page)
            // The programme on now of another channel opens it at once (no first pick).
            mouseClick(airingCell(g, 3, 0), 20, 20)
            compare(GuideTest.opened(), [page.home.guide.guide.keyAt(3)])
            compare(page.host.count, 0)
            GuideTest.clearOpened()
            // A channel's name too.
            mouseClick(rowOf(g, 2).nameCell)
            compare(GuideTest.opened(), [page.home.guide.guide.keyAt(2)])
            GuideTest.clearOpened()
            // A later programme opens its sheet.
            var later = airingCell(g, 4, 1)
            mouseClick(later, 20, 20)
            tryCompare(page.host, "count", 1)
            compare(page.host.topSheet.title, later.title)
            compare(GuideTest.opened().length, 0)
            page.host.closeTop()
        }

        function test_watchChannel() {
            var page = make()
            var g = gridOf(page)
            airingCell(g, 2, 1).forceActiveFocus()
            var watch = part(page, "primeWatch")
            verify(watch.visible)
            compare(watch.text, "Watch channel")
            mouseClick(watch)
            compare(GuideTest.opened(), [page.home.guide.guide.keyAt(2)])
        }

        function test_narrowWindow() {
            narrow(true)
            var page = make()
            var header = part(page, "primeHeader")
            var g = gridOf(page)
            compare(header.height, 48)
            var now = airingCell(g, 0, 0)
            now.forceActiveFocus()
            compare(header.height, 96)
            verify(!part(page, "primeWatch").visible)
            verify(part(page, "primeLiveBadge").visible)
            // The picture box stays 16:9 inside the lower header.
            var box = part(page, "primePicture")
            compare(box.height, 76)
            compare(box.width, Math.round(76 * 16 / 9))
            // The programme on now still opens the channel.
            keyClick(Qt.Key_Return)
            compare(GuideTest.opened(), [page.home.guide.guide.keyAt(0)])
        }

        // A window made narrow under a focused programme, then Down to a programme that moves the
        // timeline: the focus ring goes with the timeline.
        function test_ringFollowsTheTimelineAfterNarrowing() {
            var page = make()
            var g = gridOf(page)
            // A programme fully in view that will stand past the middle of the narrow timeline.
            var r = rowOf(g, 1)
            var from = null
            for (var i = 0; i < r.cellItems.count && from === null; ++i) {
                var c = r.cellItems.itemAt(i)
                if (c.x + c.width / 2 > 600 - g.nameWidth && c.x + c.width <= g.viewport)
                    from = c
            }
            verify(from !== null)
            from.forceActiveFocus()
            compare(g.scroll, 0)
            narrow(true)
            tryCompare(part(page, "primeHeader"), "height", 96)
            tryVerify(() => from.x + from.width / 2 > g.viewport)
            keyClick(Qt.Key_Down)
            var to = g.focusedCell
            verify(to !== null && to !== from)
            verify(g.scroll > 0)
            var ring = findChild(g, "guideFocusRing")
            compare(ring.mapToItem(g, 0, 0).x, to.mapToItem(g, 0, 0).x - 3)
            compare(part(page, "primeTitle").text, to.title)
        }
    }
}
