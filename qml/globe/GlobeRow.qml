import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One channel row of the globe home: its place in the list in a square badge, the name, the
// subtitle (the programme on now, else the category) and "LIVE".
FocusSurface {
    id: row

    property int number: 0
    property string name
    property string subtitle

    implicitHeight: 60
    radius: 10
    semanticsLabel: row.name

    Rectangle {
        anchors.fill: parent
        anchors.margins: row.ringWidth
        radius: row.innerRadius
        color: row.hovered || row.focused ? Theme.hoverColor : "transparent"
    }
    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: 6
        color: Theme.text
        Text {
            anchors.centerIn: parent
            text: row.number
            color: Theme.bg
            font.family: Theme.textFont
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: live.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.name
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 16
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "rowSubtitle"
            width: parent.width
            text: row.subtitle
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 13
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Text {
        id: live
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: Tr.tr("LIVE")
        color: Theme.accent
        font.family: Theme.textFont
        font.pixelSize: 12
        font.weight: Font.Bold
        font.letterSpacing: 1
    }
}
