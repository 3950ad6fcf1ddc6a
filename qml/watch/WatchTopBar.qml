import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Watch

// The watch page's title bar: a back arrow, then the title in the muted colour on one line.
Item {
    id: pane
    required property WatchSession session
    required property WatchPanes panes
    property bool tv: TvScope.tv
    implicitHeight: 48

    FocusSurface {
        id: backButton
        objectName: "watchBackButton"
        x: 4
        width: 44
        height: 44
        radius: 22
        anchors.verticalCenter: parent.verticalCenter
        semanticsLabel: Tr.tr("Back")
        onTapped: pane.session.back()
        T.ToolTip.visible: backButton.hovered
        T.ToolTip.text: Tr.tr("Back")
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: backButton.focused ? Theme.focusColor : backButton.hovered ? Theme.hoverColor : "transparent"
        }
        Icon {
            anchors.centerIn: parent
            name: "arrow_back"
            size: 24
            color: Theme.text
        }
    }
    Text {
        objectName: "watchHeading"
        anchors.left: backButton.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: pane.session.heading
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: pane.tv ? 18 : 15
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
