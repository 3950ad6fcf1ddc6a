import QtQuick
import Kestrovane.Controls

// A button of the up-next card: white text (dark on the filled white one), a 2-pixel accent border
// while it has the focus. OK, Enter or Space press it, as does a click.
Rectangle {
    id: button
    property string text
    property string icon: ""
    property bool filled: false
    signal activated()

    implicitWidth: content.implicitWidth + 32
    implicitHeight: 40
    radius: 20
    color: button.filled ? "white" : (mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(1, 1, 1, 0.08))
    border.width: button.activeFocus ? 2 : 0
    border.color: "#ff3d71"
    activeFocusOnTab: true
    Nav.focusable: true
    Accessible.role: Accessible.Button
    Accessible.name: button.text

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
                || event.key === Qt.Key_Space) {
            event.accepted = true
            if (!event.isAutoRepeat)
                button.activated()
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        Icon {
            visible: button.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: 20
            color: label.color
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.filled ? "#15151f" : "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
