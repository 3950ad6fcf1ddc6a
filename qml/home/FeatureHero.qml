pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Routing
import Kestrovane.Home

// The featured title on top of the marquee home: a card on a gradient from the accent to deep
// violet, the poster (not a channel's logo) filling it, a scrim, and at its bottom left the
// "Featured" eyebrow, the name, the kind and rating, the plot in TV mode, and Play and My list.
Item {
    id: hero

    property HomeModel model
    // On the home's topmost row the buttons leave the vertical arrows to the home.
    property bool topRow: true
    readonly property bool tv: TvScope.tv
    readonly property alias playButton: play
    readonly property alias listButton: listButton
    // The kind word, then the rating when there is one.
    readonly property string info: {
        var kind = hero.model ? hero.model.heroKind : ""
        var word = kind === "live" ? "Live" : (kind === "series" ? "Series" : "Movie")
        var rating = hero.model ? hero.model.heroRating : ""
        return rating.length > 0 ? Tr.tr(word) + "  ·  ★ " + rating : Tr.tr(word)
    }

    height: card.height + 16

    function focusFirst() {
        play.forceActiveFocus(Qt.TabFocusReason)
    }

    Item {
        id: card
        objectName: "heroCard"
        x: 16
        width: hero.width - 32
        height: hero.tv ? 360 : 330
        // The gradients run from the top right corner to the bottom left one: a vertical gradient
        // on a square as wide as the diagonal, turned by this angle.
        readonly property real diagonal: Math.sqrt(width * width + height * height)
        readonly property real turn: Math.atan2(width, height) * 180 / Math.PI

        // The gradient, from the accent (top right) to deep violet (bottom left): a square with a
        // vertical gradient turned so that its gradient runs along the card's diagonal, cut to the
        // card. (Drawn by the scene graph: no picture to paint and upload.)
        Item {
            id: backdrop
            anchors.fill: parent
            clip: true
            Rectangle {
                anchors.centerIn: parent
                width: card.diagonal
                height: card.diagonal
                rotation: card.turn
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Theme.accent
                    }
                    GradientStop {
                        position: 1
                        color: "#3B1055"
                    }
                }
            }
        }

        NetImage {
            id: poster
            anchors.fill: parent
            source: hero.model ? hero.model.heroPoster : ""
            visible: !NetImages.isEmpty(source)
            fit: Image.PreserveAspectCrop
            cacheWidth: 520
        }

        // The scrim from the bottom left (along the same diagonal), and the corners outside the card
        // in the page colour (the poster is cut to the card's rounded shape).
        Item {
            id: scrim
            anchors.fill: parent
            clip: true
            readonly property color base: Theme.bg
            Rectangle {
                anchors.centerIn: parent
                width: card.diagonal
                height: card.diagonal
                rotation: card.turn
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Qt.rgba(scrim.base.r, scrim.base.g, scrim.base.b, 0.05)
                    }
                    GradientStop {
                        position: 0.45
                        color: Qt.rgba(scrim.base.r, scrim.base.g, scrim.base.b, 0.55)
                    }
                    GradientStop {
                        position: 1
                        color: Qt.rgba(scrim.base.r, scrim.base.g, scrim.base.b, 0.95)
                    }
                }
            }
            // A frame whose inner edge is the card's rounded outline.
            Rectangle {
                anchors.fill: parent
                anchors.margins: -20
                radius: 40
                color: "transparent"
                border.width: 20
                border.color: scrim.base
                antialiasing: true
            }
        }

        Column {
            id: facts
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: hero.tv ? 32 : 24
            anchors.bottomMargin: hero.tv ? 28 : 22
            spacing: 8

            Eyebrow {
                text: "Featured"
            }
            Text {
                objectName: "heroName"
                width: Math.min(implicitWidth, hero.tv ? 620 : 420, card.width - 48)
                text: hero.model ? hero.model.hero.name : ""
                color: Theme.text
                font.family: Theme.textFont
                font.weight: Font.ExtraBold
                font.pixelSize: hero.tv ? 46 : 30
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "heroInfo"
                text: hero.info
                color: Theme.alpha(Theme.text, 0.8)
                font.family: Theme.textFont
                font.pixelSize: hero.tv ? 18 : 14
            }
            Text {
                objectName: "heroPlot"
                visible: hero.tv && text.length > 0
                width: Math.min(implicitWidth, 560, card.width - 48)
                text: hero.model ? hero.model.heroPlot : ""
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 17
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item {
                width: 1
                height: 4
            }
            Row {
                spacing: 12
                TvButton {
                    id: play
                    objectName: "heroPlay"
                    kind: "filled"
                    icon: "play_arrow"
                    text: Tr.tr("Play")
                    Nav.ownKeys: hero.topRow ? Nav.Vertical : Nav.NoKeys
                    onTapped: ItemRouter.openItemKey(hero.model.hero.key, [])
                }
                FocusSurface {
                    id: listButton
                    objectName: "heroList"
                    readonly property bool inList: hero.model ? hero.model.heroFavorite : false
                    radius: 22
                    height: play.height
                    width: listRow.implicitWidth + (hero.tv ? 52 : 40) + 2 * ringWidth
                    semanticsLabel: listLabel.text
                    Nav.ownKeys: hero.topRow ? Nav.Vertical : Nav.NoKeys
                    onTapped: hero.model.toggleHeroFavorite()

                    Rectangle {
                        anchors.fill: parent
                        radius: listButton.innerRadius
                        color: Theme.alpha(Theme.text, listButton.focused ? 0.26 : 0.16)
                    }
                    Row {
                        id: listRow
                        anchors.centerIn: parent
                        spacing: 8
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: listButton.inList ? "check" : "add"
                            size: hero.tv ? 22 : 18
                            color: Theme.text
                        }
                        Text {
                            id: listLabel
                            anchors.verticalCenter: parent.verticalCenter
                            text: Tr.tr(listButton.inList ? "In My list" : "My list")
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pixelSize: hero.tv ? 18 : 14
                            font.weight: hero.tv ? Font.Bold : Font.Medium
                        }
                    }
                }
            }
        }
    }
}
