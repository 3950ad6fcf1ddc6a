pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// One card of the deck, placed by the view-model (cardX, cardY, ... for its offset from the top
// card) and gliding to its next place when the top card changes: a light card holding the picture
// (the accent-to-violet gradient, the poster over it, the rating badge, the favourite heart) and
// the name under it.
Item {
    id: card

    required property string key
    required property string name
    required property string poster
    required property string rating
    required property bool favorite
    required property bool topCard
    required property bool drawn
    required property real cardX
    required property real cardY
    required property real cardWidth
    required property real cardHeight
    required property real cardRotation
    required property real cardOpacity
    required property int cardZ

    readonly property color ink: "#10142E"
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property real corner: card.topCard ? 22 : 18

    objectName: "deckCard-" + card.key
    visible: card.drawn
    x: card.cardX
    y: card.cardY
    width: card.cardWidth
    height: card.cardHeight
    rotation: card.cardRotation
    opacity: card.cardOpacity
    z: card.cardZ

    Behavior on x { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    Behavior on y { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    Behavior on width { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    Behavior on height { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    Behavior on rotation { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }

    // The drop shadow, and the top card's accent glow.
    RectangularGlow {
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.bottomMargin: -10
        visible: card.effects
        glowRadius: 18
        spread: 0
        cornerRadius: card.corner + 18
        color: "#80030832"
    }
    RectangularGlow {
        anchors.fill: parent
        visible: card.effects && card.topCard
        glowRadius: 28
        spread: 0.1
        cornerRadius: card.corner + 28
        color: Theme.alpha(Theme.accent, 0.6)
    }

    Rectangle {
        anchors.fill: parent
        radius: card.corner
        color: Theme.text
        border.width: card.topCard ? 4 : 0
        border.color: Theme.accent
        antialiasing: true
    }

    Item {
        id: picture
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: nameText.top
        anchors.margins: card.topCard ? 10 : 8
        anchors.bottomMargin: 6
        layer.enabled: card.effects
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: pictureShape
        }
        clip: !card.effects

        LinearGradient {
            anchors.fill: parent
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.accent }
                GradientStop { position: 1; color: "#3A1B6B" }
            }
        }
        NetImage {
            anchors.fill: parent
            visible: card.poster.length > 0
            url: card.poster
            fit: Image.PreserveAspectCrop
            cacheWidth: 520
        }
        Rectangle {
            objectName: "deckRating"
            x: 8
            y: 8
            visible: card.rating.length > 0
            width: ratingRow.implicitWidth + 12
            height: ratingRow.implicitHeight + 6
            radius: height / 2
            color: card.ink
            Row {
                id: ratingRow
                anchors.centerIn: parent
                spacing: 3
                Text {
                    text: "★"
                    color: Theme.accent2
                    font.family: Theme.textFont
                    font.pixelSize: 13
                }
                Text {
                    text: card.rating
                    color: Theme.accent2
                    font.family: Theme.textFont
                    font.pixelSize: 13
                    font.bold: true
                }
            }
        }
        Icon {
            objectName: "deckHeart"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            visible: card.favorite
            name: "favorite"
            size: 20
            color: "white"
        }
    }
    Rectangle {
        id: pictureShape
        width: picture.width
        height: picture.height
        radius: 14
        visible: false
    }

    Text {
        id: nameText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.bottomMargin: card.topCard ? 12 : 10
        text: card.name
        color: card.ink
        font.family: Theme.textFont
        font.pixelSize: card.topCard ? 18 : 14
        font.bold: true
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignHCenter
    }
}
