pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Cable

// The cable home's picture: the current channel playing muted over a dim placeholder, a veil, the
// scanlines and the on-screen display (number, name, category, clock). The whole picture is one
// focusable surface: OK or a tap opens the channel. Up and Down change channel: the wrapper that
// holds the surface reads them (it is never focused itself), so they work while the picture has the
// focus; a fast vertical swipe does the same.
FocusScope {
    id: picture

    required property CableHomeModel model
    property bool wide: true
    readonly property alias surface: surface

    Keys.onPressed: event => {
        var action = RemoteKeys.actionOf(event.key)
        if (action === RemoteKeys.MoveDown || action === RemoteKeys.MoveUp) {
            event.accepted = true
            picture.model.step(action === RemoteKeys.MoveDown ? 1 : -1)
        }
    }

    FocusSurface {
        id: surface
        objectName: "cablePicture"
        anchors.fill: parent
        focus: true
        radius: picture.wide ? 6 : 0
        semanticsLabel: picture.model.label
        // Up and Down are the picture's own: the navigator leaves them to the wrapper.
        Nav.ownKeys: Nav.Vertical
        onTapped: picture.model.open()

        Item {
            id: stage
            anchors.fill: parent

            // The placeholder, shown whenever no picture plays: a dim radial light above and
            // right of the middle.
            Canvas {
                anchors.fill: parent
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    var cx = width * 0.675
                    var cy = height * 0.4
                    var r = Math.max(1, Math.min(width, height))
                    var g = ctx.createRadialGradient(cx, cy, 0, cx, cy, r)
                    g.addColorStop(0, "#1f7c86")
                    g.addColorStop(0.45, "#0d3446")
                    g.addColorStop(1, "#05070a")
                    ctx.fillStyle = g
                    ctx.fillRect(0, 0, width, height)
                }
            }
            // One preview per channel: another channel makes a new one.
            Repeater {
                model: [picture.model.currentKey]
                delegate: LivePreview {
                    width: stage.width
                    height: stage.height
                    item: picture.model.tile
                    audible: false
                    delay: 600
                }
            }
            // The veil that keeps the texts readable.
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "#99000000" }
                    GradientStop { position: 0.35; color: "#00000000" }
                    GradientStop { position: 0.65; color: "#00000000" }
                    GradientStop { position: 1; color: "#99000000" }
                }
            }
            CableScanlines {
                anchors.fill: parent
            }

            // The on-screen display.
            Item {
                id: osd
                anchors.fill: parent
                anchors.leftMargin: picture.wide ? 28 : 16
                anchors.topMargin: picture.wide ? 20 : 14
                anchors.rightMargin: picture.wide ? 28 : 16
                anchors.bottomMargin: 12

                Flow {
                    id: heading
                    anchors.left: parent.left
                    anchors.top: parent.top
                    width: Math.max(0, parent.width - clock.width - 16)
                    spacing: 16

                    CableGlowText {
                        id: number
                        objectName: "cableNumber"
                        text: String(picture.model.number)
                        color: Theme.accent
                        pixelSize: picture.wide ? 120 : 96
                        lineHeight: 0.9
                        glowOpacity: 0.6
                        blur: 24
                    }
                    Column {
                        width: Math.min(picture.wide ? 360 : 220, heading.width)
                        topPadding: picture.wide ? 18 : 12
                        spacing: 6

                        Text {
                            objectName: "cableName"
                            width: parent.width
                            text: picture.model.name
                            color: Theme.accent2
                            font.family: Theme.monoFont
                            font.pixelSize: picture.wide ? 24 : 18
                            font.bold: true
                            font.letterSpacing: 1.4
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "cableHint"
                            width: parent.width
                            text: picture.model.hint
                            color: Theme.muted
                            font.family: Theme.monoFont
                            font.pixelSize: picture.wide ? 14 : 12
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }
                }
                CableGlowText {
                    id: clock
                    objectName: "cableClock"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    text: picture.model.clock
                    color: Theme.accent
                    pixelSize: picture.wide ? 34 : 22
                    glowOpacity: 0.5
                    blur: 12
                }
                Text {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    text: Tr.tr("▲ ▼  CHANNEL")
                    color: Theme.muted
                    font.family: Theme.monoFont
                    font.pixelSize: picture.wide ? 14 : 12
                    font.letterSpacing: 1.6
                }
            }
        }
    }

    // A fast vertical swipe changes channel (above the surface, so that it sees the press; a tap
    // still reaches the surface).
    Item {
        anchors.fill: parent
        DragHandler {
            id: swipe
            property real speed: 0
            target: null
            xAxis.enabled: false
            onCentroidChanged: if (active) speed = centroid.velocity.y
            onActiveChanged: {
                if (!active)
                    picture.model.swipe(speed)
                speed = 0
            }
        }
    }
}
