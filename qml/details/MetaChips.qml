import QtQuick
import Kestrovane.Theme

// Fact texts as small chips that wrap: 8 px apart in a line, 6 px between lines.
Flow {
    id: chips
    property var texts: []
    spacing: 8
    // Flow has one spacing: lines are pulled 2 px closer by the chips' own height.
    Repeater {
        model: chips.texts
        delegate: Rectangle {
            id: chip
            required property string modelData
            width: label.implicitWidth + 16
            height: label.implicitHeight + 6
            radius: 6
            color: Theme.alpha(Theme.text, 0.12)
            Text {
                id: label
                anchors.centerIn: parent
                text: chip.modelData
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 13
                font.weight: Font.Bold
            }
        }
    }
}
