pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// The picture box of the preview pane, 16:9 with round corners over a shade from surfaceHi (top
// left) to bg (bottom right). A channel plays silently over its logo once it has been previewed
// for 600 ms (a new preview for every new channel), under a "LIVE" badge; a film or series shows
// its poster.
Item {
    id: box

    property tileItem item
    // The pane is on screen: the channel may play.
    property bool active: true

    implicitHeight: Math.round(width * 9 / 16)

    PosterArt {
        id: art
        item: box.item
    }

    Canvas {
        id: shade
        anchors.fill: parent
        readonly property color from: Theme.surfaceHi
        readonly property color to: Theme.bg
        onFromChanged: requestPaint()
        onToChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var r = 12
            ctx.beginPath()
            ctx.moveTo(r, 0)
            ctx.arcTo(width, 0, width, height, r)
            ctx.arcTo(width, height, 0, height, r)
            ctx.arcTo(0, height, 0, 0, r)
            ctx.arcTo(0, 0, width, 0, r)
            ctx.closePath()
            var g = ctx.createLinearGradient(0, 0, width, height)
            g.addColorStop(0, shade.from)
            g.addColorStop(1, shade.to)
            ctx.fillStyle = g
            ctx.fill()
        }
    }

    // The picture, cut to the round corners (to the rectangle without shader effects).
    readonly property bool rounded: GraphicsInfo.api !== GraphicsInfo.Software
    Item {
        id: face
        anchors.fill: parent
        clip: !box.rounded
        layer.enabled: box.rounded
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: mask
        }

        // A film's or series' poster.
        NetImage {
            anchors.fill: parent
            visible: !box.item.live && art.hasSource
            source: box.item.live ? "" : art.source
            fit: Image.PreserveAspectCrop
            cacheWidth: 520
        }

        // A channel: a new preview for every channel previewed.
        Repeater {
            model: box.item.live ? [box.item.key] : []
            delegate: LivePreview {
                width: face.width
                height: face.height
                item: box.item
                active: box.active
                delay: 600
                NetImage {
                    objectName: "previewLogo"
                    anchors.fill: parent
                    anchors.margins: 24
                    visible: art.hasSource
                    source: art.source
                    fit: Image.PreserveAspectFit
                    cacheWidth: 520
                }
            }
        }
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: 12
        visible: false
    }

    Rectangle {
        objectName: "liveBadge"
        visible: box.item.live
        x: 10
        y: 10
        width: badge.implicitWidth + 12
        height: badge.implicitHeight + 4
        radius: 4
        color: "#E5484D"
        Text {
            id: badge
            anchors.centerIn: parent
            text: Tr.tr("LIVE")
            color: "white"
            font.family: Theme.textFont
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 1
        }
    }
}
