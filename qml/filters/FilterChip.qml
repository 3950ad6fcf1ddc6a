import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A choice chip of a filter sheet: its text in a fully rounded box, filled and outlined with the
// accent when selected, else outlined with the palette's line colour.
FocusSurface {
    id: chip

    property string text
    property bool selected: false

    radius: 20
    width: caption.implicitWidth + 28 + 2 * ringWidth
    height: caption.implicitHeight + 16 + 2 * ringWidth
    semanticsLabel: text
    fill: selected ? Theme.accent : "transparent"

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.fill
        border.width: 1
        border.color: chip.selected ? Theme.accent : Theme.line
    }
    Text {
        id: caption
        anchors.centerIn: parent
        text: chip.text
        color: chip.selected ? Theme.onAccent : Theme.text
        font.family: Theme.textFont
        font.pixelSize: 14
        font.weight: chip.selected ? Font.ExtraBold : Font.Medium
    }
}
