pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Home
import Kestrovane.Glass

// The Home tab of the glass layout: one scrolling list (12 px above, 16 at the end) of the hero
// card, the strips "Live now" and "Continue watching", then the shelves (My list, the profile's
// own rows, Movies, Series). On arrival Play takes the focus (the first pill when there is no
// hero); the arrows move as the eye expects and Down from the last row goes on to the dock.
FocusScope {
    id: home
    objectName: "glassHome"
    focus: true

    // TV mode, or a window of at least 800 logical pixels.
    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property alias shelves: shelves
    readonly property alias flick: flick

    GlassHomeModel {
        id: vm
    }
    HomeModel {
        id: shelves
        home: "glass"
    }

    // Given the focus with nothing inside holding it: Play, or the first pill or tile.
    onActiveFocusChanged: {
        if (activeFocus)
            focusSoon.restart()
    }
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: {
            var focused = home.Window.activeFocusItem
            if ((home.activeFocus && (focused === home || focused === flick)) || (focused === null && home.visible))
                home.focusFirst()
        }
    }
    // The hero came or went (the library arrived, or the last item went): a focus left on
    // nothing goes to the first control.
    Connections {
        target: vm
        function onHeroChanged() {
            focusSoon.restart()
        }
    }
    function focusFirst() {
        if (hero.shown) {
            flick.contentY = flick.originY
            hero.focusFirst()
        } else if (live.count > 0) {
            flick.contentY = flick.originY
            live.focusFirst()
        } else if (recent.count > 0) {
            flick.contentY = flick.originY
            recent.focusFirst()
        } else {
            var row = rows.itemAt(0) as HomeRowView
            if (row)
                row.focusFirst()
        }
    }

    // Keeps the start of the row below the focused one on screen, so that Down goes on through
    // the rows before it reaches the dock under the page.
    Connections {
        target: home.Window.window
        function onActiveFocusItemChanged() {
            home.revealNext()
        }
    }
    function revealNext() {
        var focused = home.Window.activeFocusItem
        if (focused === null || !home.activeFocus)
            return
        var row = focused
        while (row !== null && row.parent !== column)
            row = row.parent
        if (row === null)
            return
        // The hero shows whole, from the top of the list.
        if (row === hero) {
            flick.contentY = flick.originY
            return
        }
        var want = Math.min(column.y + row.y + row.height + 96 - flick.height, flick.contentHeight - flick.height)
        if (flick.contentY < want)
            flick.contentY = want
    }

    // The topmost shelf's tiles leave the vertical arrows to the home: the navigator moves on.
    Keys.onPressed: event => {
        var action = RemoteKeys.actionOf(event.key)
        if (action === RemoteKeys.MoveUp)
            event.accepted = Navigator.move(home.Window.activeFocusItem, Navigator.Up)
        else if (action === RemoteKeys.MoveDown)
            event.accepted = Navigator.move(home.Window.activeFocusItem, Navigator.Down)
    }

    Flickable {
        id: flick
        objectName: "glassRows"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.height + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            y: 12
            width: flick.width

            GlassHero {
                id: hero
                objectName: "glassHero"
                width: column.width
                model: vm
                wide: home.wide
                moved: flick.contentY
            }
            GlassStrip {
                id: live
                objectName: "liveStrip"
                width: column.width
                title: Tr.tr("Live now")
                pills: vm.liveStrip
                moved: flick.contentY
            }
            GlassStrip {
                id: recent
                objectName: "continueStrip"
                width: column.width
                title: Tr.tr("Continue watching")
                pills: vm.continueStrip
                moved: flick.contentY
            }
            Repeater {
                id: rows
                model: shelves
                delegate: HomeRowView {
                    width: column.width
                    home: shelves
                }
            }
        }
    }
}
