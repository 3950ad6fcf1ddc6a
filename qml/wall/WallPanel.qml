pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Tiles
import Kestrovane.Wall

// The details beside the wall (wide): a rounded panel with the shown item's artwork on top
// (a channel's logo whole, a poster cropped to fill; a plain fill without one) and its text under
// it, cut where the panel ends.
Rectangle {
    id: panel
    objectName: "wallPanel"

    required property WallHomeModel wall

    radius: 16
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    clip: true

    PosterArt {
        id: art
        item: panel.wall.shown
    }

    Item {
        id: artwork
        objectName: "wallArtwork"
        readonly property bool live: panel.wall.shown.live
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        height: live ? 130 : 210
        width: Math.min(panel.width - 32, live ? height * 1.6 : height * 2 / 3)

        Rectangle {
            id: shape
            anchors.fill: parent
            radius: 10
            color: Theme.surfaceHi
        }
        NetImage {
            id: picture
            anchors.fill: parent
            visible: art.hasSource
            source: art.source
            fit: art.contain ? Image.PreserveAspectFit : Image.PreserveAspectCrop
            cacheWidth: 520
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: OpacityMask {
                maskSource: shape
            }
        }
    }

    WallText {
        anchors.top: artwork.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        wall: panel.wall
        wide: true
        room: Math.max(0, panel.height - 16 - y)
    }
}
