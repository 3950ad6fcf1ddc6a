pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Sheets
import Kestrovane.Shellnav
import Kestrovane.Spotlight

// The spotlight wall: chips pick a section, a grid shows its titles. Wide (TV mode, or a window at
// least 800 pixels wide): the details panel of the title under focus at the left, the chips over
// the grid beside it. Narrow: the search pill, the chips and the grid in a column, and the resume
// bar floating over the bottom while something was played (when `resume` allows it). Focus on a
// tile selects it for the panel; OK opens it; press and hold (or the menu keys) opens its menu.
FocusScope {
    id: view
    objectName: "spotlightView"

    // "home" (the home's sections), or the kind of a browse tab: "live", "movie", "series".
    property string source: "home"
    // The resume bar may be shown.
    property bool resume: false
    readonly property alias model: vm
    readonly property alias grid: grid
    readonly property alias chips: chips
    readonly property bool wide: vm.wide
    readonly property bool tv: TvScope.tv

    SpotlightModel {
        id: vm
        source: view.source
        resume: view.resume
        tv: view.tv
        viewWidth: view.Window.width
        posterSize: SettingsState ? SettingsState.posterSize : 1
        // Another section: its grid from the start.
        onGridReplaced: {
            grid.currentIndex = 0
            grid.positionViewAtBeginning()
        }
    }

    // Given the focus with no control inside holding it: the first control (reading order), once
    // the controls are made (after the next frame when they are not yet).
    property bool focusPending: false
    onActiveFocusChanged: {
        if (activeFocus) {
            focusPending = true
            focusSoon.restart()
        }
    }
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: view.takeFocus()
    }
    Connections {
        target: view.Window.window
        enabled: view.focusPending
        function onFrameSwapped() {
            view.takeFocus()
        }
    }
    // The arrangement changed under a control that it hides (the search pill, the details
    // buttons): the first control of the new one.
    onWideChanged: {
        var focused = view.Window.activeFocusItem
        if (view.activeFocus && focused !== null && !focused.visible) {
            view.focusPending = true
            focusSoon.restart()
        }
    }
    function takeFocus() {
        var focused = view.Window.activeFocusItem
        if (!view.activeFocus || (focused !== null && focused.visible && Navigator.ownerOf(focused) !== null))
            view.focusPending = false
        else if (Navigator.focusFirst(view))
            view.focusPending = false
    }

    Text {
        objectName: "nothingNote"
        visible: vm.nothing
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Tr.tr("Nothing here yet.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: view.tv ? 20 : 16
    }

    SpotlightDetails {
        id: details
        objectName: "spotlightDetails"
        visible: !vm.nothing && view.wide
        width: 380
        height: parent.height
        model: vm
    }

    // The right column when wide, the whole width when narrow.
    Item {
        id: column
        visible: !vm.nothing
        x: view.wide ? details.width : 0
        width: view.width - x
        height: view.height

        FocusSurface {
            id: searchPill
            objectName: "searchPill"
            visible: !view.wide && ShellNav.present
            x: 12
            y: 8
            width: parent.width - 24
            height: visible ? (view.tv ? 60 : 52) : 0
            radius: 28
            semanticsLabel: Tr.tr("Search")
            onTapped: ShellNav.select(5)

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.alpha(Theme.text, 0.1)
            }
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: view.tv ? 24 : 20
                    color: Theme.muted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: searchPill.width - 80
                    text: Tr.tr("Search movies, series, channels")
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: view.tv ? 18 : 15
                    elide: Text.ElideRight
                }
            }
        }

        ChipRow {
            id: chips
            objectName: "sectionChips"
            anchors.top: searchPill.visible ? searchPill.bottom : parent.top
            anchors.topMargin: searchPill.visible ? 4 : 8
            width: parent.width
            height: 56
            leftMargin: 12
            rightMargin: 12
            topMargin: 8
            bottomMargin: 8
            labels: vm.titles
            selected: vm.chosen
            onSelect: index => vm.choose(index)
        }

        GridView {
            id: grid
            objectName: "spotlightGrid"
            anchors.top: chips.bottom
            anchors.bottom: parent.bottom
            // The space kept clear of the floating resume bar.
            anchors.bottomMargin: vm.resumeBar ? 64 : 0
            width: parent.width
            clip: true
            cacheBuffer: 1000
            reuseItems: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            model: vm.grid

            // Room along the edges for a focused tile, which grows (and glows in TV mode).
            readonly property real edge: view.tv ? 24 : 12
            leftMargin: edge
            topMargin: edge
            bottomMargin: edge
            readonly property real room: width - 2 * edge + vm.hSpacing
            readonly property int columns: Math.max(1, Math.ceil(room / (vm.tileMaxWidth + vm.hSpacing)))
            readonly property real tileWidth: Math.max(1, Math.floor(room / columns) - vm.hSpacing)
            readonly property real tileHeight: Math.round(tileWidth / vm.tileAspect)
            cellWidth: tileWidth + vm.hSpacing
            cellHeight: tileHeight + vm.vSpacing

            delegate: MediaTile {
                id: cell
                required property int index
                required property tileItem tile
                required property string key
                required favorite
                objectName: "tile-" + key
                width: grid.tileWidth
                height: grid.tileHeight
                item: cell.tile
                // A tile kept aside for reuse (it has no row) is out of the arrows' reach.
                visible: cell.index >= 0
                onTapped: vm.open(cell.index)
                onLongPressed: Sheets.itemMenu(cell.key)
                onFocusChange: focused => {
                    if (focused)
                        vm.select(cell.index)
                }
                Keys.onPressed: event => {
                    if (RemoteKeys.isLongPress(event.key)) {
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            Sheets.itemMenu(cell.key)
                    }
                }
            }
        }
    }

    SpotlightResumeBar {
        id: resumeBar
        objectName: "resumeBar"
        visible: !vm.nothing && vm.resumeBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 8
        model: vm
    }
}
