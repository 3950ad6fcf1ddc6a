pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Tonight

// The details of the current line, in fixed colours on a dark brown panel: the picture with its
// corner tag, the title, the subtitle, the description, why it is here and the buttons (the main
// one, "From the start" when the programme can be replayed, and the My List button). Without a
// current line it only says how to pick one. Left on the first button goes back to the line.
Rectangle {
    id: panel
    objectName: "tonightPanel"

    required property TonightHomeModel model
    readonly property color cream: "#f1e8d4"
    readonly property bool hasLine: panel.model.currentLine >= 0
    signal leaveLeft

    // The main button takes the focus.
    function focusMain() {
        main.forceActiveFocus()
    }

    color: "#241d14"
    radius: 18

    Text {
        objectName: "tonightPanelEmpty"
        visible: !panel.hasLine
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: panel.model.panelTitle
        color: panel.cream
        font.family: Theme.textFont
        font.pixelSize: 16
    }

    Item {
        id: body
        visible: panel.hasLine
        anchors.fill: parent
        anchors.margins: 20

        Rectangle {
            id: picture
            width: parent.width
            height: 150
            radius: 12
            clip: true
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Theme.accent2
                }
                GradientStop {
                    position: 1
                    color: "#16213e"
                }
            }
            NetImage {
                anchors.fill: parent
                visible: panel.model.panelPoster.length > 0
                url: panel.model.panelPoster
                fit: Image.PreserveAspectCrop
                cacheWidth: 600
            }
            Rectangle {
                x: 10
                y: 10
                width: corner.implicitWidth + 14
                height: 22
                radius: 4
                color: "#d8552f"
                Text {
                    id: corner
                    objectName: "tonightPanelCorner"
                    anchors.centerIn: parent
                    text: panel.model.panelCorner
                    color: "white"
                    font.family: Theme.textFont
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    font.letterSpacing: 0.8
                }
            }
        }

        Column {
            id: words
            anchors.top: picture.bottom
            anchors.topMargin: 14
            width: parent.width
            spacing: 6
            Text {
                objectName: "tonightPanelTitle"
                width: parent.width
                text: panel.model.panelTitle
                color: panel.cream
                font.family: "serif"
                font.pixelSize: 24
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "tonightPanelSubtitle"
                width: parent.width
                text: panel.model.panelSubtitle
                color: Qt.rgba(panel.cream.r, panel.cream.g, panel.cream.b, 0.75)
                font.family: Theme.textFont
                font.pixelSize: 14
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "tonightPanelDescription"
                width: parent.width
                visible: text.length > 0
                text: panel.model.panelDescription
                color: panel.cream
                font.family: Theme.textFont
                font.pixelSize: 14
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
        }

        // At the foot: why the line is here, then the buttons.
        Column {
            id: foot
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 12
            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(panel.cream.r, panel.cream.g, panel.cream.b, 0.25)
            }
            Text {
                objectName: "tonightPanelReason"
                width: parent.width
                textFormat: Text.StyledText
                text: panel.model.panelReasonRich
                color: panel.cream
                font.family: Theme.textFont
                font.pixelSize: 13
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Flow {
                width: parent.width
                spacing: 10
                TonightButton {
                    id: main
                    objectName: "tonightMain"
                    filled: true
                    label: panel.model.mainLabel
                    icon: panel.model.mainIcon
                    onTapped: panel.model.openCurrent()
                    Keys.onLeftPressed: event => {
                        panel.leaveLeft()
                        event.accepted = true
                    }
                    Keys.onRightPressed: event => {
                        (fromStart.visible ? fromStart : favorite).forceActiveFocus()
                        event.accepted = true
                    }
                }
                TonightButton {
                    id: fromStart
                    objectName: "tonightFromStart"
                    visible: panel.model.fromStartShown
                    label: Tr.tr("From the start")
                    icon: "replay"
                    onTapped: panel.model.fromStart()
                    Keys.onLeftPressed: event => {
                        main.forceActiveFocus()
                        event.accepted = true
                    }
                    Keys.onRightPressed: event => {
                        favorite.forceActiveFocus()
                        event.accepted = true
                    }
                }
                TonightButton {
                    id: favorite
                    objectName: "tonightFavorite"
                    icon: panel.model.favorite ? "check" : "add"
                    semanticsLabel: panel.model.favoriteLabel
                    onTapped: panel.model.toggleFavorite()
                    Keys.onLeftPressed: event => {
                        (fromStart.visible ? fromStart : main).forceActiveFocus()
                        event.accepted = true
                    }
                    Keys.onRightPressed: event => event.accepted = true
                }
            }
        }
    }
}
