import QtQuick
import QtTest
import UpdateTest
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings
import Kestrovane.Update

// The update dialog by keys and by the mouse: the phase's button focused on arrival, the arrows
// between the buttons and into the notes (which they scroll), OK, Back as the phase's way out, the
// install with no button, taps beside the dialog; and the About page's row that checks for a
// newer release and opens the dialog or says the application is up to date.
TestCase {
    id: tc
    name: "UpdateDialog"
    when: windowShown
    width: 1000
    height: 700

    Component {
        id: window
        TvScope {
            width: 1000
            height: 700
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
        id: dialogComponent
        UpdateDialog {}
    }
    Component {
        id: aboutPageWindow
        TvScope {
            width: 1000
            height: 700
            AboutPage {
                anchors.fill: parent
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function init() {
        UpdateTest.reset()
    }

    function focusedName(root) {
        const item = root.Window.activeFocusItem
        for (let p = item; p; p = p.parent)
            if (p.objectName.length > 0)
                return p.objectName
        return ""
    }
    // The dialog over a window whose "opener" had the focus, for the release; `prepared` false
    // leaves it as this test program is: an install that is not updated from inside.
    function open(notes, fault, prepared) {
        const root = createTemporaryObject(window, tc.parent)
        findChild(root, "opener").forceActiveFocus()
        const host = findChild(root, "host")
        const dialog = host.open(dialogComponent, { info: UpdateTest.release(notes, fault) })
        verify(dialog)
        if (prepared !== false)
            UpdateTest.prepare(dialog.model)
        return { root: root, host: host, dialog: dialog }
    }

    function test_readyByKeys() {
        const w = open(true, "")
        compare(w.dialog.model.phase, UpdateDialogModel.Ready)
        tryVerify(() => focusedName(w.root) === "updateButton_update")
        compare(findChild(w.dialog, "updateTitle").text, "Version 2.0 is available")
        verify(findChild(w.dialog, "updateNotesHeading").visible)
        keyClick(Qt.Key_Left)
        compare(focusedName(w.root), "updateButton_later")
        keyClick(Qt.Key_Right)
        compare(focusedName(w.root), "updateButton_update")

        // Up into the notes; Down scrolls them to their end, then leaves for the buttons.
        const notes = findChild(w.dialog, "updateNotesView")
        verify(notes.contentHeight > notes.height)
        compare(notes.height <= 220, true)
        keyClick(Qt.Key_Up)
        compare(focusedName(w.root), "updateNotes")
        keyClick(Qt.Key_Down)
        verify(notes.contentY > 0)
        compare(focusedName(w.root), "updateNotes")
        for (let i = 0; i < 40 && focusedName(w.root) === "updateNotes"; ++i)
            keyClick(Qt.Key_Down)
        compare(notes.contentY, notes.contentHeight - notes.height)
        verify(focusedName(w.root).startsWith("updateButton_"))
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        verify(notes.contentY < notes.contentHeight - notes.height)

        // Back is "Later": the dialog closes and the focus goes back where it was.
        keyClick(Qt.Key_Escape)
        tryCompare(w.host, "count", 0)
        compare(focusedName(w.root), "opener")
        compare(UpdateTest.starts(), 0)
    }

    // Back pressed at once, before the dialog has handed the focus to its button, is the
    // dialog's: it closes, and the screen under it never sees the key.
    function test_backAtOnce() {
        const w = open(false, "")
        keyClick(Qt.Key_Escape)
        tryCompare(w.host, "count", 0)
        compare(focusedName(w.root), "opener")
        compare(UpdateTest.starts(), 0)
    }

    function test_withoutNotes() {
        const w = open(false, "")
        tryVerify(() => focusedName(w.root) === "updateButton_update")
        verify(!findChild(w.dialog, "updateNotesHeading").visible)
        keyClick(Qt.Key_Up)
        compare(focusedName(w.root), "updateButton_update")
    }

    // OK on "Update now": the download (Cancel focused), the install with no button, where Back
    // does nothing; the script starts and the application quits.
    function test_updateByKeys() {
        const w = open(false, "")
        tryVerify(() => focusedName(w.root) === "updateButton_update")
        keyClick(Qt.Key_Return)
        compare(w.dialog.model.phase, UpdateDialogModel.Downloading)
        tryCompare(w.dialog.model, "phase", UpdateDialogModel.Installing, 15000)
        verify(findChild(w.dialog, "updateSpinner").visible)
        compare(findChild(w.dialog, "updateButtons").children.length, 1)  // the Repeater alone
        tryVerify(() => focusedName(w.root) === "updateBody")
        keyClick(Qt.Key_Escape)
        compare(w.host.count, 1)
        tryVerify(() => UpdateTest.quits() === 1)
        compare(UpdateTest.starts(), 1)
    }

    // Cancel is focused while downloading; Back cancels and closes at once.
    function test_cancelByKeys() {
        const w = open(false, "stall")
        tryVerify(() => focusedName(w.root) === "updateButton_update")
        keyClick(Qt.Key_Return)
        tryVerify(() => focusedName(w.root) === "updateButton_cancel")
        tryVerify(() => w.dialog.model.received > 0, 15000)
        verify(findChild(w.dialog, "updateProgressFill").visible)
        compare(findChild(w.dialog, "updateAmount").text, "0.0 of 0.5 MB")
        keyClick(Qt.Key_Escape)
        tryCompare(w.host, "count", 0)
        compare(focusedName(w.root), "opener")
        compare(UpdateTest.starts(), 0)
    }

    // A failed download by the mouse: "Try again" downloads again, "Close" closes; taps beside the
    // dialog do nothing.
    function test_failedByMouse() {
        const w = open(false, "missing")
        tryVerify(() => focusedName(w.root) === "updateButton_update")
        mouseClick(findChild(w.dialog, "updateButton_update"))
        tryCompare(w.dialog.model, "phase", UpdateDialogModel.Failed, 15000)
        compare(findChild(w.dialog, "updateMessage").text, "The update did not install.\nThe download failed (404).")
        tryVerify(() => focusedName(w.root) === "updateButton_close")
        waitForRendering(w.root)
        mouseClick(w.root, 5, w.root.height - 5)
        compare(w.host.count, 1)
        mouseClick(findChild(w.dialog, "updateButton_retry"))
        compare(w.dialog.model.phase, UpdateDialogModel.Downloading)
        tryCompare(w.dialog.model, "phase", UpdateDialogModel.Failed, 15000)
        // (the buttons of the phase are made anew: the one focused is the new "Close")
        tryVerify(() => focusedName(w.root) === "updateButton_close")
        waitForRendering(w.root)
        mouseClick(w.root.Window.activeFocusItem)
        tryCompare(w.host, "count", 0)
    }

    // An install that is not updated from inside: only "Close", focused; OK closes.
    function test_unsupported() {
        const w = open(true, "", false)
        compare(w.dialog.model.phase, UpdateDialogModel.Unsupported)
        tryVerify(() => focusedName(w.root) === "updateButton_close")
        verify(!findChild(w.dialog, "updateNotesHeading").visible)
        keyClick(Qt.Key_Right)
        compare(focusedName(w.root), "updateButton_close")
        keyClick(Qt.Key_Return)
        tryCompare(w.host, "count", 0)
    }

    // The About page's row: OK checks (the row waits meanwhile); a newer release opens the
    // dialog, which gives the focus back to the row when it closes; the same version says so in
    // the message bar.
    function test_settingsRow() {
        const root = createTemporaryObject(aboutPageWindow, tc.parent)
        const page = findChild(root, "aboutPage")
        const row = findChild(root, "updateEntry")
        const host = findChild(root, "host")
        verify(row)
        compare(row.title, "Check for updates")
        compare(row.subtitle, "Looks for a newer release on the Kestrovane website")
        tryVerify(() => row.enabled)  // once the version information is there
        row.forceActiveFocus()

        UpdateTest.useFeed(page, "v99.0")
        keyClick(Qt.Key_Return)
        compare(row.enabled, false)
        compare(row.icon, "hourglass_empty")
        tryCompare(host, "count", 1, 15000)
        const dialog = findChild(root, "updateDialog")
        compare(findChild(dialog, "updateTitle").text, "Version 99.0 is available")
        verify(row.enabled)
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        tryVerify(() => row.activeFocus)

        UpdateTest.useFeed(page, "v" + UpdateTest.appVersion())
        mouseClick(row)
        compare(row.enabled, false)
        tryVerify(() => row.enabled, 15000)
        compare(host.count, 0)
        const bar = findChild(root, "messageBar")
        tryCompare(bar, "text", "You are up to date (" + UpdateTest.appVersion() + ")")
        verify(row.activeFocus)
    }
}
