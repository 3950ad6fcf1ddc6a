import QtQuick
import QtTest
import WatchTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// The watch page as a page of the navigation stack over the demo catalogue, nothing playing: the
// body by the window's size, the seek buttons by width, the Play / pause button focused on arrival,
// the arrows the page keeps for its key map while a bar button holds the focus, and Back leaving.
TestCase {
    id: tc
    name: "WatchScreen"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: frame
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
        WatchTest.reset()
    }
    function cleanup() {
        WatchTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }
    function isInside(item, ancestor) {
        for (var p = item; p; p = p.parent) {
            if (p === ancestor)
                return true
        }
        return false
    }

    function open(width, height, live) {
        const root = createTemporaryObject(frame, tc.parent, { width: width, height: height })
        findChild(root, "opener").forceActiveFocus()
        const session = live ? WatchTest.openChannel(0, 4) : WatchTest.openFilm(0)
        verify(session)
        tryVerify(() => findChild(root, "watchScreen") !== null)
        return root
    }

    function test_layoutByWindowSize_data() {
        return [
            { tag: "519 wide", w: 519, h: 400, body: "oneColumn", seek: false },
            { tag: "520 wide", w: 520, h: 400, body: "oneColumn", seek: true },
            { tag: "899 wide, taller", w: 899, h: 1000, body: "fixedStage", seek: true },
            { tag: "899 wide, wider", w: 899, h: 700, body: "oneColumn", seek: true },
            { tag: "900 wide", w: 900, h: 700, body: "twoColumns", side: 380, seek: true },
            { tag: "1299 wide", w: 1299, h: 700, body: "twoColumns", side: 380, seek: true },
            { tag: "1300 wide", w: 1300, h: 700, body: "twoColumns", side: 440, seek: true },
        ]
    }
    function test_layoutByWindowSize(data) {
        const root = open(data.w, data.h, false)
        const page = findChild(root, "watchScreen")
        tryCompare(page.session, "body", data.body)
        compare(page.session.windowWidth, data.w)
        const stage = findChild(root, "watchStage")
        const mainColumn = findChild(root, "watchMainColumn")
        const sideColumn = findChild(root, "watchSideColumn")
        const sidePane = findChild(root, "watchSidePane")
        waitForRendering(page)
        // 16:9 and 14 below.
        compare(stage.height, Math.round(stage.width * 9 / 16) + 14)
        compare(findChild(root, "watchSeekBack").visible, data.seek)
        compare(findChild(root, "watchSeekForward").visible, data.seek)
        compare(findChild(root, "watchSeekBack").label, "-10s")
        compare(findChild(root, "watchSeekForward").label, "+10s")
        // No channel steps and no LIVE chip on a film.
        compare(findChild(root, "watchPrevChannel").visible, false)
        compare(findChild(root, "liveChip").visible, false)
        compare(findChild(root, "watchTime").text, "0:00 / 0:00")
        compare(findChild(root, "watchSlider").enabled, false)
        if (data.body === "twoColumns") {
            verify(sideColumn.visible)
            compare(sideColumn.width, data.side)
            compare(mainColumn.width, data.w - data.side)
            verify(isInside(stage, mainColumn))
            verify(isInside(sidePane, sideColumn))
            // The stage beside the side column, not under it.
            verify(stage.mapToItem(root, stage.width, 0).x <= data.w - data.side)
        } else {
            verify(!sideColumn.visible)
            compare(mainColumn.width, data.w)
            compare(stage.width, data.w)
            verify(isInside(sidePane, mainColumn))
            // The stage scrolls with the details only when it is not fixed at the top.
            compare(isInside(stage, mainColumn), data.body === "oneColumn")
            if (data.body === "fixedStage")
                verify(mainColumn.mapToItem(root, 0, 0).y >= stage.mapToItem(root, 0, stage.height).y)
        }
    }

    function test_playButtonFocusedOnArrival_data() {
        return [
            { tag: "film", live: false },
            { tag: "channel", live: true },
        ]
    }
    function test_playButtonFocusedOnArrival(data) {
        const root = open(1000, 700, data.live)
        tryVerify(() => focused(root) === "watchPlay")
        compare(findChild(root, "watchPlay").label, "Pause")
        compare(findChild(root, "liveChip").visible, data.live)
        compare(findChild(root, "watchPrevChannel").visible, data.live)
        compare(findChild(root, "watchSlider").visible, !data.live)
    }

    // A live page zaps with Up and Down and a film seeks with Left and Right: those arrows stay with
    // the page while a bar button holds the focus; the others move the focus along the bar.
    function test_arrowsOnTheBar_data() {
        return [
            { tag: "live, Down stays for zapping", live: true, key: Qt.Key_Down, after: "watchPlay" },
            { tag: "live, Up stays for zapping", live: true, key: Qt.Key_Up, after: "watchPlay" },
            { tag: "live, Right moves along the bar", live: true, key: Qt.Key_Right, after: "watchPrevChannel" },
            { tag: "film, Right stays for seeking", live: false, key: Qt.Key_Right, after: "watchPlay" },
            { tag: "film, Left stays for seeking", live: false, key: Qt.Key_Left, after: "watchPlay" },
        ]
    }
    function test_arrowsOnTheBar(data) {
        const root = open(1000, 700, data.live)
        tryVerify(() => focused(root) === "watchPlay")
        waitForRendering(root)
        keyClick(data.key)
        compare(focused(root), data.after)
    }

    function test_backLeaves_data() {
        return [
            { tag: "Escape on a film", live: false, key: Qt.Key_Escape },
            { tag: "Escape on a channel", live: true, key: Qt.Key_Escape },
            { tag: "Back on a channel", live: true, key: Qt.Key_Back },
        ]
    }
    function test_backLeaves(data) {
        const root = open(1000, 700, data.live)
        tryVerify(() => focused(root) === "watchPlay")
        compare(WatchTest.depth(), 1)
        keyClick(data.key)
        tryVerify(() => WatchTest.depth() === 0)
        tryVerify(() => focused(root) === "opener")
    }
}
