pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Tiles
import Kestrovane.Playground

// The shelf of one Playground tile, a page over the shell: a round Back button in the tile's colour
// and the tile's name, then every title of the tile as a grid of posters (at most 200 pixels wide
// in TV mode, 160 otherwise). A title opens (a channel with the shelf's channels as its zapping
// list); pressing and holding it (or the menu key) adds it to the favourites or takes it out. The
// page follows the library and stays usable at bedtime: only the home locks.
Rectangle {
    id: page
    objectName: "playgroundShelf"

    // The tile, as the number of its PlayTile.
    required property int tile
    readonly property alias model: shelf
    readonly property alias grid: grid
    readonly property bool tv: TvScope.tv
    readonly property color ink: "#2B2350"
    Nav.trap: true

    color: Theme.bg

    PlaygroundShelfModel {
        id: shelf
        tile: page.tile
    }

    // The first title takes the focus on arrival, else Back.
    Component.onCompleted: arrival.start()
    Timer {
        id: arrival
        interval: 0
        onTriggered: page.focusStart()
    }
    function focusStart() {
        if (shelf.count === 0) {
            back.forceActiveFocus()
            return
        }
        grid.currentIndex = 0
        grid.positionViewAtBeginning()
        grid.forceLayout()
        const first = grid.itemAtIndex(0)
        if (first)
            first.forceActiveFocus()
    }

    TvSafe {
        anchors.fill: parent

        Item {
            id: header
            width: parent.width
            height: 52 + 2 * 16

            FocusSurface {
                id: back
                objectName: "playgroundShelfBack"
                x: page.tv ? 24 : 16
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                height: 52
                radius: 28
                semanticsLabel: Tr.tr("Back")
                fill: shelf.tileColor
                onTapped: Pages.pop()

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: shelf.tileColor
                }
                Icon {
                    anchors.centerIn: parent
                    name: "arrow_back"
                    size: 26
                    color: shelf.darkInk ? page.ink : "white"
                }
            }
            Text {
                objectName: "playgroundShelfTitle"
                anchors.left: back.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: shelf.label
                color: page.ink
                font.family: Theme.textFont
                font.pixelSize: page.tv ? 34 : 28
                font.bold: true
                elide: Text.ElideRight
            }
        }

        GridView {
            id: grid
            objectName: "playgroundShelfGrid"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: shelf
            cacheBuffer: 600
            reuseItems: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            readonly property real edge: page.tv ? 24 : 16
            readonly property real gap: 14
            leftMargin: edge
            topMargin: page.tv ? 16 : 8
            bottomMargin: edge
            // As many columns as fit with tiles at most 200 (TV) or 160 pixels wide.
            readonly property real maxTile: page.tv ? 200 : 160
            readonly property int columns: Math.max(1, Math.ceil((width - 2 * edge + gap) / (maxTile + gap)))
            readonly property real tileWidth: Math.floor((width - 2 * edge + gap) / columns) - gap
            cellWidth: tileWidth + gap
            cellHeight: tileWidth * 1.5 + gap

            delegate: MediaTile {
                id: cell
                required property int index
                required property tileItem tile
                required favorite
                objectName: "shelfTile" + index
                // A tile kept aside for reuse (it has no title) is out of the arrows' reach.
                visible: cell.index >= 0
                width: grid.tileWidth
                height: grid.tileWidth * 1.5
                item: cell.tile
                dead: false
                onTapped: shelf.open(cell.index)
                onLongPressed: shelf.toggleFavorite(cell.index)
                Keys.onPressed: event => {
                    if (RemoteKeys.isLongPress(event.key) && !event.isAutoRepeat) {
                        event.accepted = true
                        shelf.toggleFavorite(cell.index)
                    }
                }
            }
        }
    }
}
