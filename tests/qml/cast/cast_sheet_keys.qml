import QtQuick
import QtTest
import CastTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Cast

// The Cast sheet by keys and by mouse: searching, no devices, devices, connecting (rows held),
// casting (the row selected, pause and stop), Back.
TestCase {
    id: tc
    name: "CastSheet"
    when: windowShown
    width: 900
    height: 800

    Component {
        id: page
        TvScope {
            width: 900
            height: 800
            FocusSurface {
                objectName: "opener"
                width: 100
                height: 40
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }
    Component {
        id: castSheet
        CastSheet {}
    }
    SignalSpy {
        id: started
        signalName: "castStarted"
    }

    function init() {
        CastTest.reset()
        started.clear()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function openSheet(root) {
        findChild(root, "opener").forceActiveFocus()
        const host = findChild(root, "host")
        const sheet = host.open(castSheet, { url: "http://tv.example/live/u/p/1.m3u8", title: "News", live: true, poster: "" })
        started.target = sheet
        return host
    }

    function shown(host, name) {
        const item = findChild(host, name)
        return item !== null && item.visible
    }

    function test_byKeys() {
        const root = createTemporaryObject(page, tc.parent)
        const host = openSheet(root)
        // The search runs: the spinner row, and the focus on "Search again".
        verify(shown(host, "castBusyRow"))
        compare(findChild(host, "castBusyText").text, "Looking for devices...")
        tryVerify(() => focused(root) === "castSearchAgain")
        tryVerify(() => shown(host, "castNoDevices"))
        verify(!shown(host, "castBusyRow"))
        verify(!shown(host, "castError"))
        verify(shown(host, "castAddressNote"))

        CastTest.setDevices(2)
        keyClick(Qt.Key_Return)  // search again
        tryVerify(() => findChild(host, "castDevice_1") !== null)
        verify(!shown(host, "castNoDevices"))
        keyClick(Qt.Key_Up)
        verify(focused(root).startsWith("castDevice_"))
        keyClick(Qt.Key_Up)
        compare(focused(root), "castDevice_0")
        CastTest.setLaunchMs(600)
        keyClick(Qt.Key_Return)
        tryCompare(findChild(host, "castBusyText"), "text", "Connecting...")
        // While connecting no row reacts.
        keyClick(Qt.Key_Down)
        compare(focused(root), "castDevice_1")
        keyClick(Qt.Key_Return)
        compare(CastTest.linksMade(), 1)
        tryCompare(started, "count", 1)
        verify(shown(host, "castCastingRow"))
        // The rows were made anew at each change: the focus stayed on its row.
        tryVerify(() => focused(root) === "castDevice_1")
        compare(findChild(host, "castCastingTo").text, "Casting to TV 1")
        verify(findChild(host, "castDevice_0").selected)
        verify(!findChild(host, "castDevice_1").selected)
        tryVerify(() => CastTest.sent().indexOf("LOAD") >= 0)

        // Pause by keys once the device reported its media.
        findChild(host, "castPause").forceActiveFocus()
        wait(100)
        keyClick(Qt.Key_Return)
        tryVerify(() => CastTest.sent().indexOf("PAUSE") >= 0)
        tryCompare(findChild(host, "castPause"), "label", "Resume")
        keyClick(Qt.Key_Escape)  // Back closes the sheet; casting goes on
        compare(host.count, 0)
        compare(focused(root), "opener")
        verify(CastTest.casting())
    }

    function test_byMouse() {
        const root = createTemporaryObject(page, tc.parent)
        CastTest.setDevices(3)
        const host = openSheet(root)
        tryVerify(() => findChild(host, "castDevice_2") !== null)
        mouseClick(findChild(host, "castDevice_2"))
        tryCompare(started, "count", 1)
        verify(findChild(host, "castDevice_2").selected)
        compare(findChild(host, "castCastingTo").text, "Casting to TV 3")
        tryVerify(() => CastTest.sent().indexOf("LOAD") >= 0)
        wait(100)
        mouseClick(findChild(host, "castStop"))
        tryVerify(() => !shown(host, "castCastingRow"))
        verify(!findChild(host, "castDevice_2").selected)
        verify(CastTest.sent().indexOf("STOP") >= 0)
        verify(!CastTest.casting())
        // Outside the panel: the scrim closes the sheet.
        mouseClick(root, 10, 10)
        compare(host.count, 0)
    }

    function test_reopenedWhileCasting() {
        const root = createTemporaryObject(page, tc.parent)
        CastTest.setDevices(2)
        let host = openSheet(root)
        tryVerify(() => findChild(host, "castDevice_1") !== null)
        mouseClick(findChild(host, "castDevice_1"))
        tryCompare(started, "count", 1)
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
        // Opened again: the casting row at once, Pause focused, and the fresh search's devices
        // with the one in use selected.
        host = openSheet(root)
        verify(shown(host, "castCastingRow"))
        tryVerify(() => focused(root) === "castPause")
        tryVerify(() => findChild(host, "castDevice_1") !== null && findChild(host, "castDevice_1").selected)
        verify(!shown(host, "castNoDevices"))
        keyClick(Qt.Key_Escape)
    }
}
