import QtQuick
import Kestrovane.Controls

// One button of the player's overlay: an icon with the label as its tooltip, white or (when `on`)
// in the accent colour, a 2-pixel accent border while focused. Pressing it re-arms the hide timer,
// then runs the action.
Rectangle {
    id: button
    property string icon
    property string label
    property bool on: false
    // The label under the button instead of above it (buttons at the top edge).
    property bool tipBelow: false
    signal activated()
    signal pressedAny()

    width: 48
    height: 48
    radius: 24
    color: mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
    border.width: button.activeFocus ? 2 : 0
    border.color: "#ff3d71"
    activeFocusOnTab: true
    Nav.focusable: true
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    function press() {
        button.pressedAny()
        button.activated()
    }

    Keys.onPressed: event => {
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
                || event.key === Qt.Key_Space) {
            event.accepted = true
            button.press()
        }
    }

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: 28
        color: button.on ? "#ff3d71" : "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.press()
    }
    Rectangle {
        visible: mouse.containsMouse || button.activeFocus
        y: button.tipBelow ? button.height + 6 : -height - 6
        anchors.horizontalCenter: parent.horizontalCenter
        width: tip.implicitWidth + 16
        height: tip.implicitHeight + 8
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.85)
        Text {
            id: tip
            anchors.centerIn: parent
            text: button.label
            color: "white"
            font.pixelSize: 12
        }
    }
}
