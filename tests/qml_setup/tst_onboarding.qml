import QtQuick
import QtTest
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens
import SetupTest

// Onboarding by keys: skipping on the first step, the five steps with their forward labels, the
// choices stored at once (the TV width only while TV mode is on), a stored value that matches no
// option, the values kept when going back, and the last step's closing note clear of the bottom
// row in a window laid out as the application lays it out (TV mode on its canvas, small windows).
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
    // The window's content as the application lays it out: in TV mode on a canvas of the TV width
    // scaled to the window, with the stored text size.
    Component {
        id: windowOf
        Item {
            TvCanvas {
                anchors.fill: parent
                tv: SettingsState.isTv
                logicalWidth: SettingsState.tvWidth
                TvScope {
                    anchors.fill: parent
                    tv: SettingsState.isTv
                    OnboardingScreen {
                        objectName: "framedOnboarding"
                        anchors.fill: parent
                        textScale: SettingsState.uiScale
                    }
                }
            }
        }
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

    // An item's rectangle in the window.
    function inWindow(item: Item): rect {
        return item.mapToItem(null, 0, 0, item.width, item.height)
    }

    // The playback step by keys in windows of several sizes, in and out of TV mode: its closing
    // note shows whole, above the bottom row and inside the scroll area (which cuts what
    // overflows it), on arrival where the step fits, and in every window once the step's last
    // control, the subtitles row, is reached by keys.
    function test_playbackNoteClearOfTheBottomRow_data() {
        return [
            { tag: "1280x720", width: 1280, height: 720, tvMode: "off", uiScale: 1.0, fits: true },
            { tag: "1280x720 TV", width: 1280, height: 720, tvMode: "on", uiScale: 1.0, fits: true },
            { tag: "1000x640", width: 1000, height: 640, tvMode: "off", uiScale: 1.0, fits: true },
            { tag: "1000x640 TV", width: 1000, height: 640, tvMode: "on", uiScale: 1.0, fits: true },
            { tag: "1000x640 extra large text", width: 1000, height: 640, tvMode: "off", uiScale: 1.3, fits: true },
            { tag: "800x500 extra large text", width: 800, height: 500, tvMode: "off", uiScale: 1.3, fits: false },
            { tag: "1280x560 TV larger extra large text", width: 1280, height: 560, tvMode: "on", uiScale: 1.3, tvWidth: 1120, fits: false },
        ]
    }
    function test_playbackNoteClearOfTheBottomRow(data) {
        SetupTest.setSetting("tvMode", data.tvMode)
        SetupTest.setSetting("uiScale", data.uiScale)
        SetupTest.setSetting("tvWidth", data.tvWidth ?? 1280)
        const root = createTemporaryObject(windowOf, tc, { width: data.width, height: data.height })
        verify(root)
        const framed = findChild(root, "framedOnboarding") as OnboardingScreen
        waitForRendering(root)
        tryCompare(tc.Window, "activeFocusItem", findChild(framed, "forwardButton"))
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Return)
        compare((findChild(framed, "stepTitle") as Text).text, "Playback")
        waitForRendering(root)
        if (data.fits)
            noteClear(framed, data.height)
        for (let i = 0; i < 4 && tc.Window.activeFocusItem.objectName !== "subtitlesRow"; ++i)
            keyClick(Qt.Key_Up)
        compare(tc.Window.activeFocusItem.objectName, "subtitlesRow")
        waitForRendering(root)
        noteClear(framed, data.height)
        // The focused row itself stays whole in view.
        const row = inWindow(tc.Window.activeFocusItem)
        const body = inWindow(findChild(framed, "onboardingBody"))
        verify(row.y >= body.y && row.y + row.height <= body.y + body.height + 0.5, "the row at " + row.y)
    }
    function noteClear(framed: Item, windowHeight: real) {
        const note = inWindow(findChild(framed, "playbackNote"))
        const bar = inWindow(findChild(framed, "bottomRow"))
        const body = inWindow(findChild(framed, "onboardingBody"))
        verify(note.height > 0)
        verify(note.y + note.height <= bar.y,
               "the note ends at " + (note.y + note.height) + ", the bottom row starts at " + bar.y)
        verify(note.y + note.height <= body.y + body.height + 0.5,
               "the note ends at " + (note.y + note.height) + ", the scroll area at " + (body.y + body.height))
        verify(note.y >= body.y, "the note starts at " + note.y + ", the scroll area at " + body.y)
        verify(bar.y + bar.height <= windowHeight, "the bottom row ends at " + (bar.y + bar.height))
    }
}
