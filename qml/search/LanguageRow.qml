pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A row of language chips that scrolls sideways; any number of them may be chosen. Each chip
// reads the language's name and its number of items; choosing one calls `toggle` with its code.
ListView {
    id: row

    signal toggle(string code)

    orientation: ListView.Horizontal
    leftMargin: 12
    rightMargin: 12
    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false

    delegate: FocusSurface {
        id: chip
        required property int index
        required property string code
        required property string label
        required property bool chosen
        objectName: "language-" + code
        height: 38
        y: (row.height - height) / 2
        width: caption.implicitWidth + 28 + 2 * ringWidth
        radius: 20
        semanticsLabel: label
        fill: chip.chosen ? Theme.accent : Theme.washColor
        onTapped: row.toggle(chip.code)

        Rectangle {
            anchors.fill: parent
            radius: chip.innerRadius + 2
            color: chip.fill
        }
        Text {
            id: caption
            anchors.centerIn: parent
            text: chip.label
            color: chip.chosen ? Theme.onAccent : Theme.text
            font.family: Theme.textFont
            font.pixelSize: 14
            font.weight: chip.chosen ? Font.Bold : Font.Medium
        }
    }
}
