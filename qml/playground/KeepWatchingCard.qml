import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// The last children's title played: a gradient from the second accent to ink with the poster over
// it, a shade towards the bottom, the yellow "Keep watching" capsule, a play button and the name,
// all cut to the card's rounded corners.
FocusCard {
    id: card

    property tileItem item
    property bool wide: true
    readonly property color ink: "#2B2350"
    readonly property color yellow: "#FFD23F"

    radius: 24
    semanticsLabel: "Keep watching " + card.item.name
    height: width / (card.wide ? 2.05 : 1.7)

    PosterArt {
        id: art
        item: card.item
    }

    Item {
        id: face
        anchors.fill: parent

        // Top left to bottom right: a vertical gradient on a square as wide as the diagonal,
        // turned along it.
        Rectangle {
            anchors.centerIn: parent
            readonly property real diagonal: Math.sqrt(face.width * face.width + face.height * face.height)
            width: diagonal
            height: diagonal
            rotation: -Math.atan2(face.width, face.height) * 180 / Math.PI
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Theme.accent2
                }
                GradientStop {
                    position: 1
                    color: card.ink
                }
            }
        }
        NetImage {
            anchors.fill: parent
            visible: art.hasSource && !art.contain
            source: art.source
            fit: Image.PreserveAspectCrop
            cacheWidth: 520
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop {
                    position: 0.5
                    color: "transparent"
                }
                GradientStop {
                    position: 1
                    color: Qt.rgba(card.ink.r, card.ink.g, card.ink.b, 0.87)
                }
            }
        }
    }
    Rectangle {
        id: capsule
        x: 16
        y: 16
        width: capsuleText.implicitWidth + 24
        height: capsuleText.implicitHeight + 10
        radius: height / 2
        color: card.yellow
        Text {
            id: capsuleText
            anchors.centerIn: parent
            text: Tr.tr("Keep watching")
            color: card.ink
            font.family: Theme.textFont
            font.pixelSize: 14
            font.bold: true
        }
    }
    Rectangle {
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 16
        width: 48
        height: 48
        radius: 24
        color: "white"
        Icon {
            anchors.centerIn: parent
            name: "play_arrow"
            size: 30
            color: Theme.accent2
        }
    }
    Text {
        objectName: "keepWatchingName"
        x: 20
        width: parent.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        text: card.item.name
        color: "white"
        font.family: Theme.textFont
        font.pixelSize: card.wide ? 24 : 20
        font.bold: true
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
