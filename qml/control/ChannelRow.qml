import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// One numbered channel row: the number, the logo in a square box, the name with the favourite
// heart, what runs now (or "No guide data", a blank while the guide loads) with its progress, and,
// unless compact, the time it has left. Filled while it holds the focus.
FocusSurface {
    id: row

    property int number: 0
    property tileItem item
    property bool favorite: false
    property string guideLine: ""
    property bool hasNow: false
    property real progress: 0
    property string remaining: ""
    property bool compact: false

    radius: 12
    semanticsLabel: item.name
    longPressable: true
    readonly property real logoSize: compact ? 38 : 46

    Rectangle {
        anchors.fill: parent
        radius: row.innerRadius
        visible: row.focused
        color: Theme.surfaceHi
    }

    Text {
        id: numberText
        objectName: "channelNumber"
        x: 10
        width: row.compact ? 28 : 36
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.number
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 16 : 13
    }

    Rectangle {
        id: logo
        anchors.left: numberText.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.logoSize
        height: row.logoSize
        radius: 8
        color: Theme.surfaceHi
        clip: true
        PosterArt {
            id: art
            item: row.item
        }
        NetImage {
            id: picture
            anchors.fill: parent
            anchors.margins: 4
            visible: art.hasSource
            source: art.source
            fit: Image.PreserveAspectFit
            cacheWidth: 520
        }
        Icon {
            anchors.centerIn: parent
            visible: !art.hasSource || picture.failed
            name: "live_tv"
            size: row.logoSize * 0.5
            color: Theme.muted
        }
    }

    Column {
        id: main
        anchors.left: logo.right
        anchors.leftMargin: 12
        anchors.right: row.compact ? parent.right : timeLeft.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Row {
            width: parent.width
            spacing: 6
            Text {
                id: name
                width: Math.min(implicitWidth, parent.width - (heart.visible ? heart.width + 6 : 0))
                text: row.item.name
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: row.tv ? 18 : 15
                font.weight: Font.Bold
            }
            Icon {
                id: heart
                objectName: "favoriteHeart"
                anchors.verticalCenter: name.verticalCenter
                visible: row.favorite
                name: "favorite"
                size: row.tv ? 16 : 13
                color: Theme.accent2
            }
        }
        Text {
            objectName: "guideLine"
            width: parent.width
            text: row.guideLine
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 15 : 12
        }
        Rectangle {
            id: track
            objectName: "progressBar"
            visible: row.hasNow
            width: parent.width
            height: 3
            radius: 1.5
            color: Theme.alpha(Theme.text, 0.12)
            Rectangle {
                width: track.width * row.progress
                height: track.height
                radius: track.radius
                color: Theme.accent
            }
        }
    }

    Text {
        id: timeLeft
        objectName: "timeLeft"
        visible: !row.compact
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        // (wider in TV mode, where the figures are larger)
        width: row.tv ? 96 : 70
        horizontalAlignment: Text.AlignRight
        text: row.remaining
        elide: Text.ElideLeft
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 14 : 12
    }
}
