import QtQuick
import Kestrovane.Controls
import Kestrovane.Playerscreen

// The one-press skip over an intro or the credits, near the bottom right corner while the controls
// are hidden: a dark pill with a skip icon, the label and a dimmed "OK" (the OK key does it).
// A click does it too.
Rectangle {
    id: chip
    required property PlayerSession session

    objectName: "playerSkipChip"
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.rightMargin: 24
    anchors.bottomMargin: 56
    width: row.implicitWidth + 36
    height: 44
    radius: height / 2
    color: mouse.containsMouse ? Qt.rgba(0.12, 0.12, 0.16, 0.92) : Qt.rgba(0, 0, 0, 0.78)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.45)
    Accessible.role: Accessible.Button
    Accessible.name: chip.session.skipLabel

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "skip_next"
            size: 24
            color: "white"
        }
        Text {
            objectName: "playerSkipLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.session.skipLabel
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.tr("OK")
            color: Qt.rgba(1, 1, 1, 0.45)
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.session.doSkip()
    }
}
