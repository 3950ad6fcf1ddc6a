import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pinpad
import OverlayTest

// The PIN pad driven by real keys: digit keys and the pad's own keys by OK, Backspace,
// Back or Escape closing with nothing, the error line and the lock-out after five wrong PINs.
TestCase {
    id: tc
    name: "PinPad"
    when: windowShown
    width: 800
    height: 600

    Component {
        id: dialogOf
        PinDialog {
            title: "Enter PIN"
        }
    }
    // The arrows move between the keys as in the window, under a scope. It sits on the window's
    // root item: the TestCase item itself is invisible, and the arrows skip what is not shown.
    TvScope {
        id: scope
        parent: tc.parent
        anchors.fill: parent
    }
    SignalSpy {
        id: closedSpy
        signalName: "closed"
    }

    function open(mode: int, first: string): PinDialog {
        const d = createTemporaryObject(dialogOf, scope, {
            "mode": mode,
            "first": first
        }) as PinDialog
        verify(d)
        closedSpy.clear()
        closedSpy.target = d
        waitForRendering(d)
        tryVerify(() => d.activeFocus || (tc.Window.activeFocusItem && tc.Window.activeFocusItem.objectName === "pinKey_1"))
        return d
    }
    function focusedKey(): string {
        const item = tc.Window.activeFocusItem
        return item ? item.objectName : ""
    }
    function typeDigits(digits: string) {
        for (let i = 0; i < digits.length; ++i)
            keyClick(digits[i])
    }

    function init() {
        OverlayTest.setPin("1234")
        OverlayTest.advanceSeconds(60) // any lock-out of an earlier test is over
    }

    function test_digitsAndBackspace() {
        const d = open(PinEntry.Choose, "")
        compare(focusedKey(), "pinKey_1")
        typeDigits("95")
        compare(d.entry.count, 2)
        keyClick(Qt.Key_Backspace)
        compare(d.entry.entered, "9")
        keyClick(Qt.Key_X) // not a digit: passes on, changes nothing
        compare(d.entry.entered, "9")
        typeDigits("871")
        compare(closedSpy.count, 1)
        compare(closedSpy.signalArguments[0][0], "9871")
    }

    function test_padKeysByArrowsAndOk() {
        const d = open(PinEntry.Choose, "")
        keyClick(Qt.Key_Return) // the key 1, focused on opening
        compare(d.entry.entered, "1")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Down)
        compare(focusedKey(), "pinKey_5")
        keyClick(Qt.Key_Return)
        compare(d.entry.entered, "15")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Right)
        compare(focusedKey(), "pinKey_delete")
        keyClick(Qt.Key_Enter)
        compare(d.entry.entered, "1")
        // The pad keeps the arrows: past its edge the focus stays on the pad.
        keyClick(Qt.Key_Down)
        compare(focusedKey(), "pinKey_delete")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(focusedKey(), "pinKey_cancel")
        keyClick(Qt.Key_Return)
        compare(closedSpy.count, 1)
        compare(closedSpy.signalArguments[0][0], "")
    }

    function test_backOrEscapeCloseWithNothing_data() {
        return [{
                tag: "Escape",
                key: Qt.Key_Escape
            }, {
                tag: "Back",
                key: Qt.Key_Back
            }]
    }
    function test_backOrEscapeCloseWithNothing(data) {
        open(PinEntry.Check, "")
        typeDigits("12")
        keyClick(data.key)
        compare(closedSpy.count, 1)
        compare(closedSpy.signalArguments[0][0], "")
    }

    function test_repeatMismatch() {
        const d = open(PinEntry.Repeat, "4321")
        typeDigits("4322")
        compare(closedSpy.count, 0)
        compare(d.entry.count, 0)
        compare(findChild(d, "pinError").text, "The two PINs do not match")
        typeDigits("4")
        compare(findChild(d, "pinError").text, "")
        typeDigits("321")
        compare(closedSpy.signalArguments[0][0], "4321")
    }

    function test_lockOutMessage() {
        const d = open(PinEntry.Check, "")
        for (let i = 0; i < 4; ++i) {
            typeDigits("0000")
            compare(findChild(d, "pinError").text, "Wrong PIN")
        }
        typeDigits("0000")
        compare(findChild(d, "pinError").text, "Too many tries. Wait 30 seconds.")
        OverlayTest.advanceSeconds(12)
        typeDigits("1234") // the right PIN, still locked out
        compare(closedSpy.count, 0)
        compare(findChild(d, "pinError").text, "Too many tries. Wait 18 seconds.")
        OverlayTest.advanceSeconds(18)
        typeDigits("1234")
        compare(closedSpy.count, 1)
        compare(closedSpy.signalArguments[0][0], "1234")
    }
}
