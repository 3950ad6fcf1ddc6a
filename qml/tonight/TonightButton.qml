import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A button of the details panel, 44 high: filled orange red with white text and icon, or clear
// with a half-transparent cream border and cream text and icon; an icon-only button is square.
FocusSurface {
    id: button

    property string label: ""
    property string icon: ""
    property bool filled: false
    readonly property color cream: "#f1e8d4"

    height: 44
    width: label.length > 0 ? content.implicitWidth + 32 + 2 * ringWidth : height
    radius: 10
    semanticsLabel: label
    // The panel moves along its buttons by its own keys; Up and Down stay.
    Nav.ownKeys: Nav.AllArrows
    Keys.onUpPressed: event => event.accepted = true
    Keys.onDownPressed: event => event.accepted = true

    Rectangle {
        anchors.fill: parent
        anchors.margins: button.ringWidth
        radius: button.innerRadius
        color: button.filled ? "#d8552f" : "transparent"
        border.width: 1.5
        border.color: button.filled ? "#d8552f" : Qt.rgba(button.cream.r, button.cream.g, button.cream.b, 0.5)
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.icon.length > 0
            name: button.icon
            size: 20
            color: button.filled ? "white" : button.cream
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.label.length > 0
            text: button.label
            color: button.filled ? "white" : button.cream
            font.family: Theme.textFont
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
    }
}
