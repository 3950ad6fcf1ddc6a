import QtQuick
import Kestrovane.Theme

// The small heading inside a bento tile: the live mark when asked for, then the text in upper
// case, in the ink colour, one line.
Row {
    id: label

    property string text: ""
    property bool mark: false

    spacing: 8

    Rectangle {
        visible: label.mark
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: "#E0200F"
    }
    Text {
        width: Math.max(0, (label.parent ? label.parent.width : implicitWidth) - (label.mark ? 18 : 0))
        text: label.text.toUpperCase()
        color: "#17141F"
        font.family: Theme.textFont
        font.pixelSize: 14
        font.weight: Font.ExtraBold
        font.letterSpacing: 1.4
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
