pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Lists

// One collection's titles as a grid of posters: a title opens on its own (no queue); pressing and
// holding one (or the menu key) takes it out of the collection at once and says so in the message
// bar. A collection deleted or renamed meanwhile shows "Nothing here yet." under its old name.
Rectangle {
    id: page
    objectName: "collectionScreen"
    required property string name
    readonly property alias model: collection
    readonly property alias grid: grid
    readonly property bool tv: TvScope.tv
    readonly property real posterScale: SettingsState ? SettingsState.posterScale : 1
    Nav.trap: true

    color: Theme.bg

    CollectionModel {
        id: collection
        name: page.name
    }

    // Back takes the focus on arrival (the tiles have no initial focus).
    Component.onCompleted: topBar.backButton.forceActiveFocus()

    function focusTile(index: int) {
        if (collection.count === 0) {
            topBar.backButton.forceActiveFocus()
            return
        }
        const at = Math.max(0, Math.min(index, collection.count - 1))
        grid.currentIndex = at
        grid.positionViewAtIndex(at, GridView.Contain)
        grid.forceLayout()
        const tile = grid.itemAtIndex(at)
        if (tile)
            tile.forceActiveFocus()
    }

    function remove(index: int) {
        const message = collection.removeAt(index)
        if (message.length === 0)
            return
        Kit.toast(message)
        page.focusTile(index)
    }

    TvSafe {
        anchors.fill: parent

        TopBar {
            id: topBar
            width: parent.width
            title: page.name
        }

        Text {
            objectName: "emptyHint"
            visible: collection.count === 0
            anchors.fill: parent
            anchors.topMargin: topBar.height
            anchors.margins: 24
            text: Tr.tr("Nothing here yet.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: page.tv ? 20 : 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        GridView {
            id: grid
            objectName: "titlesGrid"
            visible: collection.count > 0
            anchors.top: topBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: collection
            cacheBuffer: 600
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            readonly property real edge: page.tv ? 24 : 12
            leftMargin: edge
            topMargin: edge
            bottomMargin: edge
            // As many columns as fit with tiles at most 160 pixels wide at the poster size 1.
            readonly property real maxTile: 160 * page.posterScale
            readonly property int columns: Math.max(1, Math.ceil((width - 2 * edge + 12) / (maxTile + 12)))
            readonly property real tileWidth: Math.floor((width - 2 * edge + 12) / columns) - 12
            cellWidth: tileWidth + 12
            cellHeight: tileWidth * 1.5 + 12

            delegate: MediaTile {
                id: cell
                required property int index
                required property tileItem tile
                required favorite
                objectName: "tile" + index
                width: grid.tileWidth
                height: grid.tileWidth * 1.5
                item: cell.tile
                dead: false
                visible: cell.index >= 0
                onTapped: collection.open(cell.index)
                onLongPressed: page.remove(cell.index)
                Keys.onPressed: event => {
                    if (RemoteKeys.isLongPress(event.key)) {
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            page.remove(cell.index)
                    }
                }
            }
        }
    }
}
