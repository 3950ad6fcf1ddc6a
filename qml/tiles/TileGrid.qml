pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// The grid of tiles of a library list (a browse tab, the Anime tab), made only around the visible
// part: as many columns as fit with tiles at most 220 (channels) or 160 (posters) pixels wide at
// the poster size 1, 12 pixels apart. The model gives each row the roles tile, key, favorite and
// dead. A tile asks to open its row; press and hold (or the menu keys) asks for its item's menu.
GridView {
    id: grid

    // Channel tiles (wide, with the offline veil) instead of posters.
    property bool live: false
    readonly property real posterScale: SettingsState ? SettingsState.posterScale : 1

    // The tile of row `index` was tapped.
    signal chosen(int index)
    // The menu of the item with `key` is asked for.
    signal menuAsked(string key)

    clip: true
    cacheBuffer: 1000
    reuseItems: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    // 12 pixels from the edges; in TV mode twice that, room for the focused tile to grow and glow.
    readonly property real edge: TvScope.tv ? 24 : 12
    leftMargin: edge
    topMargin: edge
    bottomMargin: edge

    readonly property real maxTile: (live ? 220 : 160) * posterScale
    readonly property int columns: Math.max(1, Math.ceil((width - 2 * edge + 12) / (maxTile + 12)))
    readonly property real tileWidth: Math.floor((width - 2 * edge + 12) / columns) - 12
    readonly property real tileHeight: live ? tileWidth / 1.6 : tileWidth * 1.5
    cellWidth: tileWidth + 12
    cellHeight: tileHeight + 12

    delegate: MediaTile {
        id: cell
        required property int index
        required property tileItem tile
        required property string key
        required favorite
        required dead
        objectName: "tile" + index
        width: grid.tileWidth
        height: grid.tileHeight
        item: cell.tile
        // A tile kept aside for reuse (it has no row) is out of the arrows' reach.
        visible: cell.index >= 0
        onTapped: grid.chosen(cell.index)
        onLongPressed: grid.menuAsked(cell.key)
        Keys.onPressed: event => {
            if (RemoteKeys.isLongPress(event.key)) {
                event.accepted = true
                if (!event.isAutoRepeat)
                    grid.menuAsked(cell.key)
            }
        }
    }
}
