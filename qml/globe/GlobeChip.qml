import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One chip of the globe home: the label and, after two blanks, its count; filled with the accent
// when it is the current chip.
FocusSurface {
    id: chip

    property string label
    property int number: 0
    property bool current: false

    implicitWidth: words.implicitWidth + 28 + 2 * ringWidth
    implicitHeight: 40
    radius: 20
    semanticsLabel: chip.label + " " + chip.number
    fill: chip.current ? Theme.accent : "transparent"

    Rectangle {
        anchors.fill: parent
        anchors.margins: chip.ringWidth
        radius: chip.innerRadius
        color: chip.current ? Theme.accent : "transparent"
        border.width: 1
        border.color: chip.current ? Theme.accent : Theme.line
    }
    Row {
        id: words
        anchors.centerIn: parent
        Text {
            objectName: "chipLabel"
            text: chip.label + "\u00a0\u00a0"
            color: chip.current ? Theme.onAccent : Theme.text
            font.family: Theme.textFont
            font.pixelSize: 15
            font.weight: chip.current ? Font.Bold : Font.Medium
        }
        Text {
            text: chip.number
            color: chip.current ? Theme.onAccent : Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
            font.weight: chip.current ? Font.Bold : Font.Medium
        }
    }
}
