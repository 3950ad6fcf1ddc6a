import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A small outlined chip of the console: a kind filter or a remembered search. The selected one is
// filled with the accent and set in bold.
FocusSurface {
    id: chip

    property string text: ""
    property bool selected: false
    property real textScale: 1

    radius: 6
    semanticsLabel: chip.text
    fill: chip.selected ? Theme.accent : "transparent"
    implicitWidth: label.implicitWidth + 24 * chip.textScale + 2 * chip.ringWidth
    implicitHeight: label.implicitHeight + 12 * chip.textScale + 2 * chip.ringWidth

    Rectangle {
        anchors.fill: parent
        radius: chip.innerRadius
        color: chip.selected ? Theme.accent : "transparent"
        border.width: 1
        border.color: chip.selected ? Theme.accent : Theme.line
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        color: chip.selected ? Theme.bg : Theme.accent2
        font.family: "monospace"
        font.pixelSize: 14 * chip.textScale
        font.bold: chip.selected
    }
}
