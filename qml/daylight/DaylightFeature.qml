pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Daylight

// The feature card of the daylight home: on the surface colour with rounded corners and a soft
// shadow, the eyebrow ("Pick up where you left off" or "Featured"), the name, the kind and rating,
// the plot when wide, "Play" and "My list"; beside it (wide, 5 : 4) or above it (narrow) the art:
// a diagonal gradient from the accent under the poster of a film or series.
Item {
    id: feature

    property DaylightHomeModel model: null
    property bool wide: true
    readonly property bool tv: TvScope.tv
    readonly property alias playButton: play
    readonly property alias listButton: listButton

    // One of its buttons took the focus.
    signal reached

    height: visible ? card.height : 0

    function focusFirst() {
        play.forceActiveFocus(Qt.TabFocusReason)
    }

    // The soft shadow in the text colour.
    Glow {
        anchors.fill: card
        anchors.margins: -16
        radius: 20
        blur: 16
        spread: 0
        color: Theme.alpha(Theme.text, 0.08)
    }

    Item {
        id: card
        objectName: "daylightFeatureCard"
        x: 16
        width: feature.width - 32
        readonly property real wideHeight: feature.tv ? 300 : 260
        height: feature.wide ? wideHeight : 150 + facts.implicitHeight + 2 * facts.pad

        // Everything inside is cut to the rounded corners.
        DaylightShape {
            id: face
            anchors.fill: parent
            radius: 20

            Rectangle {
                anchors.fill: parent
                color: Theme.surface
            }

            Item {
                id: art
                objectName: "daylightArt"
                x: feature.wide ? card.width - width : 0
                width: feature.wide ? Math.round(card.width * 4 / 9) : card.width
                height: feature.wide ? card.wideHeight : 150
                clip: true
                // The gradient runs from the accent at the top right to deep blue at the bottom
                // left: a vertical gradient on a square as wide as the diagonal, turned.
                readonly property real diagonal: Math.sqrt(width * width + height * height)
                Rectangle {
                    anchors.centerIn: parent
                    width: art.diagonal
                    height: art.diagonal
                    rotation: Math.atan2(art.width, art.height) * 180 / Math.PI
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: Theme.accent
                        }
                        GradientStop {
                            position: 1
                            color: "#0D1B5C"
                        }
                    }
                }
                NetImage {
                    objectName: "daylightPoster"
                    anchors.fill: parent
                    visible: !NetImages.isEmpty(source)
                    source: feature.model ? feature.model.poster : ""
                    fit: Image.PreserveAspectCrop
                    cacheWidth: 560
                }
            }

            Column {
                id: facts
                readonly property real pad: feature.tv ? 26 : 20
                x: pad
                y: feature.wide ? Math.max(pad, (card.wideHeight - implicitHeight) / 2) : 150 + pad
                width: (feature.wide ? card.width - art.width : card.width) - 2 * pad
                spacing: 8

                Eyebrow {
                    objectName: "daylightEyebrow"
                    width: parent.width
                    text: feature.model ? feature.model.eyebrow : ""
                }
                Text {
                    objectName: "daylightName"
                    width: parent.width
                    text: feature.model ? feature.model.name : ""
                    color: Theme.text
                    font.family: Theme.textFont
                    font.weight: Font.Black
                    font.pixelSize: feature.wide ? (feature.tv ? 38 : 30) : 26
                    lineHeight: 0.95
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "daylightInfo"
                    width: parent.width
                    text: feature.model ? feature.model.info : ""
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: feature.tv ? 17 : 14
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "daylightPlot"
                    visible: text.length > 0
                    width: Math.min(parent.width, 520)
                    text: feature.model ? feature.model.plot : ""
                    color: Theme.alpha(Theme.text, 0.8)
                    font.family: Theme.textFont
                    font.pixelSize: feature.tv ? 16 : 14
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
                    Nav.group: true
                    TvButton {
                        id: play
                        objectName: "daylightPlay"
                        kind: "filled"
                        icon: "play_arrow"
                        text: Tr.tr("Play")
                        onTapped: feature.model.play()
                        onFocusChange: focused => {
                            if (focused)
                                feature.reached()
                        }
                    }
                    FocusSurface {
                        id: listButton
                        objectName: "daylightList"
                        readonly property bool inList: feature.model ? feature.model.favorite : false
                        radius: 22
                        height: play.height
                        width: listRow.implicitWidth + (feature.tv ? 52 : 40) + 2 * ringWidth
                        semanticsLabel: listLabel.text
                        onTapped: feature.model.toggleFavorite()
                        onFocusChange: focused => {
                            if (focused)
                                feature.reached()
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: listButton.innerRadius
                            color: Theme.alpha(Theme.accent, listButton.focused || listButton.hovered ? 0.22 : 0.14)
                        }
                        Row {
                            id: listRow
                            anchors.centerIn: parent
                            spacing: 8
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: listButton.inList ? "check" : "add"
                                size: feature.tv ? 22 : 18
                                color: Theme.accent2
                            }
                            Text {
                                id: listLabel
                                objectName: "daylightListLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                text: Tr.tr(listButton.inList ? "In My list" : "My list")
                                color: Theme.accent2
                                font.family: Theme.textFont
                                font.pixelSize: feature.tv ? 18 : 14
                                font.weight: feature.tv ? Font.Bold : Font.Medium
                            }
                        }
                    }
                }
            }
        }
    }
}
