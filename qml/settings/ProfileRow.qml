import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens

// One profile of the Profiles page: its avatar, its name (marked when in use) over its tags, and
// the three dots of its options; activating it opens them.
FocusSurface {
    id: row
    property string profileId
    property string name
    property string title
    property string subtitle

    implicitWidth: 480
    implicitHeight: 72 + (tv ? 8 : 0)
    radius: 12
    semanticsLabel: title

    Rectangle {
        anchors.fill: parent
        radius: row.innerRadius
        color: row.hovered ? Theme.hoverColor : "transparent"
    }
    ProfileAvatar {
        id: avatar
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        profileId: row.profileId
        name: row.name
        size: 40
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 14
        anchors.right: more.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 18 : 16
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: row.subtitle
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 15 : 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Icon {
        id: more
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "more_vert"
        color: Theme.muted
    }
}
