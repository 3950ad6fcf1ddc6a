import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A key button of the deck: a glyph in a square cell and the key's label, 52 high. The primary
// key is filled with the accent. Enter and Select are the deck's own keys (they play the top
// card), so the button leaves the activation keys to the view, which runs `tapped` for the others.
FocusSurface {
    id: key

    property string glyph
    property string label
    property bool primary: false

    radius: 14
    implicitHeight: 52
    implicitWidth: 190
    keyActivation: false
    // The arrows too are the view's (Left skips, Up saves ...); it hands the others to the traversal.
    Nav.ownKeys: Nav.AllArrows
    semanticsLabel: key.label
    fill: key.primary ? Theme.accent : "transparent"

    Rectangle {
        width: key.width
        height: key.height
        radius: key.radius
        color: key.primary ? Theme.accent : Theme.alpha(Theme.text, 0.12)
        border.width: 1
        border.color: key.primary ? Theme.accent : Theme.alpha(Theme.text, 0.4)

        Rectangle {
            id: cell
            x: 11
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(30, glyphText.implicitWidth + 10)
            height: 30
            radius: 8
            color: key.primary ? "#10142E" : Theme.text

            Text {
                id: glyphText
                anchors.centerIn: parent
                text: key.glyph
                color: key.primary ? Theme.accent2 : Theme.bg
                font.family: Theme.textFont
                font.pixelSize: 14
                font.bold: true
            }
        }
        Text {
            anchors.left: cell.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: key.label
            color: key.primary ? "#10142E" : Theme.text
            font.family: Theme.textFont
            font.pixelSize: 16
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
