import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// One channel of the lounge's strip: its number and logo on top, its name below. The current
// tile is filled with the accent.
FocusSurface {
    id: tile

    property int number: 0
    property string name: ""
    property string logo: ""
    property bool current: false
    property bool wide: true

    radius: 12
    longPressable: true
    semanticsLabel: String(tile.number) + " " + tile.name
    fill: tile.current ? Theme.accent : "transparent"

    Rectangle {
        anchors.fill: parent
        radius: tile.innerRadius
        color: tile.current ? Theme.accent : Theme.surface
    }
    Item {
        anchors.fill: parent
        anchors.margins: 10 - tile.ringWidth

        Text {
            id: number
            anchors.left: parent.left
            anchors.top: parent.top
            text: String(tile.number)
            color: tile.current ? Theme.bg : Theme.accent
            font.family: Theme.textFont
            font.pixelSize: tile.wide ? 20 : 16
            font.weight: Font.Black
        }
        NetImage {
            anchors.left: number.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: label.top
            anchors.bottomMargin: 4
            visible: tile.logo.length > 0
            url: tile.logo
            fit: Image.PreserveAspectFit
            cacheWidth: 520
        }
        Text {
            id: label
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: tile.name
            color: tile.current ? Theme.bg : Theme.text
            font.family: Theme.textFont
            font.pixelSize: tile.wide ? 16 : 14
            font.weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
