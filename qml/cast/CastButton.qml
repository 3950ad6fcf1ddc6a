import QtQuick
import Kestrovane.Controls

// A round icon button of the Cast sheet: the label as its tooltip, a 2-pixel accent border while
// focused; OK, Enter, Space or a click presses it.
Rectangle {
    id: button
    property string icon
    property string label
    signal activated()

    width: 44
    height: 44
    radius: 22
    color: mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(1, 1, 1, 0.06)
    border.width: button.activeFocus ? 2 : 0
    border.color: "#ff3d71"
    activeFocusOnTab: true
    Nav.focusable: true
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    Keys.onPressed: event => {
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
                || event.key === Qt.Key_Space) {
            event.accepted = true
            button.activated()
        }
    }

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: 26
        color: "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.activated()
    }
    Rectangle {
        visible: mouse.containsMouse || button.activeFocus
        z: 2
        y: -height - 6
        anchors.horizontalCenter: parent.horizontalCenter
        width: tip.implicitWidth + 16
        height: tip.implicitHeight + 8
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.9)
        Text {
            id: tip
            anchors.centerIn: parent
            text: button.label
            color: "white"
            font.pixelSize: 12
        }
    }
}
