pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Sheets
import Kestrovane.Search

// The results in up to three sections (channels, films, series), each a header and a grid of
// tiles, in one vertical list of lines: only the lines on screen are made, each with its tiles.
// Channel tiles are at most 220 pixels wide at the poster size 1 (1.6 wide to 1 high), posters
// at most 160 (2 wide to 3 high), 12 pixels apart. A tile opens its item; press and hold (or the
// menu keys) opens the item's menu.
ListView {
    id: list

    property SearchModel search: null
    readonly property bool tv: TvScope.tv
    readonly property real posterScale: SettingsState ? SettingsState.posterScale : 1

    // 12 pixels from the edges; in TV mode more, room for the focused tile to grow and glow.
    readonly property real edge: tv ? 24 : 12
    readonly property real room: width - 2 * edge + 12
    readonly property int liveColumns: Math.max(1, Math.ceil(room / (220 * posterScale + 12)))
    readonly property int posterColumns: Math.max(1, Math.ceil(room / (160 * posterScale + 12)))
    readonly property real liveWidth: Math.floor(room / liveColumns) - 12
    readonly property real posterWidth: Math.floor(room / posterColumns) - 12
    readonly property real headerHeight: tv ? 48 : 40

    model: search ? search.lines : null
    clip: true
    reuseItems: true
    cacheBuffer: 0
    keyNavigationEnabled: false
    bottomMargin: 24
    topMargin: tv ? 8 : 0

    function updateColumns() {
        if (!list.search)
            return
        list.search.lines.liveColumns = list.liveColumns
        list.search.lines.posterColumns = list.posterColumns
    }
    // Other results for another question: from their start, entered at their first line.
    Connections {
        target: list.search
        function onRestarted() {
            list.currentIndex = 0
            list.positionViewAtBeginning()
        }
    }
    onLiveColumnsChanged: updateColumns()
    onPosterColumnsChanged: updateColumns()
    onSearchChanged: updateColumns()
    Component.onCompleted: updateColumns()

    delegate: FocusScope {
        id: row
        required property int index
        required property QtObject line
        required property string kind
        required property string header
        required property bool live
        readonly property real tileWidth: live ? list.liveWidth : list.posterWidth
        readonly property real tileHeight: live ? tileWidth / 1.6 : tileWidth * 1.5

        width: list.width
        height: (header.length > 0 ? list.headerHeight : 0) + tileHeight + 12
        // A line kept aside for reuse (it shows no results) is out of the arrows' reach.
        visible: row.index >= 0
        // The focused tile grows over the next line.
        z: activeFocus ? 1 : 0

        Text {
            objectName: "sectionHeader"
            visible: row.header.length > 0
            x: list.edge
            width: parent.width - 2 * list.edge
            height: list.headerHeight
            verticalAlignment: Text.AlignVCenter
            text: row.header
            elide: Text.ElideRight
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 16
            font.weight: Font.ExtraBold
        }

        Row {
            x: list.edge
            y: row.header.length > 0 ? list.headerHeight : 0
            spacing: 12
            Repeater {
                model: row.line
                delegate: MediaTile {
                    id: cell
                    required property int index
                    required property tileItem tile
                    required property string key
                    required property int position
                    required favorite
                    required dead
                    objectName: "result-" + row.kind + "-" + position
                    width: row.tileWidth
                    height: row.tileHeight
                    item: cell.tile
                    onTapped: {
                        if (list.search)
                            list.search.open(row.kind, cell.position)
                    }
                    onLongPressed: Sheets.itemMenu(cell.key)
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
    }
}
