pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Tiles
import Kestrovane.Control

// The numbered channel rows of the control room, made only around the visible part. The rows on
// screen are told to the model as the list moves (none while the list is hidden), so that short
// guides are asked for only where the list rests. Focus on a row selects it for the preview; OK
// or a tap opens it with the shown channels as the queue; press and hold (or the menu keys) opens
// its menu.
ListView {
    id: list
    objectName: "channelList"

    required property ControlViewModel room
    property bool compact: false
    // Right from a row leads to the preview pane (when it shows), wherever the pane's buttons lie;
    // without the pane it leads nowhere (not up to the filter bar's buttons).
    property bool paneAtRight: false
    signal rightOut

    clip: true
    model: room
    spacing: 4
    topMargin: 8
    bottomMargin: 8
    leftMargin: 8
    rightMargin: 8
    reuseItems: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    readonly property real rowHeight: (compact ? 58 : 68) + (TvScope.tv ? 10 : 0)

    function report() {
        if (!visible || count === 0 || height <= 0) {
            room.setRowsOnScreen(0, -1)
            return
        }
        const step = rowHeight + spacing
        const top = contentY - originY - topMargin
        const first = Math.max(0, Math.floor(top / step))
        const last = Math.min(count - 1, Math.floor((top + height - 1) / step))
        room.setRowsOnScreen(first, last)
    }
    onContentYChanged: report()
    onHeightChanged: report()
    onCountChanged: report()
    onVisibleChanged: report()
    Component.onCompleted: report()

    delegate: ChannelRow {
        id: row
        required property int index
        required property tileItem tile
        required property string key
        required favorite
        required number
        required guideLine
        required hasNow
        required progress
        required remaining
        objectName: "channelRow" + index
        width: list.width - list.leftMargin - list.rightMargin
        height: list.rowHeight
        item: row.tile
        compact: list.compact
        // A row kept aside for reuse (it has no channel) is out of the arrows' reach.
        visible: row.index >= 0
        onFocusChange: focused => {
            if (focused)
                list.room.select(row.index)
        }
        onTapped: list.room.open(row.index)
        onLongPressed: Sheets.itemMenu(row.key)
        Nav.ownKeys: Nav.Horizontal
        Keys.onRightPressed: event => {
            event.accepted = true
            if (list.paneAtRight)
                list.rightOut()
        }
        Keys.onLeftPressed: event => {
            event.accepted = Navigator.move(row, Navigator.Left)
        }
    }
}
