import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Madlib

// One word of the sentence that the user changes: the word in the second accent, heavy, with a
// line in the accent under it, on the raised surface when filled. Activating it opens its picker.
FocusSurface {
    id: chip

    property madChip face
    property bool wide: true

    radius: 18
    semanticsLabel: chip.face.spoken
    fill: chip.face.filled ? Theme.surfaceHi : "transparent"
    width: word.implicitWidth + (chip.wide ? 28 : 20)
    height: word.implicitHeight + (chip.wide ? 14 : 10)

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: chip.innerRadius
        color: chip.face.filled ? Theme.surfaceHi : (chip.hovered ? Theme.hoverColor : "transparent")
    }
    Text {
        id: word
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -2
        text: chip.face.word
        color: Theme.accent2
        font.family: Theme.textFont
        font.pixelSize: chip.wide ? 38 : 26
        font.weight: Font.Black
    }
    Rectangle {
        anchors.left: word.left
        anchors.right: word.right
        anchors.top: word.baseline
        anchors.topMargin: chip.wide ? 6 : 4
        height: 3
        color: Theme.accent
    }
}
