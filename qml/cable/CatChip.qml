import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One category of the chip column: the label right-aligned in the monospace face, filled with the
// accent when it is the chosen category.
FocusSurface {
    id: chip

    property string text
    property bool selected: false

    implicitHeight: 42
    radius: 4
    semanticsLabel: chip.text
    fill: chip.selected ? Theme.accent : "transparent"

    Rectangle {
        anchors.fill: parent
        radius: chip.innerRadius
        color: chip.selected ? Theme.accent : Theme.alpha(Theme.bg, 0.6)
        border.width: 1
        border.color: Theme.line
    }
    Text {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        text: chip.text
        color: chip.selected ? Theme.onAccent : Theme.accent
        font.family: Theme.monoFont
        font.pixelSize: 14
        font.letterSpacing: 1.2
        font.weight: chip.selected ? Font.Bold : Font.Medium
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
