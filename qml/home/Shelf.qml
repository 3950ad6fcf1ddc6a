pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.State
import Kestrovane.Tiles
import Kestrovane.Routing
import Kestrovane.Sheets
import Kestrovane.Home

// One titled row of poster tiles, in list order, made lazily as the row scrolls. The title is shown
// as given (callers translate); dense: upper case in the muted colour. An empty row draws nothing
// and takes no space. A tile opens its item (a live channel with the row as its zapping list); its
// long press opens the item menu.
Item {
    id: shelf

    property string title
    property ShelfModel tiles: null
    property bool dense: false
    // On the home's topmost row the tiles leave the vertical arrows to the home.
    property bool topRow: false
    readonly property bool tv: TvScope.tv
    readonly property int count: tiles ? tiles.count : 0
    readonly property real rowHeight: (dense ? 150 : 190) * SettingsState.posterSize + (tv ? 24 : 0)
    readonly property alias list: list

    // Room around the row for a focused tile, which grows by 12 % in TV mode: it must not cover
    // the heading above it or the next shelf's.
    readonly property real growRoom: tv ? Math.ceil(rowHeight * 0.06) + 4 : 0
    visible: count > 0
    height: count > 0 ? heading.height + 8 + growRoom + rowHeight + growRoom + (dense ? 8 : 16) : 0

    function focusFirst() {
        list.currentIndex = 0
        list.positionViewAtBeginning()
        var first = list.itemAtIndex(0)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    Text {
        id: heading
        x: 16
        width: shelf.width - 32
        text: shelf.dense ? shelf.title.toUpperCase() : shelf.title
        color: shelf.dense ? Theme.muted : Theme.text
        font.family: Theme.textFont
        font.bold: true
        font.pixelSize: shelf.dense ? 13 : (shelf.tv ? 22 : 18)
        font.letterSpacing: shelf.dense ? 1.4 : 0
        elide: Text.ElideRight
    }

    ListView {
        id: list
        objectName: "shelfTiles"
        anchors.top: heading.bottom
        anchors.topMargin: 8 + shelf.growRoom
        width: shelf.width
        height: shelf.rowHeight
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        spacing: shelf.tv ? 22 : 12
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: shelf.tiles
        delegate: MediaTile {
            id: cell
            required property int index
            required property tileItem tile
            required property string key
            required property bool live
            required property bool favorite

            objectName: "tile-" + key
            height: shelf.rowHeight
            width: Math.round(shelf.rowHeight * (live ? 1.6 : 2 / 3))
            item: cell.tile
            favorite: cell.favorite
            dead: false
            Nav.ownKeys: shelf.topRow ? Nav.Vertical : Nav.NoKeys
            onTapped: ItemRouter.openItemKey(cell.key, shelf.tiles.queueFor(cell.index))
            onLongPressed: Sheets.itemMenu(cell.key)
            Keys.onPressed: event => {
                if (RemoteKeys.isLongPress(event.key) && !event.isAutoRepeat) {
                    event.accepted = true
                    Sheets.itemMenu(cell.key)
                }
            }
        }
    }
}
