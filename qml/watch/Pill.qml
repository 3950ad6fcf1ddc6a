import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A rounded action button of the watch page's panes: an icon, a gap and the label. When on, it is
// washed in the accent and its icon drawn in the accent.
FocusSurface {
    id: pill
    property string icon: ""
    property string label: ""
    property bool on: false

    radius: height / 2
    semanticsLabel: label
    implicitHeight: tv ? 46 : 38
    implicitWidth: row.implicitWidth + (tv ? 40 : 32) + 2 * ringWidth

    Rectangle {
        id: pillFace
        anchors.fill: parent
        radius: height / 2
        color: pill.on ? Theme.alpha(Theme.accent, 0.18) : Theme.alpha(Theme.text, 0.08)
        Rectangle {
            anchors.fill: parent
            radius: pillFace.radius
            visible: pill.focused || pill.hovered
            color: pill.focused ? Theme.focusColor : Theme.hoverColor
        }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        Icon {
            visible: pill.icon.length > 0
            name: pill.icon
            size: pill.tv ? 22 : 18
            color: pill.on ? Theme.accent : Theme.text
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "pillLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: pill.tv ? 16 : 13
            font.weight: Font.DemiBold
        }
    }
}
