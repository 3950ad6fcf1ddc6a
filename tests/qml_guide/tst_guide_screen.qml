import QtQuick
import QtTest
import Kestrovane.Guide
import GuideTest

// The guide tab by keys and by mouse: the grid with its shared timeline, the pick rule, the
// pane's labels at 699 and 700 pixels, the list mode's rows on screen for the short guides, the
// screen of an empty library, and a failed guide with Retry.
Item {
    id: root
    width: 1000
    height: 720

    Component {
        id: screenComponent
        GuideScreen {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        name: "GuideScreen"
        when: windowShown

        function make() {
            var s = createTemporaryObject(screenComponent, root)
            verify(s !== null)
            return s
        }
        // The grid once the guide has loaded (its first row holds cells).
        function gridOf(s) {
            var g = null
            for (var i = 0; i < 500; ++i) {
                g = findChild(s, "guideGrid")
                var row = g !== null && g.rows.count > 0 ? g.rows.itemAtIndex(0) : null
                if (row !== null && row.cellItems.count > 0)
                    return g
                wait(20)
            }
            fail("no grid with programmes")
            return null
        }
        // A cell of a row (made when the row comes into view).
        function cell(s, row, index) {
            var g = gridOf(s)
            g.rows.positionViewAtIndex(row, ListView.Contain)
            var c = null
            for (var i = 0; i < 100 && c === null; ++i) {
                var r = g.rows.itemAtIndex(row)
                c = r ? r.cellItems.itemAt(index) : null
                if (c === null)
                    wait(20)
            }
            verify(c !== null)
            return c
        }
        function nameCell(s, row) {
            var g = gridOf(s)
            g.rows.positionViewAtIndex(row, ListView.Contain)
            var r = null
            for (var i = 0; i < 100 && r === null; ++i) {
                r = g.rows.itemAtIndex(row)
                if (r === null)
                    wait(20)
            }
            verify(r !== null)
            return r.nameCell
        }

        // The one focus ring stands around the focused cell (3 pixels out), wherever the timeline went.
        function ringAround(g, c) {
            var ring = findChild(g, "guideFocusRing")
            var at = ring.mapToItem(g, 0, 0)
            var cellAt = c.mapToItem(g, 0, 0)
            compare(at.x, cellAt.x - 3)
            compare(at.y, cellAt.y - 3)
            compare(ring.width, c.width + 6)
        }

        function init() {
            GuideTest.useFull()
            GuideTest.setGuideOk(true)
            GuideTest.clearOpened()
            root.Window.window.width = 1000
        }

        // A row draws only the cells near the view (and the focused one, wherever the timeline
        // goes); the others appear as the timeline brings them near, in the same cell items.
        function test_rowsDrawTheCellsNearTheView() {
            var s = make()
            var g = gridOf(s)
            nameCell(s, 1)
            var last = g.rows.itemAtIndex(1).cellItems.count - 1
            verify(last >= 4)
            var first = findChild(g, "guideCell1_0")
            verify(first !== null)
            verify(first.visible)
            compare(findChild(g, "guideCell1_" + last), null)
            g.scrollTo(g.maxScroll)
            var far = findChild(g, "guideCell1_" + last)
            verify(far !== null)
            verify(far.visible)
            compare(far.x + far.width + 3, g.timelineWidth)
            compare(findChild(g, "guideCell1_0"), null)
            g.scrollTo(0)
            compare(findChild(g, "guideCell1_0"), first)
            compare(first.x, 0)
            // The focused cell stays while the timeline moves away from it.
            first.forceActiveFocus()
            g.scrollTo(g.maxScroll)
            verify(first.activeFocus)
            compare(findChild(g, "guideCell1_0"), first)
            compare(first.x, 0)
        }

        function test_focusRevealScrollsTheSharedTimeline() {
            var s = make()
            var g = gridOf(s)
            compare(g.scroll, 0)
            // The last cell lies past the right edge: the timeline moves so it stands 16 pixels in.
            var last = g.rows.itemAtIndex(0).cellItems.count - 1
            verify(last >= 4)
            var far = cell(s, 0, last)
            verify(far.x + far.width > g.viewport)
            far.forceActiveFocus()
            compare(g.scroll, Math.min(g.maxScroll, far.x - 16))
            ringAround(g, far)
            // The header and the other rows moved with it.
            var other = cell(s, 3, last)
            compare(other.mapToItem(g, 0, 0).x, far.mapToItem(g, 0, 0).x)
            // A cell fully in view does not move the timeline.
            var before = g.scroll
            var near = cell(s, 0, last - 1)
            verify(near.x >= g.scroll && near.x + near.width <= g.scroll + g.viewport)
            near.forceActiveFocus()
            compare(g.scroll, before)
            // By keys: Left along the row, Down to the cell under the same place.
            keyClick(Qt.Key_Left)
            verify(cell(s, 0, last - 2).activeFocus)
            keyClick(Qt.Key_Down)
            verify(cell(s, 1, last - 2).activeFocus)
            // Back to the first cells: the timeline scrolls to its start again.
            for (var i = 0; i < last - 2; ++i)
                keyClick(Qt.Key_Left)
            verify(cell(s, 1, 0).activeFocus)
            compare(g.scroll, 0)
            ringAround(g, cell(s, 1, 0))
            keyClick(Qt.Key_Right)
            verify(cell(s, 1, 1).activeFocus)
            keyClick(Qt.Key_Left)
            // Left of the first cell: the channel's name; Right again: the first cell in view.
            keyClick(Qt.Key_Left)
            verify(nameCell(s, 1).activeFocus)
            keyClick(Qt.Key_Right)
            verify(cell(s, 1, 0).activeFocus)
        }

        function test_dragScrollsAlongTime() {
            var s = make()
            var g = gridOf(s)
            var at = g.mapToItem(root, g.width - 40, 120)
            mousePress(root, at.x, at.y)
            for (var i = 1; i <= 10; ++i)
                mouseMove(root, at.x - 30 * i, at.y, 10, Qt.LeftButton)
            mouseRelease(root, at.x - 300, at.y)
            verify(g.scroll > 200)
            verify(g.scroll <= g.maxScroll)
        }

        function test_dragScrollsAcrossChannels() {
            var s = make()
            var g = gridOf(s)
            var at = g.mapToItem(root, g.width - 40, g.height - 30)
            mousePress(root, at.x, at.y)
            for (var i = 1; i <= 10; ++i)
                mouseMove(root, at.x, at.y - 25 * i, 10, Qt.LeftButton)
            mouseRelease(root, at.x, at.y - 250)
            tryVerify(() => g.rows.contentY > 100)
            compare(g.scroll, 0)
        }

        function test_firstPickSelectsSecondOpens() {
            var s = make()
            gridOf(s)
            var name = nameCell(s, 2)
            verify(name !== null)
            mouseClick(name)
            compare(s.guide.previewRow, 2)
            compare(GuideTest.opened().length, 0)
            mouseClick(name)
            compare(GuideTest.opened().length, 1)
            compare(GuideTest.opened()[0], s.guide.keyAt(2))
        }

        // The same by clicks on the programme on now of another channel.
        function test_firstClickOnNowSelectsSecondOpens() {
            var s = make()
            var g = gridOf(s)
            nameCell(s, 4)
            var row = g.rows.itemAtIndex(4)
            var now = null
            for (var i = 0; i < row.cellItems.count; ++i) {
                if (row.cellItems.itemAt(i).airing)
                    now = row.cellItems.itemAt(i)
            }
            verify(now !== null)
            verify(s.guide.previewRow !== 4)
            mouseClick(now, 20, 20)
            compare(s.guide.previewRow, 4)
            compare(GuideTest.opened().length, 0)
            verify(now.activeFocus)
            mouseClick(now, 20, 20)
            compare(GuideTest.opened().length, 1)
            compare(GuideTest.opened()[0], s.guide.keyAt(4))
        }

        function test_labelsFrom700Pixels_data() {
            return [{ tag: "699", width: 699, labels: false }, { tag: "700", width: 700, labels: true }]
        }
        function test_labelsFrom700Pixels(data) {
            root.Window.window.width = data.width
            var s = make()
            tryCompare(s, "wide", data.labels)
            var watch = findChild(s, "guideWatch")
            verify(watch !== null)
            compare(findChild(watch, "buttonLabel").visible, data.labels)
            verify(findChild(s, "guidePreview").visible)
        }

        // The list holds exactly its rows on screen for the shared short-guide queue, follows its
        // scrolling, and lets them all go when the grid comes back.
        function test_listRowsOnScreenForShortGuides() {
            var s = make()
            gridOf(s)
            mouseClick(findChild(s, "guideModeList"))
            var list = null
            tryVerify(() => (list = findChild(s, "guideList")) !== null)
            tryVerify(() => list.count === 12)
            var last = s.guide.count - 1
            var onScreen = row => {
                var top = row * list.rowHeight - list.contentY
                return top + list.rowHeight > 0 && top < list.height
            }
            verify(onScreen(0) && !onScreen(last))
            for (var i = 0; i <= last; ++i)
                compare(GuideTest.shortGuideShown(s.guide.keyAt(i)), onScreen(i), "row " + i)
            list.positionViewAtEnd()
            tryVerify(() => GuideTest.shortGuideShown(s.guide.keyAt(last)))
            for (i = 0; i <= last; ++i)
                compare(GuideTest.shortGuideShown(s.guide.keyAt(i)), onScreen(i), "row " + i)
            mouseClick(findChild(s, "guideModeGrid"))
            tryVerify(() => findChild(s, "guideList") === null)
            for (i = 0; i <= last; ++i)
                verify(!GuideTest.shortGuideShown(s.guide.keyAt(i)))
        }

        function test_noLiveChannels() {
            GuideTest.useEmpty()
            var s = make()
            var note = findChild(s, "noLiveChannels")
            verify(note.visible)
            compare(note.text, "No live channels.")
            verify(!findChild(s, "guidePreview").visible)
            verify(!findChild(s, "channelFilterBar").visible)
            verify(!findChild(s, "categoryChips").visible)
        }

        function test_guideErrorAndRetry() {
            GuideTest.setGuideOk(false)
            GuideTest.reload()
            var s = make()
            var failed = findChild(s, "guideFailed")
            tryVerify(() => failed.visible, 10000)
            verify(findChild(s, "guideError").text.startsWith("Guide failed: "))
            GuideTest.setGuideOk(true)
            mouseClick(findChild(s, "guideRetry"))
            gridOf(s)
            verify(!failed.visible)
        }
    }
}
