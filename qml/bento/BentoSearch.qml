import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The search tile's content: a magnifier and "Search channels, movies, series".
Row {
    id: content

    spacing: 12

    Icon {
        id: glass
        name: "search"
        size: 28
        color: "#17141F"
    }
    Text {
        width: Math.max(0, content.width - glass.width - content.spacing)
        anchors.verticalCenter: glass.verticalCenter
        text: Tr.tr("Search channels, movies, series")
        color: "#17141F"
        font.family: Theme.textFont
        font.pixelSize: 18
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
