import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The red "LIVE" mark of a live channel on the control bar.
Rectangle {
    id: chip
    objectName: "liveChip"
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 5
    color: "#d32f2f"
    Text {
        id: label
        anchors.centerIn: parent
        text: Tr.tr("LIVE")
        color: "white"
        font.family: Theme.textFont
        font.pixelSize: 11
        font.weight: Font.ExtraBold
        font.letterSpacing: 0.6
    }
}
