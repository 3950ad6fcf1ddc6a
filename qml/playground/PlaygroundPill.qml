import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A white capsule in the home's header: a symbol in the accent colour and a text in ink.
FocusSurface {
    id: pill

    property string text
    property string icon
    property color ink: "#2B2350"
    property bool large: false

    radius: 24
    semanticsLabel: pill.text
    fill: "white"
    implicitWidth: content.implicitWidth + (large ? 36 : 28)
    implicitHeight: large ? 48 : 40

    Rectangle {
        anchors.fill: parent
        radius: pill.innerRadius
        color: "white"
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            size: pill.large ? 22 : 18
            color: Theme.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: pill.ink
            font.family: Theme.textFont
            font.pixelSize: pill.large ? 17 : 15
            font.weight: Font.DemiBold
        }
    }
}
