import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A button of the details panel that opens one channel of the event: the first filled with the
// accent, the others a shade above the panel.
FocusSurface {
    id: button

    property string name
    property bool first: false

    radius: 10
    implicitHeight: (tv ? 54 : 48) + 2 * ringWidth
    semanticsLabel: "Watch on " + button.name
    fill: button.first ? Theme.accent : Theme.surfaceHi

    Rectangle {
        anchors.fill: parent
        radius: button.innerRadius
        color: button.fill
    }
    Icon {
        id: play
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "play_arrow"
        size: 20
        color: button.first ? Theme.onAccent : Theme.text
    }
    Text {
        anchors.left: play.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: button.name
        color: button.first ? Theme.onAccent : Theme.text
        font.family: Theme.textFont
        font.pixelSize: button.tv ? 17 : 15
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
