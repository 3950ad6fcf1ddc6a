import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls

// The zoom button at the end of the tab row: the current level's symbol in the accent, its name
// in the tooltip; pressing it moves to the next level.
FocusSurface {
    id: button

    property string icon
    property string tip

    implicitWidth: (tv ? 48 : 40) + 2 * ringWidth
    implicitHeight: implicitWidth
    radius: implicitWidth / 2
    semanticsLabel: button.tip

    T.ToolTip.visible: button.hovered || button.focused
    T.ToolTip.text: button.tip
    T.ToolTip.delay: button.focused ? 0 : 400

    Rectangle {
        anchors.fill: parent
        radius: button.innerRadius + 2
        color: button.hovered ? Theme.hoverColor : "transparent"
    }
    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: button.tv ? 28 : 24
        color: Theme.accent
    }
}
