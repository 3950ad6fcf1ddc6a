pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// One card of the live-now strip: the channel's logo (or a live-TV symbol) and name, the running
// programme ("Live" when there is none or while the guide is asked for) and its progress. The
// card reports OK, a tap and a long press (the context-menu keys too); the strip acts on them.
FocusSurface {
    id: card

    property string name
    property url logo
    property string nowTitle
    property real progress: 0

    radius: 14
    longPressable: true
    semanticsLabel: card.name

    Rectangle {
        anchors.fill: parent
        radius: card.innerRadius
        color: card.hovered ? Theme.surfaceHi : Theme.surface
        border.width: 1
        border.color: Theme.line
    }

    Column {
        x: 12
        y: 12
        width: parent.width - 24
        spacing: card.tv ? 10 : 8

        Row {
            id: top
            width: parent.width
            spacing: 10
            Rectangle {
                id: logoBox
                width: card.tv ? 42 : 36
                height: width
                radius: 8
                color: Theme.surfaceHi
                NetImage {
                    id: logoImage
                    anchors.fill: parent
                    anchors.margins: 4
                    source: card.logo
                    fit: Image.PreserveAspectFit
                    cacheWidth: 96
                }
                Icon {
                    anchors.centerIn: parent
                    visible: logoImage.failed
                    name: "live_tv"
                    size: card.tv ? 22 : 20
                    color: Theme.muted
                }
            }
            Text {
                objectName: "cardName"
                anchors.verticalCenter: logoBox.verticalCenter
                width: top.width - logoBox.width - top.spacing
                text: card.name
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: card.tv ? 17 : 15
                font.bold: true
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "cardNow"
            width: parent.width
            text: card.nowTitle
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: card.tv ? 15 : 13
            elide: Text.ElideRight
        }
        Rectangle {
            objectName: "cardBar"
            width: parent.width
            height: 4
            radius: 2
            color: Theme.alpha(Theme.text, 0.12)
            Rectangle {
                width: parent.width * Math.max(0, Math.min(1, card.progress))
                height: parent.height
                radius: 2
                color: Theme.accent
            }
        }
    }
}
