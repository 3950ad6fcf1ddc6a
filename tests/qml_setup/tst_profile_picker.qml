import QtQuick
import QtTest
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens
import SetupTest

// The profile picker by keys: the current profile focused first, a locked profile behind the
// family PIN (its hint as written), leaving a Kids profile, and no PIN asked when none is set.
TestCase {
    id: tc
    name: "ProfilePicker"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Component {
        id: pickerOf
        ProfilePickerScreen {
            anchors.fill: parent
        }
    }
    readonly property string focusName: tc.Window.activeFocusItem ? tc.Window.activeFocusItem.objectName : ""
    TvScope {
        id: scope
        anchors.fill: parent
    }

    function init() {
        SetupTest.reset()
    }
    function open(): ProfilePickerScreen {
        const p = createTemporaryObject(pickerOf, scope) as ProfilePickerScreen
        verify(p)
        waitForRendering(p)
        return p
    }
    function focused(): string {
        const i = tc.Window.activeFocusItem
        return i ? i.objectName : ""
    }
    function pinDialog(): Item {
        return findChild(tc.Window.contentItem, "pinKey_1") ? tc.Window.activeFocusItem : null
    }
    function hasText(item: Item, text: string): bool {
        const t = item as Text
        if (t && t.text === text && t.visible)
            return true
        for (let i = 0; i < item.children.length; ++i)
            if (hasText(item.children[i], text))
                return true
        return false
    }
    function typeDigits(digits: string) {
        for (let i = 0; i < digits.length; ++i)
            keyClick(digits[i])
    }

    function test_lockedProfileNeedsThePin() {
        const guests = SetupTest.addProfile("Guests", false, true)
        SetupTest.setPin("1234")
        const picker = open()
        compare(focused(), "profile_main")
        verify(findChild(findChild(picker, "profile_" + guests), "lockBadge").visible)
        verify(!findChild(findChild(picker, "profile_main"), "lockBadge").visible)
        keyClick(Qt.Key_Right)
        compare(focused(), "profile_" + guests)
        keyClick(Qt.Key_Return)
        tryVerify(() => findChild(tc.Window.contentItem, "pinKey_1") !== null)
        verify(hasText(tc.Window.contentItem, "Guests is locked."))
        typeDigits("0000")
        compare(ProfilesState.currentId, "main")
        typeDigits("1234")
        tryCompare(ProfilesState, "currentId", guests)
        verify(!ProfilesState.needsPick)
    }

    function test_closingThePadChangesNothing() {
        const guests = SetupTest.addProfile("Guests", false, true)
        SetupTest.setPin("1234")
        const picker = open()
        findChild(picker, "profile_" + guests).forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => findChild(tc.Window.contentItem, "pinKey_1") !== null)
        keyClick(Qt.Key_Escape)
        tryVerify(() => findChild(tc.Window.contentItem, "pinKey_1") === null)
        compare(ProfilesState.currentId, "main")
        tryCompare(tc, "focusName", "profile_" + guests)
    }

    function test_withoutAPinEveryProfileOpens() {
        const guests = SetupTest.addProfile("Guests", false, true)
        const picker = open()
        verify(!findChild(findChild(picker, "profile_" + guests), "lockBadge").visible)
        findChild(picker, "profile_" + guests).forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(ProfilesState, "currentId", guests)
    }

    function test_kidsLabelAndLeavingKids() {
        const kid = SetupTest.addProfile("Kid", true, false)
        ProfilesState.select(kid)
        SetupTest.setPin("1234")
        const picker = open()
        compare(focused(), "profile_" + kid)
        verify(findChild(picker, "profile_" + kid).kids)
        findChild(picker, "profile_main").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => findChild(tc.Window.contentItem, "pinKey_1") !== null)
        verify(hasText(tc.Window.contentItem, "Leaving a Kids profile needs the PIN."))
        typeDigits("1234")
        tryCompare(ProfilesState, "currentId", "main")
    }

    function test_pushedPickerAsksToClose() {
        const other = SetupTest.addProfile("Other", false, false)
        const picker = open()
        picker.pushed = true
        const closed = createTemporaryObject(spyOf, tc, { target: picker })
        findChild(picker, "profile_" + other).forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(closed, "count", 1)
    }
    Component {
        id: spyOf
        SignalSpy {
            signalName: "closeRequested"
        }
    }
}
