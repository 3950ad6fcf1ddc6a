import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls

// An icon button of the companion tab's toolbar, with its tooltip on hover. Disabled, it is drawn
// muted and the focus passes it by.
FocusSurface {
    id: button

    property string icon
    property string tip

    radius: 20
    implicitWidth: 40
    implicitHeight: 40
    semanticsLabel: tip
    opacity: enabled ? 1 : 0.6

    Rectangle {
        anchors.fill: parent
        radius: button.innerRadius
        color: button.focused ? Theme.focusColor : button.hovered ? Theme.hoverColor : "transparent"
    }
    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: 22
        color: button.enabled ? Theme.text : Theme.muted
    }

    T.ToolTip.visible: button.hovered && button.enabled
    T.ToolTip.text: button.tip
    T.ToolTip.delay: 500
}
