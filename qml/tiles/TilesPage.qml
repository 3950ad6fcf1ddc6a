pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Tiles

// A page of tiles, one in each state, each with its state written under it: plain, focused,
// offline (the veil), favourite (the heart), a channel without a logo (its kind icon) and a film
// whose poster cannot be shown (the fallback). The items come from the application (`tiles`).
// It stands in for the grids of the shell, which place the tiles themselves (pictures and tests).
Rectangle {
    id: page
    objectName: "tilesPage"

    readonly property alias tiles: tiles
    property real textScale: 1

    color: Theme.bg

    // The state shown by the tile at `index`.
    function captionOf(index: int): string {
        switch (index) {
        case 0: return "Plain"
        case 1: return "Focused"
        case 2: return "Offline"
        case 3: return "Favourite"
        case 4: return "Kind icon"
        case 5: return "Poster fallback"
        }
        return ""
    }

    MediaTileModel {
        id: tiles
    }

    Item {
        anchors.fill: parent

        Text {
            id: heading
            x: 24
            y: 20
            text: "Tiles"
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 24
            font.weight: Font.ExtraBold
        }

        Grid {
            id: grid
            anchors.top: heading.bottom
            anchors.topMargin: 28
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 6
            columnSpacing: 28
            rowSpacing: 20
            readonly property real tileWidth: Math.min(160, (parent.width - 48 - 5 * columnSpacing) / 6)

            Repeater {
                model: tiles
                delegate: Column {
                    id: cell
                    required property int index
                    required property tileItem tile
                    // Room for a focused card that grows and glows in TV mode.
                    spacing: 34

                    MediaTile {
                        objectName: "tile" + cell.index
                        width: grid.tileWidth
                        height: width * 1.5
                        item: cell.tile
                        dead: cell.index === 2
                        favorite: cell.index === 3
                    }
                    Text {
                        width: grid.tileWidth
                        horizontalAlignment: Text.AlignHCenter
                        text: page.captionOf(cell.index)
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
