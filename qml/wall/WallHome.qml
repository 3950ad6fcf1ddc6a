pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters
import Kestrovane.Shellnav
import Kestrovane.Wall

// The Home tab of the wall layout: one wall of tiles of one kind at a time (films, series or live
// channels) under a row of kind tabs with the zoom button at its end and, for films and series,
// the filter bar. Wide (TV mode, or a window at least 800 wide) the details of the shown item sit
// in a panel beside the wall; narrow in a bar under it, with the My List heart. The arrows move
// across the wall; holding OK zooms out (and back). Up on the tab row leaves the home. Another
// shell tab ends what it remembers (kind, zoom, focused item).
FocusScope {
    id: home
    objectName: "wallHome"
    focus: true

    signal exitUp

    readonly property bool tv: TvScope.tv
    readonly property bool wide: home.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property alias grid: grid

    WallHomeModel {
        id: vm
        wide: home.wide
        tv: home.tv
        width: grid.width
        // Another kind shows from its start.
        onKindChanged: {
            grid.currentIndex = 0
            grid.positionViewAtBeginning()
        }
        // Another zoom level keeps the tile with the focus in sight, once the grid has its new cells.
        onZoomChanged: keepCurrent.restart()
        // A wall that became shorter under the focus hands it on.
        onListChanged: focusSoon.restart()
    }
    Timer {
        id: keepCurrent
        interval: 0
        onTriggered: {
            if (grid.currentIndex >= 0)
                grid.positionViewAtIndex(grid.currentIndex, GridView.Contain)
        }
    }

    // Arriving (or losing the focused tile with the wall's items): the shown item's tile takes the
    // focus, else the current kind's tab.
    onActiveFocusChanged: {
        if (activeFocus)
            focusSoon.restart()
    }
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: {
            // A tile that lost its row (put aside, hidden) may still hold the focus.
            if (home.Window.activeFocusItem === home || (grid.activeFocus && !home.Window.activeFocusItem.visible))
                home.focusFirst()
        }
    }
    // What the home remembers lasts while the Home tab is shown: coming back starts on films at the
    // normal zoom again.
    readonly property int shellTab: ShellNav.tab
    onShellTabChanged: {
        if (ShellNav.present && shellTab !== 0)
            vm.restart()
    }

    function focusFirst() {
        const tile = vm.count > 0 ? grid.tileAt(Math.max(0, vm.shownIndex)) : null
        if (tile !== null) {
            tile.forceActiveFocus()
            return
        }
        const tab = tabs.itemAtIndex(vm.tab)
        if (tab !== null)
            tab.forceActiveFocus()
    }

    // Up where the arrows find nothing above (the tab row) leaves the home.
    Keys.onPressed: event => {
        if (RemoteKeys.actionOf(event.key) === RemoteKeys.MoveUp) {
            event.accepted = true
            if (!event.isAutoRepeat)
                home.exitUp()
        }
    }

    Item {
        id: top
        width: parent.width
        height: TvScope.tv ? 68 : 60

        ListView {
            id: tabs
            objectName: "wallTabs"
            anchors.left: parent.left
            anchors.right: zoom.left
            anchors.rightMargin: 8
            height: parent.height
            orientation: ListView.Horizontal
            leftMargin: 12
            rightMargin: 12
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: false
            model: vm.tabs
            delegate: WallTab {
                required property int index
                required property string modelData
                objectName: "wallTab" + index
                y: (tabs.height - height) / 2
                text: modelData
                current: index === vm.tab
                onTapped: vm.chooseTab(index)
            }
        }
        WallZoomButton {
            id: zoom
            objectName: "wallZoom"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: vm.zoomIcon
            tip: vm.zoomTip
            onTapped: vm.cycleZoom()
        }
    }

    VodFilterBar {
        id: filterBar
        objectName: "wallFilterBar"
        anchors.top: top.bottom
        width: parent.width
        visible: !vm.live
        viewKey: vm.live ? "movie" : vm.kind
        noun: vm.noun
        count: vm.count
    }

    Item {
        id: body
        anchors.top: vm.live ? top.bottom : filterBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Text {
            objectName: "wallEmpty"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: vm.count === 0
            text: vm.emptyText
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: TvScope.tv ? 20 : 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        WallGrid {
            id: grid
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: home.wide ? panel.left : parent.right
            anchors.bottom: home.wide ? parent.bottom : bar.top
            visible: vm.count > 0
            wall: vm
        }

        WallPanel {
            id: panel
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.margins: 12
            width: 320
            visible: home.wide && vm.count > 0
            wall: vm
        }

        WallBar {
            id: bar
            anchors.bottom: parent.bottom
            width: parent.width
            height: visible ? implicitHeight : 0
            visible: !home.wide && vm.count > 0
            wall: vm
        }
    }
}
