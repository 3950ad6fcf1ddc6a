import QtQuick
import Kestrovane.Theme

// One numbered step of the pairing dialog: the number in a small accent disc, the step's content
// beside it.
Item {
    id: step
    property int number: 1
    property bool tv: false
    default property alias content: body.data
    implicitHeight: Math.max(disc.height, body.childrenRect.height)

    Rectangle {
        id: disc
        width: step.tv ? 32 : 28
        height: width
        radius: width / 2
        color: "#ff3d71"
        Text {
            anchors.centerIn: parent
            text: step.number
            color: "black"
            font.family: Theme.textFont
            font.pixelSize: step.tv ? 17 : 15
            font.weight: Font.Bold
        }
    }
    Item {
        id: body
        x: disc.width + 12
        y: 3
        width: step.width - x
        height: childrenRect.height
    }
}
