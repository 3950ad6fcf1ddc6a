import QtQuick
import QtTest
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens
import SetupTest

// Onboarding by keys: skipping on the first step, the five steps with their forward labels, the
// choices stored at once (the TV width only while TV mode is on), a stored value that matches no
// option, and the values kept when going back.
TestCase {
    id: tc
    name: "Onboarding"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Component {
        id: screenOf
        OnboardingScreen {
            anchors.fill: parent
        }
    }
    Component {
        id: spyOf
        SignalSpy {
            signalName: "done"
        }
    }
    TvScope {
        id: scope
        anchors.fill: parent
    }

    property OnboardingScreen screen: null
    property SignalSpy done: null

    function init() {
        SetupTest.reset()
    }
    function open(fromSettings: bool) {
        screen = createTemporaryObject(screenOf, scope, { fromSettings: fromSettings }) as OnboardingScreen
        verify(screen)
        done = createTemporaryObject(spyOf, tc, { target: screen }) as SignalSpy
        waitForRendering(screen)
    }
    function focused(): string {
        const i = tc.Window.activeFocusItem
        return i ? i.objectName : ""
    }
    function text(name: string): string {
        return (findChild(screen, name) as Text).text
    }
    function pill(label: string): Item {
        const p = findChild(screen, "pill_" + label)
        verify(p, label)
        return p
    }

    function test_skipOnTheFirstStep() {
        open(false)
        const before = SettingsState.uiScale
        findChild(screen, "skipButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(done.count, 1)
        compare(SettingsState.uiScale, before)
    }

    function test_walkThrough() {
        open(false)
        compare(focused(), "forwardButton")
        compare(text("stepText"), "Step 1 of 5")
        compare(text("stepTitle"), "Welcome")
        verify(!findChild(screen, "backButton").visible)
        keyClick(Qt.Key_Return)
        compare(text("stepTitle"), "Your screen")
        compare(focused(), "forwardButton")
        // TV shows the width choices at once; Automatic on a desktop hides them again.
        verify(!findChild(screen, "tvWidthPart").visible)
        pill("TV").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(SettingsState.tvMode, "on")
        tryVerify(() => findChild(screen, "tvWidthPart").visible)
        pill("Larger").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(SettingsState.tvWidth, 1120)
        pill("Automatic").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => !findChild(screen, "tvWidthPart").visible)
        pill("Large").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(SettingsState.uiScale, 1.15)
        verify(pill("Large").selected)
        screen.flow.next()
        compare(text("stepTitle"), "Pick a look")
        verify(findChild(screen, "layoutPicker"))
        screen.flow.next()
        compare(text("stepTitle"), "Playback")
        pill("French").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(SettingsState.audioLang, "fr,fre,fra")
        const subs = findChild(screen, "subtitlesRow")
        const wasOn = SettingsState.subsOn
        subs.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(SettingsState.subsOn, !wasOn)
        // Back to the screen step: the values chosen before are shown.
        findChild(screen, "backButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(focused(), "forwardButton") // each step gives the forward button the focus
        findChild(screen, "backButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(text("stepTitle"), "Your screen")
        verify(pill("Large").selected)
        verify(pill("Automatic").selected)
        screen.flow.next()
        screen.flow.next()
        screen.flow.next()
        compare(text("stepTitle"), "Connect your provider")
        compare(findChild(screen, "forwardButton").text, "Connect my provider")
        compare(done.count, 0)
        keyClick(Qt.Key_Return)
        compare(done.count, 1)
    }

    // The second step by keys: Up from the forward button into the choices, along them, and Down
    // again lands on the forward button (OK goes on), never on "Back".
    function test_downFromTheChoicesGoesOn() {
        open(false)
        keyClick(Qt.Key_Return)
        compare(text("stepTitle"), "Your screen")
        compare(focused(), "forwardButton")
        for (let i = 0; i < 6 && !focused().startsWith("pill_"); ++i)
            keyClick(Qt.Key_Up)
        verify(focused().startsWith("pill_"), focused())
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        for (let i = 0; i < 6 && focused().startsWith("pill_"); ++i)
            keyClick(Qt.Key_Down)
        compare(focused(), "forwardButton")
        keyClick(Qt.Key_Return)
        compare(text("stepTitle"), "Pick a look")
    }

    function test_fromSettingsEndsWithDone() {
        open(true)
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Return)
        compare(text("stepText"), "Step 5 of 5")
        compare(findChild(screen, "forwardButton").text, "Done")
        keyClick(Qt.Key_Return)
        compare(done.count, 1)
    }

    function test_storedScaleMatchingNoOption() {
        SetupTest.setSetting("uiScale", 1.05)
        open(false)
        screen.flow.next()
        for (const label of ["Small", "Normal", "Large", "Extra large"])
            verify(!pill(label).selected, label)
    }
}
