import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls

// One pending reminder: a bell, the programme on one line over its channel and start, and a button
// that removes it.
Item {
    id: row
    property string title
    property string subtitle
    readonly property bool tv: TvScope.tv
    readonly property alias removeButton: remove

    signal removeRequested

    implicitWidth: 480
    implicitHeight: 72 + (tv ? 8 : 0)

    Icon {
        id: bell
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "notifications_active"
        color: Theme.accent
    }
    Column {
        anchors.left: parent.left
        anchors.leftMargin: 56
        anchors.right: remove.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "reminderTitle"
            width: parent.width
            text: row.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 18 : 16
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "reminderSubtitle"
            width: parent.width
            text: row.subtitle
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 15 : 13
            elide: Text.ElideRight
        }
    }
    FocusSurface {
        id: remove
        objectName: "removeReminderButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: row.tv ? 52 : 44
        height: width
        radius: width / 2
        semanticsLabel: Tr.tr("Remove")
        onTapped: row.removeRequested()
        T.ToolTip.visible: remove.hovered
        T.ToolTip.text: Tr.tr("Remove")
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: remove.hovered ? Theme.hoverColor : "transparent"
        }
        Icon {
            anchors.centerIn: parent
            name: "delete"
            color: Theme.muted
        }
    }
}
