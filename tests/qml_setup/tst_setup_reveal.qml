import QtQuick
import QtTest
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens
import SetupTest

// The setup screen in windows where its form runs below the fold (TV mode on its canvas, a small
// window, large text): walking down by keys to its last button, "Try demo mode", scrolls the form
// so that the focused button shows whole inside the window, and walking back up brings the first
// control back into view.
TestCase {
    id: tc
    name: "SetupReveal"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // The window's content as the application lays it out: in TV mode on a canvas of the TV width
    // scaled to the window, with the stored text size.
    Component {
        id: windowOf
        Item {
            clip: true
            TvCanvas {
                anchors.fill: parent
                tv: SettingsState.isTv
                logicalWidth: SettingsState.tvWidth
                TvScope {
                    anchors.fill: parent
                    tv: SettingsState.isTv
                    SetupScreen {
                        objectName: "framedSetup"
                        anchors.fill: parent
                        textScale: SettingsState.uiScale
                    }
                }
            }
        }
    }

    function init() {
        SetupTest.reset()
    }
    function focused(): Item {
        return tc.Window.activeFocusItem
    }
    function inWindow(item: Item): rect {
        return item.mapToItem(null, 0, 0, item.width, item.height)
    }

    function test_demoButtonScrolledIntoView_data() {
        return [
            { tag: "1280x720 TV", width: 1280, height: 720, tvMode: "on", uiScale: 1.0 },
            { tag: "1000x640 TV", width: 1000, height: 640, tvMode: "on", uiScale: 1.0 },
            { tag: "1000x640 TV large text", width: 1000, height: 640, tvMode: "on", uiScale: 1.3 },
            { tag: "1000x640", width: 1000, height: 640, tvMode: "off", uiScale: 1.0 },
            { tag: "1000x640 large text", width: 1000, height: 640, tvMode: "off", uiScale: 1.3 },
        ]
    }
    function test_demoButtonScrolledIntoView(data) {
        SetupTest.setSetting("tvMode", data.tvMode)
        SetupTest.setSetting("uiScale", data.uiScale)
        const root = createTemporaryObject(windowOf, tc, { width: data.width, height: data.height })
        verify(root)
        const screen = findChild(root, "framedSetup")
        const flick = findChild(screen, "setupFlick") as Flickable
        const demo = findChild(screen, "demoModeButton")
        waitForRendering(root)
        tryVerify(() => focused() !== null && focused().objectName === "type_xtream")
        // The button starts below the fold: this window is one where the reveal matters.
        const start = inWindow(demo)
        verify(start.y + start.height > data.height, "the demo button already shows at " + start.y)
        for (let i = 0; i < 20 && focused() !== demo; ++i)
            keyClick(Qt.Key_Down)
        compare(focused(), demo)
        waitForRendering(root)
        const shown = inWindow(demo)
        const view = inWindow(flick)
        verify(shown.y >= view.y && shown.y + shown.height <= view.y + view.height + 0.5,
               "the button at " + shown.y + ".." + (shown.y + shown.height) + ", the view " + view.y + ".." + (view.y + view.height))
        verify(shown.y >= 0 && shown.y + shown.height <= data.height,
               "the button at " + shown.y + ".." + (shown.y + shown.height) + " in a window " + data.height + " high")
        // Back up to the first control: it shows whole again.
        for (let i = 0; i < 20 && focused().objectName !== "type_xtream"; ++i)
            keyClick(Qt.Key_Up)
        compare(focused().objectName, "type_xtream")
        waitForRendering(root)
        const first = inWindow(focused())
        verify(first.y >= view.y && first.y + first.height <= view.y + view.height + 0.5,
               "the first control at " + first.y + ".." + (first.y + first.height))
    }
}
