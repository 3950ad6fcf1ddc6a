pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Control

// The preview pane of the wide control room, about the previewed item: its picture, its name, for
// a channel what runs now (times, title, progress) and the next programmes at the foot, for a film
// or series its rating and plot; then "Watch", "Episodes" or "Play" and the favourite heart.
Item {
    id: pane
    objectName: "previewPane"

    required property ControlViewModel room
    readonly property bool tv: TvScope.tv
    readonly property alias playButton: play
    readonly property alias heartButton: heart

    // Gives the focus to the buttons (the one that had it last).
    function enter() {
        Navigator.focusFirst(buttons)
    }

    Column {
        id: top
        x: 16
        y: 16
        width: pane.width - 32
        spacing: 12

        PreviewPicture {
            objectName: "previewPicture"
            width: parent.width
            height: implicitHeight
            item: pane.room.preview
            active: pane.visible
        }
        Text {
            objectName: "previewName"
            width: parent.width
            text: pane.room.previewName
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: pane.tv ? 26 : 21
            font.weight: Font.Black
        }
    }

    // What fills the height between the name and the buttons.
    Item {
        id: middle
        x: 16
        width: pane.width - 32
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.bottom: buttons.top
        anchors.bottomMargin: 14
        clip: true

        // A channel: the running programme at the top, the next ones at the foot.
        Column {
            id: running
            width: parent.width
            visible: pane.room.previewLive && pane.room.previewHasNow
            spacing: 4
            Text {
                objectName: "previewTimes"
                width: parent.width
                text: pane.room.previewNowTimes
                color: Theme.accent
                font.family: Theme.textFont
                font.pixelSize: pane.tv ? 16 : 13
                font.weight: Font.Bold
            }
            Text {
                objectName: "previewNowTitle"
                width: parent.width
                text: pane.room.previewNowTitle
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: pane.tv ? 18 : 15
                font.weight: Font.DemiBold
            }
            Item {
                width: parent.width
                height: 9
                Rectangle {
                    id: track
                    objectName: "previewProgress"
                    y: 6
                    width: parent.width
                    height: 3
                    radius: 1.5
                    color: Theme.alpha(Theme.text, 0.12)
                    Rectangle {
                        width: track.width * pane.room.previewProgress
                        height: track.height
                        radius: track.radius
                        color: Theme.accent
                    }
                }
            }
        }
        Column {
            id: next
            objectName: "previewNext"
            width: parent.width
            anchors.bottom: parent.bottom
            visible: pane.room.previewLive
            spacing: 6
            Repeater {
                model: pane.room.previewNextTitles.length
                delegate: Row {
                    id: line
                    required property int index
                    width: next.width
                    spacing: 10
                    Text {
                        id: at
                        text: pane.room.previewNextTimes[line.index] ?? ""
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: pane.tv ? 15 : 12
                    }
                    Text {
                        width: line.width - at.width - line.spacing
                        text: pane.room.previewNextTitles[line.index] ?? ""
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: pane.tv ? 15 : 12
                    }
                }
            }
        }
        Text {
            objectName: "previewNote"
            width: parent.width
            visible: pane.room.previewLive
            text: pane.room.previewNote
            wrapMode: Text.Wrap
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: pane.tv ? 16 : 13
        }

        // A film or series: the rating and the plot, fading out where they overflow.
        Item {
            anchors.fill: parent
            visible: !pane.room.previewLive
            clip: true
            Text {
                id: story
                objectName: "previewText"
                width: parent.width
                text: pane.room.previewText
                wrapMode: Text.Wrap
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: pane.tv ? 16 : 13
                lineHeight: 1.15
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 40
                visible: story.implicitHeight > parent.height
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Theme.alpha(Theme.bg, 0)
                    }
                    GradientStop {
                        position: 1
                        color: Theme.bg
                    }
                }
            }
        }
    }

    Row {
        id: buttons
        objectName: "previewButtons"
        x: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 10
        Nav.group: true

        TvButton {
            id: play
            objectName: "previewPlay"
            kind: "filled"
            icon: pane.room.previewLive ? "live_tv" : pane.room.preview.kind === "series" ? "list" : "play_arrow"
            text: pane.room.previewAction
            onTapped: pane.room.openPreview()
        }
        FocusSurface {
            id: heart
            objectName: "previewFavorite"
            radius: height / 2
            width: play.height
            height: play.height
            semanticsLabel: Tr.tr("Favorite")
            onTapped: pane.room.togglePreviewFavorite()
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: heart.focused ? Theme.focusColor : Theme.washColor
            }
            Icon {
                anchors.centerIn: parent
                name: pane.room.previewFavorite ? "favorite" : "favorite_outlined"
                size: heart.tv ? 24 : 20
                color: Theme.accent
            }
        }
    }
}
