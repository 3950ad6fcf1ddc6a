pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// The poster or logo tile of one catalogue item: the picture (logos contained whole, posters
// cropped to cover), the name over a shaded foot, the "OFFLINE" veil of a dead channel and the
// favourite heart, in a focus card. The tile fills the box its parent gives it.
FocusCard {
    id: tile

    property tileItem item
    property bool favorite: false
    property bool dead: false
    readonly property alias art: art
    readonly property alias picture: picture
    readonly property alias preview: livePreview

    radius: 14
    semanticsLabel: tile.item.name

    PosterArt {
        id: art
        item: tile.item
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceHi
    }

    NetImage {
        id: picture
        anchors.fill: parent
        visible: art.hasSource
        source: art.source
        fit: art.contain ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        cacheWidth: art.decodeWidth
    }

    // The kind icon when there is no picture, or when it cannot be shown.
    KindIcon {
        anchors.fill: parent
        visible: !art.hasSource || picture.failed
        kind: tile.item.kind
    }

    // A live channel that keeps the focus shows its running picture, muted, over the artwork; it
    // opens only once the focus rests, and moving on lets it go.
    LivePreview {
        id: livePreview
        objectName: "tilePreview"
        anchors.fill: parent
        item: tile.item
        active: tile.item.live && tile.focused
    }

    Rectangle {
        id: band
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: name.implicitHeight + 18 + 8
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "transparent"
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0, 0, 0, 0.87)
            }
        }

        Text {
            id: name
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            text: tile.item.name
            color: "white"
            font.family: Theme.textFont
            font.weight: Font.DemiBold
            font.pixelSize: TvScope.tv ? 15 : 12
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: tile.dead
        color: Qt.rgba(0, 0, 0, 0.55)

        Text {
            x: 6
            y: 6
            text: Tr.tr("OFFLINE")
            color: "white"
            font.family: Theme.textFont
            font.pixelSize: 10
            font.weight: Font.ExtraBold
            font.letterSpacing: 1.0
        }
    }

    Icon {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 6
        anchors.rightMargin: 6
        visible: tile.favorite
        name: "favorite"
        size: 16
        color: Theme.accent
    }
}
