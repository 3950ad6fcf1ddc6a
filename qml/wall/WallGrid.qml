pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Wall

// The wall: a grid of tiles over the wall's model, made only around the visible part, 12 pixels
// from its edges (24 in TV mode), in as many columns as the model works out for the width and
// zoom level. In TV mode the focus moves the details; a click or OK on a tile asks the model what
// to do (focus it or open it); holding OK (until the key repeats) or pressing and holding zooms
// out or back in, as do the menu keys.
GridView {
    id: grid
    objectName: "wallGrid"

    required property WallHomeModel wall

    clip: true
    model: grid.wall
    cacheBuffer: 800
    reuseItems: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    leftMargin: grid.wall.margin
    // The grid counts its columns in the width inside its margins, each cell with a gap after it:
    // the margin at the right leaves room for the last gap, and half a pixel against rounding.
    rightMargin: grid.wall.margin - grid.wall.gap - 0.5
    topMargin: grid.wall.margin
    bottomMargin: grid.wall.margin
    cellWidth: grid.wall.tileWidth + grid.wall.gap
    cellHeight: grid.wall.tileHeight + grid.wall.gap

    // The tile of a row, made (and scrolled to) when it is not yet.
    function tileAt(index: int): Item {
        if (index < 0 || index >= grid.count)
            return null
        grid.currentIndex = index
        grid.positionViewAtIndex(index, GridView.Contain)
        grid.forceLayout()
        return grid.itemAtIndex(index)
    }

    delegate: MediaTile {
        id: cell
        required property int index
        required property tileItem tile
        required favorite
        required dead
        objectName: "wallTile" + index
        width: grid.wall.tileWidth
        height: grid.wall.tileHeight
        item: cell.tile
        // A tile kept aside for reuse (it has no row) is out of the arrows' reach.
        visible: cell.index >= 0
        onFocusChange: focused => {
            if (focused)
                grid.wall.focusTile(cell.index)
        }
        onTapped: grid.wall.tap(cell.index)
        onLongPressed: grid.wall.longPress()

        // OK acts when it is let go, so that holding it can zoom instead.
        Keys.onReturnPressed: event => grid.wall.okDown(cell.index, event.isAutoRepeat)
        Keys.onEnterPressed: event => grid.wall.okDown(cell.index, event.isAutoRepeat)
        Keys.onSelectPressed: event => grid.wall.okDown(cell.index, event.isAutoRepeat)
        Keys.onSpacePressed: event => grid.wall.okDown(cell.index, event.isAutoRepeat)
        Keys.onReleased: event => {
            if (RemoteKeys.isActivate(event.key)) {
                event.accepted = true
                grid.wall.okUp(cell.index, event.isAutoRepeat)
            }
        }
        Keys.onPressed: event => {
            if (RemoteKeys.isLongPress(event.key)) {
                event.accepted = true
                if (!event.isAutoRepeat)
                    grid.wall.longPress()
            }
        }
    }
}
