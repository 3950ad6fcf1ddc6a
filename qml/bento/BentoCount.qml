import QtQuick
import Kestrovane.Theme

// One line of the library tile: a number and its word on the same baseline, scaled down (from the
// left) when the line is wider than the tile.
Item {
    id: line

    property int number: 0
    property string word: ""

    implicitHeight: count.implicitHeight

    Row {
        id: row
        spacing: 8
        // Scaled around its left edge: it stays aligned left.
        transformOrigin: Item.Left
        scale: row.implicitWidth > line.width && row.implicitWidth > 0 ? line.width / row.implicitWidth : 1

        Text {
            id: count
            text: String(line.number)
            color: "#17141F"
            font.family: Theme.textFont
            font.pixelSize: 28
            font.weight: Font.ExtraBold
            lineHeight: 1
        }
        Text {
            anchors.baseline: count.baseline
            text: line.word
            color: "#17141F"
            font.family: Theme.textFont
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
    }
}
