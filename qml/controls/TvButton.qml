import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A button: "filled" (accent background, the main action), "outlined" or "text". The label is
// shown unchanged (callers translate). In TV mode the label is larger and bold and the button
// taller, so that it reads from a distance.
FocusSurface {
    id: button
    property string text
    property string kind: "text"
    property string icon: ""

    readonly property bool filled: kind === "filled"
    fill: filled ? Theme.accent : "transparent"
    radius: 22
    semanticsLabel: text
    implicitHeight: tv ? 52 : 40
    implicitWidth: content.implicitWidth + (tv ? 52 : 40) + 2 * ringWidth

    Rectangle {
        id: background
        anchors.fill: parent
        radius: button.innerRadius
        color: button.filled ? button.fill : (button.hovered ? Theme.hoverColor : "transparent")
        border.width: button.kind === "outlined" && !button.focused ? 1 : 0
        border.color: Theme.outlineColor
        // The focus overlay of the standard look.
        Rectangle {
            anchors.fill: parent
            radius: background.radius
            visible: button.focused
            color: button.filled ? Theme.alpha(Theme.onAccent, 0.18) : Theme.focusColor
        }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        Icon {
            visible: button.icon.length > 0
            name: button.icon
            size: button.tv ? 22 : 18
            color: label.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.filled ? Theme.onAccent : Theme.accent
            font.family: Theme.textFont
            font.pixelSize: button.tv ? 18 : 14
            font.weight: button.tv ? Font.Bold : Font.Medium
        }
    }
}
