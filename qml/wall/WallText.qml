import QtQuick
import Kestrovane.Theme
import Kestrovane.Wall

// The text of the details: the item's name (heavy, two lines at most), the line of year, rating
// and "Live" in the second accent when there is one, and the plot in the muted colour.
Column {
    id: block

    required property WallHomeModel wall
    property bool wide: true
    // The height the block may take at most (the wide panel cuts the plot where it ends); -1: any.
    property real room: -1

    spacing: 6

    Text {
        objectName: "wallTitle"
        width: block.width
        text: block.wall.title
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: block.wide ? 24 : 18
        font.weight: Font.Black
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        objectName: "wallLine"
        width: block.width
        visible: text.length > 0
        text: block.wall.line
        color: Theme.accent2
        font.family: Theme.textFont
        font.pixelSize: block.wide ? 16 : 13
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    Text {
        id: plot
        objectName: "wallPlot"
        width: block.width
        // Lines that fit in the room left (all that may show when the room is not bounded).
        readonly property int fits: block.room < 0 ? 99 : Math.floor((block.room - plot.y) / (metrics.height * lineHeight))
        visible: text.length > 0 && fits > 0
        text: block.wall.plot
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: block.wide ? 15 : 13
        lineHeight: 1.35
        wrapMode: Text.Wrap
        maximumLineCount: Math.max(1, Math.min(block.wide ? 12 : 4, fits))
        elide: Text.ElideRight

        FontMetrics {
            id: metrics
            font: plot.font
        }
    }
}
