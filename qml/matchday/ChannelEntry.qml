import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A channel in a list: a symbol in the accent and the channel's name.
FocusSurface {
    id: entry

    property string name
    property string symbol: "play_arrow"

    radius: 10
    implicitHeight: (tv ? 54 : 46) + 2 * ringWidth
    semanticsLabel: entry.name

    Rectangle {
        anchors.fill: parent
        radius: entry.innerRadius
        color: entry.focused || entry.hovered ? Theme.alpha(Theme.text, 0.06) : "transparent"
    }
    Icon {
        id: symbolIcon
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: entry.symbol
        size: 22
        color: Theme.accent
    }
    Text {
        anchors.left: symbolIcon.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: entry.name
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: entry.tv ? 18 : 16
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
