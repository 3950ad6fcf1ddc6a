import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Wall

// The details under the wall (narrow): the shown item's text across the width and, at its right,
// the heart that puts it on My List or takes it off.
Rectangle {
    id: bar
    objectName: "wallBar"

    required property WallHomeModel wall

    implicitHeight: Math.max(text.implicitHeight, heart.implicitHeight) + 20
    color: Theme.surface

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.line
    }

    WallText {
        id: text
        anchors.left: parent.left
        anchors.right: heart.left
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        wall: bar.wall
        wide: false
    }

    FocusSurface {
        id: heart
        objectName: "wallHeart"
        anchors.right: parent.right
        anchors.rightMargin: 16 - ringWidth
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: (tv ? 48 : 40) + 2 * ringWidth
        implicitHeight: implicitWidth
        radius: implicitWidth / 2
        semanticsLabel: bar.wall.favoriteTip
        onTapped: bar.wall.toggleFavorite()

        T.ToolTip.visible: heart.hovered || heart.focused
        T.ToolTip.text: bar.wall.favoriteTip
        T.ToolTip.delay: heart.focused ? 0 : 400

        Rectangle {
            anchors.fill: parent
            radius: heart.innerRadius + 2
            color: heart.hovered ? Theme.hoverColor : "transparent"
        }
        Icon {
            objectName: "wallHeartIcon"
            anchors.centerIn: parent
            name: bar.wall.favorite ? "favorite" : "favorite_outlined"
            size: heart.tv ? 28 : 24
            color: Theme.accent
        }
    }
}
