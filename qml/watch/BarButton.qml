import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One button of the watch page's control bar: a white icon with its tooltip (shown while hovered
// or focused) and a 2-pixel accent ring while focused. OK, Enter or a click runs `activated`; the
// bar then shows itself again. `arrows` names the arrows the page keeps for itself while the
// button holds the focus (a live page zaps with Up and Down, a film seeks with Left and Right).
Rectangle {
    id: button
    property string icon
    property string label
    property real iconSize: 24
    property int arrows: Nav.NoKeys
    // Takes the pointer (the bar does only while shown).
    property bool pointer: true
    signal activated()

    width: 40
    height: 40
    radius: 20
    color: mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.14) : "transparent"
    border.width: button.activeFocus ? 2 : 0
    border.color: Theme.accent
    activeFocusOnTab: true
    Nav.focusable: true
    Nav.ownKeys: button.arrows
    Accessible.role: Accessible.Button
    Accessible.name: button.label

    Keys.onPressed: event => {
        if (event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
            event.accepted = true
            button.activated()
        }
    }

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: button.iconSize
        color: "white"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: button.pointer
        hoverEnabled: true
        onClicked: button.activated()
    }
    Rectangle {
        objectName: "tooltip"
        visible: mouse.containsMouse || button.activeFocus
        y: -height - 6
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
            font.family: Theme.textFont
            font.pixelSize: 12
        }
    }
}
