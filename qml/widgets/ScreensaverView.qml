pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Widgets

// The screensaver's picture: columns of posters drifting up and down at three speeds behind a dark
// vignette, and the clock with the brand wandering slowly over them (one 240-second loop).
Item {
    id: view

    property var images: []
    readonly property int imageCount: countOf(images)

    // qmllint disable compiler
    function countOf(list: var): int {
        return list ? list.length : 0
    }
    function imageAt(i: int): string {
        return String(view.images[i])
    }
    // qmllint enable compiler
    property bool use24h: true
    property real v: 0
    readonly property int columns: width >= 900 ? 6 : 3
    readonly property real colWidth: width / columns
    readonly property real posterW: colWidth * 0.84
    readonly property real posterH: posterW * 1.5
    readonly property real step: posterH + 14
    readonly property int perHalf: Math.ceil(height / Math.max(1, step)) + 2
    readonly property real loopLength: perHalf * step

    clip: true

    NumberAnimation {
        target: view
        property: "v"
        from: 0
        to: 1
        duration: 240000
        loops: Animation.Infinite
        running: view.visible
    }

    // Catches every touch and click: the content below gets nothing.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    Rectangle {
        anchors.fill: parent
        color: "#05050A"
    }

    Repeater {
        model: view.imageCount > 0 ? view.columns : 0

        delegate: Item {
            id: column
            required property int index
            readonly property real speed: 1 + 0.6 * (index % 3)
            readonly property bool down: index % 2 === 1
            readonly property real phase: (view.v * speed * 3) % 1

            x: index * view.colWidth + (view.colWidth - view.posterW) / 2
            y: down ? phase * view.loopLength - view.loopLength : -phase * view.loopLength
            width: view.posterW
            height: 2 * view.loopLength
            // One layer per column, only moved on each frame.
            layer.enabled: true

            Repeater {
                model: 2 * view.perHalf
                delegate: Item {
                    id: cell
                    required property int index
                    y: index * view.step
                    width: view.posterW
                    height: view.posterH

                    NetImage {
                        anchors.fill: parent
                        url: view.imageAt(((cell.index % view.perHalf) + 7 * column.index) % view.imageCount)
                        fit: Image.PreserveAspectCrop
                        cacheWidth: 520
                        fallback: Rectangle {
                            radius: 12
                            color: "#15151F"
                        }
                    }
                }
            }
        }
    }

    // The vignette: black at 40 % in the middle to 80 % at the edge, radius 1.1 of the box.
    Canvas {
        id: vignette
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            var r = 1.1 * Math.max(width, height) / 2
            var g = ctx.createRadialGradient(width / 2, height / 2, 0, width / 2, height / 2, r)
            g.addColorStop(0, Qt.rgba(0, 0, 0, 0.4))
            g.addColorStop(1, Qt.rgba(0, 0, 0, 0.8))
            ctx.clearRect(0, 0, width, height)
            ctx.fillStyle = g
            ctx.fillRect(0, 0, width, height)
        }
    }

    Column {
        id: clockBlock
        readonly property real t: view.v * 2 * Math.PI * 6
        x: (view.width - width) / 2 * (1 + Math.sin(t) * 0.55)
        y: (view.height - height) / 2 * (1 + Math.cos(0.7 * t) * 0.45)
        spacing: 0

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.v >= 0 ? Screensaver.clockText(view.use24h) : ""
            color: "white"
            font.pixelSize: 72
            font.weight: Font.ExtraLight
            font.letterSpacing: 2
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.tr("Kestrovane")
            color: Qt.rgba(1, 1, 1, 0.54)
            font.pixelSize: 14
            font.letterSpacing: 6
        }
    }
}
