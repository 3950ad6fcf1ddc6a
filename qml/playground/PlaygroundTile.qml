import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One big tile of the Playground home (and the look of a shelf page's Back button): the tile's
// colour over a hard shadow in ink, its symbol above its label, centred, in ink or white as the
// tile asks.
FocusSurface {
    id: tile

    property string text
    property string symbol
    property color face
    property bool darkText: false
    property bool wide: true
    readonly property color ink: "#2B2350"
    readonly property color inkOnTile: darkText ? ink : "white"

    radius: 22
    semanticsLabel: tile.text
    fill: tile.face
    scale: tile.tv && tile.focused ? 1.04 : 1
    z: tile.focused ? 1 : 0

    Behavior on scale {
        enabled: Theme.animated
        NumberAnimation {
            duration: 100
        }
    }

    // The hard shadow: ink at 22 %, 5 pixels down, no blur.
    Rectangle {
        x: 0
        y: 5
        width: parent.width
        height: parent.height
        radius: tile.innerRadius
        color: Qt.rgba(tile.ink.r, tile.ink.g, tile.ink.b, 0.22)
    }
    Rectangle {
        anchors.fill: parent
        radius: tile.innerRadius
        color: tile.face
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 4
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: tile.symbol
            size: tile.wide ? 44 : 36
            color: tile.inkOnTile
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.text
            color: tile.inkOnTile
            font.family: Theme.textFont
            font.pixelSize: tile.wide ? 22 : 18
            font.bold: true
            elide: Text.ElideRight
        }
    }
}
