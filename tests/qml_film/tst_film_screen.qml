import QtQuick
import QtTest
import FilmTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// The film page driven by keys over the demo catalogue, as a page of the navigation stack: the
// first button focused on arrival by resume state, the arrows across the buttons and the tabs, a
// button that turns its label keeps the focus, and Back leaves.
TestCase {
    id: tc
    name: "FilmScreen"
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

    function init() {
        FilmTest.reset()
    }
    function cleanup() {
        FilmTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function open(film, withPosition) {
        const root = createTemporaryObject(page, tc.parent)
        findChild(root, "opener").forceActiveFocus()
        verify(FilmTest.openFilmPage(film, withPosition))
        return root
    }

    function test_firstButtonByResumeState_data() {
        return [
            { tag: "no position", position: false, first: "playButton", second: "optionsButton" },
            { tag: "a position, autoResume on", position: true, first: "resumeButton", second: "startOverButton" },
        ]
    }
    function test_firstButtonByResumeState(data) {
        const root = open(0, data.position)
        tryVerify(() => focused(root) === data.first)
        waitForRendering(root)  // the buttons laid out side by side
        keyClick(Qt.Key_Right)
        compare(focused(root), data.second)
        keyClick(Qt.Key_Left)
        compare(focused(root), data.first)
        compare(findChild(root, "timeLeft").visible, data.position)
        compare(findChild(root, "timeLeft").text, data.position ? "1h 27m left" : "")
        compare(findChild(root, "filmProgress").visible, data.position)
    }

    function test_buttonsKeepTheFocus() {
        const root = open(1, true)
        tryVerify(() => focused(root) === "resumeButton")
        waitForRendering(root)
        // Resume, Start over, Play options, My list.
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(focused(root), "mylistButton")
        keyClick(Qt.Key_Return)
        verify(FilmTest.favourite(1))
        tryCompare(findChild(root, "mylistButton"), "text", "In My list")
        compare(focused(root), "mylistButton")
        waitForRendering(root)  // the wider label laid out
        // In a window 1000 px wide Mark watched wraps to a second line, under Resume: Down from
        // Resume reaches it. Marking the film watched drops the position, the play buttons turn
        // and the focus stays.
        keyClick(Qt.Key_Right)
        compare(focused(root), "collectionButton")
        verify(findChild(root, "watchedButton").y > findChild(root, "collectionButton").y)
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Left)
        compare(focused(root), "resumeButton")
        keyClick(Qt.Key_Down)
        compare(focused(root), "watchedButton")
        keyClick(Qt.Key_Return)
        verify(FilmTest.watched(1))
        verify(!FilmTest.hasPosition(1))
        tryCompare(findChild(root, "watchedButton"), "text", "Mark not watched")
        compare(focused(root), "watchedButton")
        compare(findChild(root, "playButton").text, "Watch again")
        verify(!findChild(root, "startOverButton"))
        verify(!findChild(root, "timeLeft").visible)
        verify(!findChild(root, "filmProgress").visible)
    }

    function test_tabsByKeysAndBack() {
        const root = open(0, false)
        tryVerify(() => focused(root) === "playButton")
        waitForRendering(root)
        verify(findChild(root, "overviewTab").visible)
        keyClick(Qt.Key_Down)  // the tabs
        compare(focused(root), "chip0")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)  // Cast: none without details
        tryVerify(() => findChild(root, "noCast").visible)
        verify(!findChild(root, "overviewTab").visible)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)  // More like this: the two other demo films
        tryVerify(() => findChild(root, "similarTab").visible)
        waitForRendering(root)
        keyClick(Qt.Key_Down)  // a tile under the chip
        verify(focused(root).startsWith("relatedTile"))
        keyClick(Qt.Key_Up)
        compare(focused(root), "chip2")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)  // Details: the facts, the category
        tryVerify(() => findChild(root, "filmFacts").visible)
        verify(!findChild(root, "fileFacts").visible)  // no technical facts without details
        keyClick(Qt.Key_Up)  // back to the buttons, on the one last focused
        compare(focused(root), "playButton")
        keyClick(Qt.Key_Escape)  // Back leaves the page, the focus goes back
        tryCompare(Pages, "depth", 0)
        compare(focused(root), "opener")
    }

    // The same by mouse: a button, a tab chip, the hero's Back.
    function test_mouse() {
        const root = open(2, false)
        tryVerify(() => focused(root) === "playButton")
        waitForRendering(root)
        mouseClick(findChild(root, "mylistButton"))
        verify(FilmTest.favourite(2))
        tryCompare(findChild(root, "mylistButton"), "text", "In My list")
        mouseClick(findChild(root, "chip3"))
        tryVerify(() => findChild(root, "filmFacts").visible)
        mouseClick(findChild(root, "heroBack"))
        tryCompare(Pages, "depth", 0)
    }
}
