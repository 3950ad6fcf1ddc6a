pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Prime

// The header of the prime home. Until a programme of the grid had the focus, one muted line that
// invites to move over the grid; then a 16:9 picture box (the channel's silent live picture with a
// "LIVE" badge while the programme runs, else its logo) and beside it the channel's name, the
// programme's title, its times, and when wide the button "Watch channel".
Item {
    id: header
    objectName: "primeHeader"

    required property PrimeHomeModel model
    readonly property bool tv: TvScope.tv
    readonly property bool wide: header.model.wide

    height: header.model.headerHeight

    Text {
        objectName: "primeHint"
        visible: !header.model.hasProgramme
        x: 16
        width: header.width - 32
        anchors.verticalCenter: parent.verticalCenter
        text: Tr.tr("Move over the grid to see what is on.")
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: header.tv ? 18 : 14
    }

    Item {
        id: content
        objectName: "primeShown"
        visible: header.model.hasProgramme
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10

        // The picture box; its rounded corners are cut by a frame in the page colour on top.
        Item {
            id: box
            objectName: "primePicture"
            height: content.height
            width: Math.round(height * 16 / 9)
            clip: true

            // The background, from surfaceHi at the top left to bg at the bottom right: a
            // vertical gradient on a square as wide as the diagonal, turned along it.
            Item {
                id: backdrop
                anchors.fill: parent
                clip: true
                readonly property real diagonal: Math.sqrt(box.width * box.width + box.height * box.height)
                Rectangle {
                    anchors.centerIn: parent
                    width: backdrop.diagonal
                    height: backdrop.diagonal
                    rotation: -Math.atan2(box.width, box.height) * 180 / Math.PI
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: Theme.surfaceHi
                        }
                        GradientStop {
                            position: 1
                            color: Theme.bg
                        }
                    }
                }
            }

            component Logo: NetImage {
                anchors.fill: parent
                anchors.margins: Math.round(parent.height * 0.14)
                url: header.model.logo
                fit: Image.PreserveAspectFit
                cacheWidth: 320
            }

            // A new preview for each channel (keyed by the item), only while the programme runs.
            Repeater {
                model: header.model.live ? [header.model.channel.key] : []
                delegate: LivePreview {
                    objectName: "primeLivePreview"
                    width: box.width
                    height: box.height
                    item: header.model.channel
                    audible: false
                    delay: 600
                    Logo {}
                }
            }
            Logo {
                objectName: "primeLogo"
                visible: !header.model.live
            }

            Rectangle {
                objectName: "primeLiveBadge"
                visible: header.model.live
                x: 8
                y: 8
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
                    font.pixelSize: header.wide ? 11 : 9
                    font.weight: Font.Black
                    font.letterSpacing: 1
                }
            }

            // A frame whose inner edge is the box's rounded outline (radius 10).
            Rectangle {
                anchors.fill: parent
                anchors.margins: -10
                radius: 20
                color: "transparent"
                border.width: 10
                border.color: Theme.bg
                antialiasing: true
            }
        }

        Column {
            anchors.left: box.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: header.wide ? 3 : 2

            Eyebrow {
                objectName: "primeChannel"
                width: parent.width
                text: header.model.channelName
                color: Theme.accent2
            }
            Text {
                objectName: "primeTitle"
                width: parent.width
                text: header.model.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: header.wide ? (header.tv ? 26 : 24) : 17
                font.weight: Font.Black
            }
            Text {
                objectName: "primeWhen"
                width: parent.width
                text: header.model.when
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: Theme.text
                opacity: 0.8
                font.family: Theme.textFont
                font.pixelSize: header.tv ? 16 : (header.wide ? 14 : 13)
            }
            Item {
                visible: header.model.showWatch
                width: 1
                height: 3
            }
            TvButton {
                objectName: "primeWatch"
                visible: header.model.showWatch
                height: header.tv ? 44 : 38
                kind: "filled"
                icon: "play_arrow"
                text: Tr.tr("Watch channel")
                onTapped: header.model.watch()
            }
        }
    }
}
