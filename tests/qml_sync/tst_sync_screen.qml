import QtQuick
import QtTest
import SyncTest
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Screens

// The Sync page as a page of the navigation stack, by keys and by the mouse: the first row focused
// on arrival, the arrows, OK opening the dialogs and the sign-out question, the switch, Back.
TestCase {
    id: tc
    name: "SyncScreen"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: page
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

    // The setup screen as the window makes it, with the account dialog as its sign-in.
    Component {
        id: setup
        TvScope {
            width: 1000
            height: 700
            SetupScreen {
                anchors.fill: parent
                syncSignIn: Qt.createComponent("qrc:/qt/qml/Kestrovane/Sync/AccountDialog.qml")
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function init() {
        SyncTest.reset()
    }
    function cleanup() {
        SyncTest.reset()
    }

    // The row (or Back) that holds the focus, by its name.
    function focused(root) {
        for (let p = root.Window.activeFocusItem; p; p = p.parent)
            if (p.objectName.startsWith("syncRow_") || p.objectName === "syncBackButton" || p.objectName === "opener")
                return p.objectName
        return ""
    }
    function open() {
        const root = createTemporaryObject(page, tc.parent)
        findChild(root, "opener").forceActiveFocus()
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Sync/SyncScreen.qml")
        return root
    }

    function test_signedOutByKeys() {
        const root = open()
        tryVerify(() => focused(root) === "syncRow_signIn")
        keyClick(Qt.Key_Down)
        compare(focused(root), "syncRow_create")
        keyClick(Qt.Key_Up)
        compare(focused(root), "syncRow_signIn")
        keyClick(Qt.Key_Up)
        compare(focused(root), "syncBackButton")
        keyClick(Qt.Key_Down)
        compare(focused(root), "syncRow_signIn")

        // OK opens the sign-in dialog with the server field focused; Back closes it.
        const host = findChild(root, "host")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 1)
        const dialog = findChild(root, "syncAccountDialog")
        verify(dialog)
        compare(dialog.create, false)
        tryVerify(() => findChild(root, "syncServerField").input.activeFocus)
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        tryVerify(() => focused(root) === "syncRow_signIn")

        // Back leaves the page.
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
        tryVerify(() => focused(root) === "opener")
    }

    function test_createByMouse() {
        const root = open()
        tryVerify(() => focused(root) === "syncRow_signIn")
        mouseClick(findChild(root, "syncRow_create"))
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        const dialog = findChild(root, "syncAccountDialog")
        compare(dialog.create, true)
        findChild(root, "syncServerField").text = SyncTest.server()
        findChild(root, "syncEmailField").text = "mouse@example.org"
        findChild(root, "syncPasswordField").text = "correct horse 1"
        mouseClick(findChild(root, "submitButton"))
        // Signed in: the dialog closes, the page shows the account with Sync now first.
        tryCompare(host, "count", 0, 15000)
        tryCompare(SyncState, "signedIn", true)
        tryVerify(() => focused(root) === "syncRow_syncNow")
    }

    function test_signedInByKeys() {
        compare(SyncTest.createAccount("keys@example.org"), "")
        const root = open()
        tryVerify(() => focused(root) === "syncRow_syncNow")
        keyClick(Qt.Key_Down)
        compare(focused(root), "syncRow_auto")
        keyClick(Qt.Key_Return)  // the switch: off, and the focus stays on it
        tryCompare(SyncState, "autoSync", false)
        tryVerify(() => focused(root) === "syncRow_auto")
        keyClick(Qt.Key_Down)
        compare(focused(root), "syncRow_changePassword")
        keyClick(Qt.Key_Return)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        verify(findChild(root, "syncPasswordDialog"))
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        tryVerify(() => focused(root) === "syncRow_changePassword")

        // Sign out asks first: Cancel holds the focus and changes nothing.
        keyClick(Qt.Key_Down)
        compare(focused(root), "syncRow_signOut")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 1)
        keyClick(Qt.Key_Return)  // Cancel
        tryCompare(host, "count", 0)
        verify(SyncState.signedIn)
        tryVerify(() => focused(root) === "syncRow_signOut")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 1)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)  // Sign out
        tryCompare(SyncState, "signedIn", false, 15000)
        // The signed-out page: its first row takes the focus.
        tryVerify(() => focused(root) === "syncRow_signIn")
    }

    // A newcomer signs in from the setup screen: the button opens the sign-in dialog (never the
    // create one), which closes once signed in; the button then goes.
    function test_fromSetupScreen() {
        compare(SyncTest.createAccount("newcomer@example.org"), "")
        SyncTest.reset()
        const root = createTemporaryObject(setup, tc.parent)
        const button = findChild(root, "syncButton")
        tryVerify(() => button.visible)
        mouseClick(button)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        const dialog = findChild(root, "syncAccountDialog")
        compare(dialog.create, false)
        // The address and e-mail of the last sign-in are offered again.
        compare(findChild(root, "syncServerField").text, SyncTest.server())
        compare(findChild(root, "syncEmailField").text, "newcomer@example.org")
        const password = findChild(root, "syncPasswordField")
        password.input.forceActiveFocus()
        password.text = "correct horse 1"
        keyClick(Qt.Key_Return)  // Enter in the password field submits
        tryCompare(host, "count", 0, 15000)
        verify(SyncState.signedIn)
        tryVerify(() => !button.visible)
    }
}
