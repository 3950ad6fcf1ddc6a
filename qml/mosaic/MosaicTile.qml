pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.NowNext

// One tile of the mosaic: the channel's live picture (or the dark green-to-blue placeholder), a
// shade at the top and bottom edges, the channel's number, name and speaker at the top, its
// programme on now at the bottom (not on a compact tile), and a border in the accent when it has
// the sound. Gaining the focus gives it the sound (`focusGained`); OK or a tap runs `activated`,
// except a pointer tap on a small tile of the narrow form, which only gives it the sound (`picked`).
FocusSurface {
    id: tile

    required property tileItem item
    required property bool hasChannel
    required property int number
    required property int slot
    required property bool sound
    required property bool big
    required property bool compact
    required property bool picture
    required property bool plays
    required property string label
    required property string logo
    // A small tile of the narrow form: a pointer tap picks it, it does not open.
    property bool small: false

    signal focusGained
    signal activated
    signal picked

    objectName: "mosaicTile" + (slot - 1)
    radius: 4
    semanticsLabel: tile.label
    onTapped: tile.activated()
    onFocusChange: focused => {
        if (focused)
            tile.focusGained()
    }

    LinearGradient {
        anchors.fill: parent
        start: Qt.point(0, 0)
        end: Qt.point(width, height)
        gradient: Gradient {
            GradientStop { position: 0; color: "#0E3B2A" }
            GradientStop { position: 1; color: "#10284F" }
        }
    }
    // The still picture: the channel's logo until a live picture runs.
    NetImage {
        objectName: "mosaicLogo" + (tile.slot - 1)
        anchors.centerIn: parent
        width: parent.width * 0.4
        height: parent.height * 0.4
        visible: tile.hasChannel && tile.logo.length > 0
        url: tile.logo
        fit: Image.PreserveAspectFit
        cacheWidth: 320
    }
    LivePreview {
        objectName: "mosaicPreview"
        anchors.fill: parent
        visible: tile.picture
        active: tile.picture && tile.plays
        item: tile.item
        audible: tile.sound
        delay: 600
    }
    // The shade: darkest at the top and bottom edges, clear between 30 % and 70 % of the height.
    Rectangle {
        anchors.fill: parent
        visible: tile.hasChannel
        gradient: Gradient {
            GradientStop { position: 0; color: "#AA000000" }
            GradientStop { position: 0.3; color: "#00000000" }
            GradientStop { position: 0.7; color: "#00000000" }
            GradientStop { position: 1; color: "#AA000000" }
        }
    }

    Text {
        objectName: "mosaicEmpty" + (tile.slot - 1)
        anchors.centerIn: parent
        visible: !tile.hasChannel
        text: Tr.tr("Empty")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: tile.compact ? 14 : 18
    }

    Row {
        id: head
        visible: tile.hasChannel
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: tile.compact ? 8 : 12
        spacing: tile.compact ? 6 : 10

        Text {
            id: numberText
            objectName: "mosaicNumber" + (tile.slot - 1)
            anchors.verticalCenter: parent.verticalCenter
            text: String(tile.number)
            color: Theme.accent
            font.family: Theme.monoFont
            font.pixelSize: tile.big ? 30 : tile.compact ? 14 : 20
            font.weight: Font.Bold
        }
        Text {
            objectName: "mosaicName" + (tile.slot - 1)
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, head.width - numberText.width - speaker.width - 2 * head.spacing)
            text: tile.item.name
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: tile.big ? 22 : tile.compact ? 13 : 17
            font.weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Icon {
            id: speaker
            objectName: "mosaicSpeaker" + (tile.slot - 1)
            anchors.verticalCenter: parent.verticalCenter
            name: tile.sound ? "volume_up" : "volume_off"
            color: tile.sound ? Theme.accent : Theme.muted
            size: tile.compact ? 16 : 22
        }
    }

    NowNext {
        id: guide
        objectName: "mosaicGuide" + (tile.slot - 1)
        visible: tile.hasChannel && !tile.compact
        item: tile.item
    }
    Text {
        objectName: "mosaicNow" + (tile.slot - 1)
        visible: tile.hasChannel && !tile.compact
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        text: guide.hasNow ? guide.nowTitle : Tr.tr("Live")
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: tile.big ? 18 : 15
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: tile.innerRadius
        border.width: tile.sound ? 4 : 1
        border.color: tile.sound ? Theme.accent : Theme.line
    }

    // A pointer tap on a small tile gives it the sound without opening it (over the surface's own
    // pointer area, which would open it).
    MouseArea {
        objectName: "mosaicPick" + (tile.slot - 1)
        parent: tile
        z: 1
        anchors.fill: parent
        enabled: tile.small
        visible: tile.small
        onClicked: {
            tile.picked()
            tile.forceActiveFocus()
        }
    }
}
