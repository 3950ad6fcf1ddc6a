pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Control

// The poster grid of films or series in the control room, made only around the visible part: as
// many columns as fit with tiles at most 150 pixels wide at the poster size 1, 12 pixels apart,
// 2:3. Focus on a tile selects it for the preview; OK or a tap opens it with the shown titles as
// the queue; press and hold (or the menu keys) makes it a favourite or takes it off.
GridView {
    id: grid
    objectName: "posterGrid"

    required property ControlViewModel room
    // Right from a tile of the last column leads to the preview pane (when it shows).
    property bool paneAtRight: false
    signal rightOut
    readonly property real posterSize: SettingsState ? SettingsState.posterSize : 1

    clip: true
    model: room
    cacheBuffer: 600
    reuseItems: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    // Room at the edges for the focused tile to grow (and, in TV mode, glow).
    readonly property real edge: TvScope.tv ? 24 : 12
    leftMargin: edge
    topMargin: edge
    bottomMargin: edge

    readonly property real maxTile: 150 * posterSize
    readonly property int columns: Math.max(1, Math.ceil((width - 2 * edge + 12) / (maxTile + 12)))
    readonly property real tileWidth: Math.floor((width - 2 * edge + 12) / columns) - 12
    readonly property real tileHeight: tileWidth * 1.5
    cellWidth: tileWidth + 12
    cellHeight: tileHeight + 12

    delegate: MediaTile {
        id: cell
        required property int index
        required property tileItem tile
        required favorite
        objectName: "posterTile" + index
        width: grid.tileWidth
        height: grid.tileHeight
        item: cell.tile
        dead: false
        // A tile kept aside for reuse (it has no row) is out of the arrows' reach.
        visible: cell.index >= 0
        onFocusChange: focused => {
            if (focused)
                grid.room.select(cell.index)
        }
        onTapped: grid.room.open(cell.index)
        onLongPressed: grid.room.toggleFavorite(cell.index)
        readonly property bool lastInLine: cell.index % grid.columns === grid.columns - 1 || cell.index === grid.count - 1
        Nav.ownKeys: grid.paneAtRight && cell.lastInLine ? Nav.Horizontal : Nav.NoKeys
        Keys.onRightPressed: event => {
            event.accepted = true
            grid.rightOut()
        }
        Keys.onLeftPressed: event => {
            event.accepted = Navigator.move(cell, Navigator.Left)
        }
        Keys.onPressed: event => {
            if (RemoteKeys.isLongPress(event.key)) {
                event.accepted = true
                if (!event.isAutoRepeat)
                    grid.room.toggleFavorite(cell.index)
            }
        }
    }
}
