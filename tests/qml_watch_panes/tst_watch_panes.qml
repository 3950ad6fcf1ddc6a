import QtQuick
import QtTest
import WatchPanesTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Watch

// The watch page's panes driven by keys over the demo catalogue: the arrows across the pills and
// the tiles, OK on My list turns its label and reaches the state, the season picker's menu changes
// the episodes shown, and the channel list of a live page.
TestCase {
    id: tc
    name: "WatchPanes"
    when: windowShown
    width: 900
    height: 1400

    Component {
        id: titlePage
        TvScope {
            id: scope
            width: 900
            height: 1400
            Rectangle {
                anchors.fill: parent
                color: Theme.bg
            }
            FocusScope {
                anchors.fill: parent
                focus: true
                Nav.trap: true
                Column {
                    x: 16
                    width: parent.width - 32
                    spacing: 8
                    WatchTopBar {
                        width: parent.width
                        session: WatchPanesTest.session
                        panes: WatchPanesTest.panes
                    }
                    WatchMain {
                        width: parent.width
                        session: WatchPanesTest.session
                        panes: WatchPanesTest.panes
                    }
                    WatchSide {
                        width: parent.width
                        session: WatchPanesTest.session
                        panes: WatchPanesTest.panes
                    }
                }
            }
            SheetHost {
                anchors.fill: parent
            }
        }
    }
    Component {
        id: livePage
        TvScope {
            width: 900
            height: 1400
            Rectangle {
                anchors.fill: parent
                color: Theme.bg
            }
            FocusScope {
                anchors.fill: parent
                focus: true
                Nav.trap: true
                Column {
                    x: 16
                    width: parent.width - 32
                    spacing: 8
                    WatchTopBar {
                        width: parent.width
                        session: WatchPanesTest.session
                        panes: WatchPanesTest.panes
                    }
                    LiveMain {
                        width: parent.width
                        session: WatchPanesTest.session
                        panes: WatchPanesTest.panes
                    }
                    LiveSide {
                        width: parent.width
                        session: WatchPanesTest.session
                        panes: WatchPanesTest.panes
                    }
                }
            }
            SheetHost {
                anchors.fill: parent
            }
        }
    }

    function init() {
        WatchPanesTest.reset()
    }
    function cleanup() {
        WatchPanesTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }
    function show(component) {
        const root = createTemporaryObject(component, tc.parent)
        waitForRendering(root)
        return root
    }
    function labelOf(pill) {
        return findChild(pill, "pillLabel").text
    }

    function test_filmPillsAndTiles() {
        WatchPanesTest.openFilm(0)
        const root = show(titlePage)
        const myList = findChild(root, "myListPill")
        myList.forceActiveFocus()
        compare(labelOf(myList), "My list")
        keyClick(Qt.Key_Right)
        compare(focused(root), "watchedPill")
        keyClick(Qt.Key_Right)
        compare(focused(root), "collectionPill")
        keyClick(Qt.Key_Right)
        compare(focused(root), "detailsPill")
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(focused(root), "myListPill")
        // OK turns the label and keeps the focus.
        keyClick(Qt.Key_Return)
        compare(labelOf(myList), "In My list")
        verify(WatchPanesTest.favourite(0))
        compare(focused(root), "myListPill")
        keyClick(Qt.Key_Return)
        compare(labelOf(myList), "My list")
        verify(!WatchPanesTest.favourite(0))
        // Mark watched turns too, and back by the mouse.
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        const watched = findChild(root, "watchedPill")
        compare(labelOf(watched), "Mark not watched")
        mouseClick(watched)
        compare(labelOf(watched), "Mark watched")
        mouseClick(myList)
        compare(labelOf(myList), "In My list")
        compare(focused(root), "myListPill")
        verify(WatchPanesTest.favourite(0))
        keyClick(Qt.Key_Right)
        // Down reaches the related films (the other demo films) and Up comes back.
        keyClick(Qt.Key_Down)
        compare(focused(root), "relatedTile0")
        keyClick(Qt.Key_Down)
        compare(focused(root), "relatedTile1")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        verify(focused(root).endsWith("Pill"))
        // Up again: the back button.
        keyClick(Qt.Key_Up)
        compare(focused(root), "watchBackButton")
        verify(!findChild(root, "copiesPill").visible)
        compare(findChild(root, "watchDescription").text, "Blender Foundation open movie (demo content).")
        verify(!findChild(root, "moreButton").visible)
    }

    function test_detailsAndShowMore() {
        WatchPanesTest.openFilm(2)
        WatchPanesTest.giveDetails()
        const root = show(titlePage)
        compare(findChild(root, "watchFacts").text, "2008  ·  10m  ·  ★ 6.4")
        compare(findChild(root, "watchDirectors").text, "Directed by Sacha Goedegebure")
        compare(findChild(root, "watchCast").text, "A. Actor, B. Actor")
        verify(findChild(root, "trailerPill").visible)
        const description = findChild(root, "watchDescription")
        compare(description.lineCount, 4)
        verify(description.truncated)
        const more = findChild(root, "moreButton")
        compare(more.text, "Show more")
        // Down from the pills reaches the button; OK flips it and keeps the focus.
        findChild(root, "detailsPill").forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "moreButton")
        keyClick(Qt.Key_Return)
        compare(more.text, "Show less")
        verify(!description.truncated)
        verify(description.lineCount > 4)
        compare(focused(root), "moreButton")
    }

    function test_seasonPicker() {
        WatchPanesTest.openEpisode()
        const root = show(titlePage)
        compare(findChild(root, "watchTitle").text, "Demo Series")
        compare(findChild(root, "watchSecondLine").text, "S1 · E2 · Season 1 part 2")
        const picker = findChild(root, "seasonPicker")
        compare(labelOf(picker), "Season 1")
        verify(findChild(root, "episodeTile2") !== null)
        compare(findChild(findChild(root, "episodeTile1"), "episodeTitle").text, "2. Season 1 part 2")
        picker.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "episodeTile0")
        keyClick(Qt.Key_Up)
        compare(focused(root), "seasonPicker")
        keyClick(Qt.Key_Return)
        tryVerify(() => focused(root) === "paneMenu_0")
        keyClick(Qt.Key_Down)
        compare(focused(root), "paneMenu_1")
        keyClick(Qt.Key_Return)
        tryVerify(() => labelOf(picker) === "Season 2")
        tryVerify(() => findChild(root, "episodeTile2") === null)
        compare(findChild(findChild(root, "episodeTile0"), "episodeTitle").text, "1. Season 2 part 1")
        compare(focused(root), "seasonPicker")
    }

    function test_channels() {
        WatchPanesTest.openChannel(1)
        const root = show(livePage)
        WatchPanesTest.giveGuide()
        compare(findChild(root, "channelTitle").text, "Demo Channel 2")
        verify(!findChild(root, "noGuide").visible)
        compare(findChild(root, "nowTitle").text, "Morning News")
        compare(findChild(root, "nextTitle").text, "Weather")
        verify(!findChild(root, "channelsEmpty").visible)
        const first = findChild(root, "channelTile0")
        verify(first !== null)
        verify(findChild(root, "channelTile1").current)
        verify(!first.current)
        first.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "channelTile1")
        keyClick(Qt.Key_Down)
        compare(focused(root), "channelTile2")
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        verify(focused(root).endsWith("Pill"))
        const myList = findChild(root, "myListPill")
        myList.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(labelOf(myList), "In My list")
    }
}
