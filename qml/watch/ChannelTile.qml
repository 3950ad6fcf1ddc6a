import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One channel of the live side pane: its number, logo, name and category, and a play icon on the
// current one, which is highlighted.
FocusSurface {
    id: tile
    // The channel list's roles.
    required property string key
    required property int number
    required property string name
    required property string logo
    required property string category
    required property bool current
    radius: 10
    semanticsLabel: name
    implicitHeight: 44 + 12 + 2 * ringWidth

    Rectangle {
        anchors.fill: parent
        radius: tile.innerRadius
        color: tile.current ? Theme.alpha(Theme.accent, 0.14)
                            : tile.focused ? Theme.focusColor : tile.hovered ? Theme.hoverColor : "transparent"
    }
    Text {
        id: numberText
        x: 4
        width: 30
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: String(tile.number)
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 12
    }
    Rectangle {
        id: logoBox
        anchors.left: numberText.right
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 6
        color: Theme.surfaceHi
        clip: true
        Image {
            anchors.fill: parent
            anchors.margins: 4
            visible: tile.logo.length > 0 && status === Image.Ready
            source: tile.logo
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: 88
        }
    }
    Column {
        anchors.left: logoBox.right
        anchors.leftMargin: 10
        anchors.right: play.visible ? play.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "channelName"
            width: parent.width
            text: tile.name
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 14
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            visible: text.length > 0
            width: parent.width
            text: tile.category
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Icon {
        id: play
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: tile.current
        name: "play_arrow"
        size: 22
        color: Theme.accent
    }
}
