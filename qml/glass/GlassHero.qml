pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Glass

// The hero card of the glass home in a glass panel: a picture (the poster over a gradient from the
// second accent to deep violet; the gradient alone for a channel or an item without a poster) and
// the text column: "Pick up where you left off" or "Featured", the name, the facts line, the plot
// when wide, then Play and the My list button. Wide, the text column and then the portrait picture
// side by side; narrow, the 16:9 picture above the text. Without a hero item it takes no room.
Item {
    id: hero

    property GlassHomeModel model: null
    property bool wide: true
    // The scroll position of the list that holds the card (the panel's blur follows it).
    property real moved: 0
    readonly property bool tv: TvScope.tv
    readonly property bool shown: model !== null && model.hasHero
    readonly property alias playButton: play
    readonly property alias listButton: listButton
    readonly property real inset: wide ? 22 : 16

    visible: shown
    height: shown ? panel.height + 16 : 0

    function focusFirst() {
        play.forceActiveFocus(Qt.TabFocusReason)
    }

    GlassPanel {
        id: panel
        objectName: "heroPanel"
        x: 16
        width: hero.width - 32
        height: (hero.wide ? (hero.tv ? 260 : 240) : picture.height + 12 + texts.height) + 2 * hero.inset
        radius: 24
        inset: hero.inset
        moved: hero.moved + hero.y

        Item {
            id: picture
            objectName: "heroPicture"
            readonly property bool shaders: picture.GraphicsInfo.api !== GraphicsInfo.Software
            x: hero.wide ? parent.width - width : 0
            readonly property real rowHeight: hero.tv ? 260 : 240
            width: hero.wide ? Math.round(rowHeight * 2 / 3) : parent.width
            height: hero.wide ? rowHeight : Math.round(parent.width * 9 / 16)
            // Cut to corners of radius 18 (to the rectangle without shader effects).
            clip: !shaders
            layer.enabled: shaders
            layer.effect: OpacityMask {
                maskSource: pictureShape
            }
            readonly property real diagonal: Math.sqrt(width * width + height * height)

            // From the second accent at the top right to deep violet at the bottom left: a square
            // with a vertical gradient turned along the diagonal.
            Item {
                anchors.fill: parent
                clip: true
                Rectangle {
                    anchors.centerIn: parent
                    width: picture.diagonal
                    height: picture.diagonal
                    rotation: Math.atan2(picture.width, picture.height) * 180 / Math.PI
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: Theme.accent2
                        }
                        GradientStop {
                            position: 1
                            color: "#2D1F6B"
                        }
                    }
                }
            }
            NetImage {
                objectName: "heroPoster"
                anchors.fill: parent
                source: hero.model ? hero.model.poster : ""
                visible: !NetImages.isEmpty(source)
                fit: Image.PreserveAspectCrop
                cacheWidth: 520
            }
        }
        Rectangle {
            id: pictureShape
            anchors.fill: picture
            radius: 18
            visible: false
        }

        Column {
            id: texts
            x: 0
            y: hero.wide ? Math.max(0, (parent.height - height) / 2) : picture.height + 12
            width: hero.wide ? parent.width - picture.width - 20 : parent.width

            Eyebrow {
                objectName: "heroEyebrow"
                width: Math.min(implicitWidth, texts.width)
                text: hero.model && hero.model.resume ? "Pick up where you left off" : "Featured"
                color: Theme.accent
            }
            Item {
                width: 1
                height: 6
            }
            Text {
                objectName: "heroName"
                width: texts.width
                text: hero.model ? hero.model.name : ""
                color: Theme.text
                font.family: Theme.textFont
                font.weight: Font.ExtraBold
                font.pixelSize: hero.tv ? 42 : hero.wide ? 34 : 26
                font.letterSpacing: -0.5
                lineHeight: 1.02
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item {
                width: 1
                height: 8
            }
            Text {
                objectName: "heroFacts"
                width: texts.width
                text: hero.model ? hero.model.facts : ""
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: hero.wide ? 17 : 14
                elide: Text.ElideRight
            }
            Item {
                width: 1
                height: plot.visible ? 6 : 0
            }
            Text {
                id: plot
                objectName: "heroPlot"
                visible: hero.wide && text.length > 0
                width: Math.min(texts.width, 520)
                text: hero.model ? hero.model.plot : ""
                color: Theme.alpha(Theme.text, 0.9)
                font.family: Theme.textFont
                font.pixelSize: hero.tv ? 17 : 15
                lineHeight: 1.35
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item {
                width: 1
                height: 14
            }
            Flow {
                width: texts.width
                spacing: 8
                // 10 between the buttons, 8 between lines.
                Item {
                    width: play.width + 2
                    height: play.height
                    TvButton {
                        id: play
                        objectName: "heroPlay"
                        kind: "filled"
                        icon: "play_arrow"
                        text: Tr.tr("Play")
                        onTapped: hero.model.play()
                    }
                }
                FocusSurface {
                    id: listButton
                    objectName: "heroList"
                    readonly property bool inList: hero.model ? hero.model.favorite : false
                    radius: 22
                    height: play.height
                    width: listRow.implicitWidth + (hero.tv ? 52 : 40) + 2 * ringWidth
                    semanticsLabel: listLabel.text
                    onTapped: hero.model.toggleFavorite()

                    Rectangle {
                        anchors.fill: parent
                        radius: listButton.innerRadius
                        color: Qt.rgba(1, 1, 1, listButton.focused || listButton.hovered ? 0.28 : 0.2)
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
