import QtQuick
import Kestrovane.Controls

// One tile of the bento board: a focusable surface with square corners that fills its cell with
// its colour and shows its content 18 pixels inside its edges; a tap or OK runs `tapped`.
FocusSurface {
    id: tile

    property color color: "#F6F4F1"
    property string label: ""
    // The content, laid out inside the inset.
    default property alias body: inset.data

    // Sized by its place; its content has no size of its own.
    implicitWidth: 0
    implicitHeight: 0
    radius: 0
    semanticsLabel: tile.label
    // The ring sets itself off from the tile's colour.
    fill: tile.color

    Rectangle {
        anchors.fill: parent
        color: tile.color
    }
    Item {
        id: inset
        anchors.fill: parent
        // 18 from the tile's edge: the face already sits inside the ring.
        anchors.margins: 18 - tile.ringWidth
    }
}
