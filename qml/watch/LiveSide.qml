pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Watch

// The side pane of a live channel: "Channels" and the channels around the current one.
Column {
    id: pane
    required property WatchSession session
    required property WatchPanes panes
    property bool tv: TvScope.tv
    spacing: 0

    Text {
        width: pane.width
        bottomPadding: 8
        text: Tr.tr("Channels")
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: pane.tv ? 21 : 17
        font.weight: Font.ExtraBold
    }
    Text {
        objectName: "channelsEmpty"
        visible: !pane.panes.channelList
        width: pane.width
        text: Tr.tr("Nothing else in this category.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: pane.tv ? 17 : 14
        wrapMode: Text.Wrap
    }
    Repeater {
        model: pane.panes.channels
        delegate: ChannelTile {
            id: channelTile
            required property int index
            objectName: "channelTile" + index
            width: pane.width
            onTapped: pane.panes.tuneTo(channelTile.key)
        }
    }
}
