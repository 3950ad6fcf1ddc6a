import QtQuick
import Kestrovane.Theme

// The short message near the top-left corner of the stage: one line of white text, cut with an
// ellipsis, on a dark rounded chip.
Rectangle {
    id: chip
    objectName: "stageToast"
    property string text
    // The widest the chip may be (the stage's width less 10 on each side).
    property real maxWidth: 200
    width: Math.min(label.implicitWidth + 24, chip.maxWidth)
    height: label.implicitHeight + 12
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.75)
    Text {
        id: label
        objectName: "stageToastText"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: chip.width - 24
        text: chip.text
        color: "white"
        font.family: Theme.textFont
        font.pixelSize: 13
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
