pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Shellnav
import Kestrovane.Pinpad
import Kestrovane.Tiles
import Kestrovane.Playground

// The home of the playground layout, for children: a header with the avatar, "Hi …!", the bedtime
// pill and "Grown-ups"; then the big coloured tiles that each open a shelf of children's titles,
// with the card to keep watching the last one played and, wide (TV mode or a view at least 800
// wide), "Today's picks". At bedtime the good-night card stands in for all of it until 05:00; a
// source without children's categories shows a notice. "Grown-ups" asks for the family PIN and
// then switches to Settings. The arrows move between the controls by where they are; OK opens.
FocusScope {
    id: home
    objectName: "playgroundHome"
    focus: true

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property real pad: wide ? 40 : 16
    readonly property color ink: "#2B2350"
    // Whether the view still stands (the PIN question may end after it went).
    property bool open: true
    Component.onDestruction: home.open = false

    PlaygroundHomeModel {
        id: vm
        wide: home.wide
    }

    // "Grown-ups": the family PIN (at once without one), then the Settings tab.
    function grownUps() {
        const asked = ProfilesState ? Pin.askPin(home, Tr.tr("Grown-ups only"), "") : Promise.resolve(true)
        asked.then(ok => {
            if (!home.open)
                return
            // The closed PIN pad leaves the focus nowhere: back on "Grown-ups".
            grownUpsPill.forceActiveFocus()
            if (ok)
                ShellNav.select(6)
        })
    }

    function openShelf(tile: int) {
        Pages.pushPage("qrc:/qt/qml/Kestrovane/Playground/PlaygroundShelf.qml", { "tile": tile })
    }

    // The first control: the first tile, else "Grown-ups".
    function focusStart() {
        const first = tiles.itemAt(0)
        if (vm.body === "tiles" && first)
            first.forceActiveFocus()
        else if (vm.body === "tiles")
            home.startPending = true // the tiles are being made
        else
            grownUpsPill.forceActiveFocus()
    }
    property bool startPending: false
    // Whether the focus rests on the home itself or on a control that is no longer shown.
    function focusLost(held: Item): bool {
        return held === home || (held !== null && !held.visible)
    }

    // Arriving from outside (the shell gives the focus to the first control in reading order,
    // "Grown-ups"): back to the control that had it last, else the first tile. Coming back from a
    // page or a dialog to the control that opened it keeps it there.
    readonly property Item held: home.Window.activeFocusItem
    property Item lastInside: null
    property Item returnTo: null
    property bool heldInside: false
    onHeldChanged: home.focusMoved(home.holds(home.held))
    function focusMoved(inside: bool) {
        if (inside && !home.heldInside && home.held !== home.lastInside) {
            home.returnTo = home.lastInside
            arrival.restart()
        }
        home.heldInside = inside
        if (inside && home.held !== home)
            home.lastInside = home.held
    }
    function holds(item: Item): bool {
        for (var p = item; p !== null; p = p.parent) {
            if (p === home)
                return true
        }
        return false
    }
    Timer {
        id: arrival
        interval: 0
        onTriggered: {
            if (!home.activeFocus)
                return
            if (home.returnTo !== null && home.returnTo.visible)
                home.returnTo.forceActiveFocus()
            else
                home.focusStart()
        }
    }

    // Given the focus with nothing inside holding it, or when the control that held it went (the
    // tiles hidden at bedtime): the first control.
    onActiveFocusChanged: {
        if (activeFocus)
            focusSoon.restart()
    }
    readonly property string body: vm.body
    onBodyChanged: focusSoon.restart()
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: {
            if (home.activeFocus && home.focusLost(home.Window.activeFocusItem))
                home.focusStart()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    Flickable {
        id: page
        objectName: "playgroundPage"
        anchors.fill: parent
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: home.pad
            width: page.width - 2 * home.pad
            topPadding: home.wide ? 28 : 16
            bottomPadding: 28
            spacing: home.wide ? 24 : 16

            // The header: avatar, greeting, bedtime pill, "Grown-ups".
            Item {
                width: content.width
                height: Math.max(avatar.height, grownUpsPill.height)

                Rectangle {
                    id: avatar
                    objectName: "playgroundAvatar"
                    anchors.verticalCenter: parent.verticalCenter
                    width: home.wide ? 48 : 40
                    height: width
                    radius: width / 2
                    color: Theme.accent
                    border.width: 3
                    border.color: "white"
                    Text {
                        objectName: "playgroundAvatarLetter"
                        anchors.centerIn: parent
                        text: vm.avatarLetter
                        color: "white"
                        font.family: Theme.textFont
                        font.pixelSize: home.wide ? 22 : 18
                        font.bold: true
                    }
                }
                Text {
                    objectName: "playgroundGreeting"
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: pills.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: vm.greeting
                    color: home.ink
                    font.family: Theme.textFont
                    font.pixelSize: home.wide ? 30 : 22
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Row {
                    id: pills
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: home.wide ? 12 : 8
                    PlaygroundPill {
                        id: bedtimePill
                        objectName: "playgroundBedtime"
                        visible: vm.pillShown
                        // A display of the time left: choosing it would do nothing, so the keys
                        // pass it by.
                        Nav.focusable: false
                        activeFocusOnTab: false
                        large: home.wide
                        icon: "schedule"
                        text: vm.pillText
                    }
                    PlaygroundPill {
                        id: grownUpsPill
                        objectName: "playgroundGrownUps"
                        large: home.wide
                        icon: "sentiment_satisfied"
                        text: Tr.tr("Grown-ups")
                        onTapped: home.grownUps()
                    }
                }
            }

            GoodNightCard {
                objectName: "playgroundGoodNight"
                visible: vm.body === "night"
                width: content.width
                height: implicitHeight
                wide: home.wide
            }

            Text {
                objectName: "playgroundNoKids"
                visible: vm.body === "empty"
                width: content.width
                text: Tr.tr("No children's categories were found in this source. A grown-up can pick another source or layout in Settings.")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: home.wide ? 20 : 16
                wrapMode: Text.Wrap
            }

            // Wide: the card (41 parts) beside the grid (47 parts), aligned at the top; narrow: the
            // card above the grid.
            Grid {
                id: body
                objectName: "playgroundBody"
                visible: vm.body === "tiles"
                width: content.width
                columns: home.wide ? 2 : 1
                columnSpacing: 20
                rowSpacing: 16
                readonly property bool withCard: vm.hasKeepWatching
                readonly property real cardWidth: home.wide ? (width - columnSpacing) * 41 / 88 : width

                KeepWatchingCard {
                    id: card
                    objectName: "playgroundKeepWatching"
                    visible: body.withCard
                    width: body.cardWidth
                    wide: home.wide
                    item: vm.keepWatching
                    onTapped: vm.openKeepWatching()
                }
                Grid {
                    id: grid
                    objectName: "playgroundTiles"
                    width: !home.wide || !body.withCard ? body.width : body.width - body.cardWidth - body.columnSpacing
                    columns: home.wide ? 3 : 2
                    spacing: 12
                    readonly property real cell: (width - (columns - 1) * spacing) / columns

                    Repeater {
                        id: tiles
                        model: vm.tiles
                        onItemAdded: (index, item) => {
                            if (index === 0 && home.startPending) {
                                home.startPending = false
                                item.forceActiveFocus()
                            }
                        }
                        delegate: PlaygroundTile {
                            required property int index
                            required property int tile
                            required property string label
                            required property string icon
                            required property color tileColor
                            required property bool darkInk
                            objectName: "playTile" + index
                            width: grid.cell
                            height: home.wide ? 118 : 104
                            wide: home.wide
                            text: label
                            symbol: icon
                            face: tileColor
                            darkText: darkInk
                            onTapped: home.openShelf(tile)
                        }
                    }
                }
            }

            // Wide only: "Today's picks".
            Column {
                objectName: "playgroundPicks"
                visible: vm.body === "tiles" && vm.picks.count > 0
                width: content.width
                spacing: 12
                Text {
                    text: Tr.tr("Today's picks")
                    color: home.ink
                    font.family: Theme.textFont
                    font.pixelSize: 22
                    font.bold: true
                }
                // Scrolls sideways out to the window's edges.
                ListView {
                    id: picks
                    objectName: "playgroundPickTiles"
                    x: -home.pad
                    width: page.width
                    leftMargin: home.pad
                    rightMargin: home.pad
                    height: 150
                    orientation: ListView.Horizontal
                    spacing: 14
                    clip: false
                    keyNavigationEnabled: false
                    boundsBehavior: Flickable.StopAtBounds
                    model: vm.picks
                    delegate: MediaTile {
                        id: pick
                        required property int index
                        required property tileItem tile
                        required favorite
                        objectName: "pick" + index
                        height: picks.height
                        width: Math.round(picks.height * 1.35)
                        item: pick.tile
                        dead: false
                        onTapped: vm.openPick(pick.index)
                        onLongPressed: vm.togglePick(pick.index)
                        Keys.onPressed: event => {
                            if (RemoteKeys.isLongPress(event.key) && !event.isAutoRepeat) {
                                event.accepted = true
                                vm.togglePick(pick.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
