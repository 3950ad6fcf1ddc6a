import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The live check while it runs: its title ("Checking… 12 of 40"), a progress bar and the
// channels found offline so far, with "Stop" at the end. Only the button takes the focus.
Item {
    id: tile
    property string title
    property real progress: 0
    property string offline
    readonly property bool tv: TvScope.tv
    readonly property alias stopButton: stopButton
    signal stop

    implicitWidth: 480
    implicitHeight: tv ? 96 : 88

    Icon {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "checklist"
        color: Theme.accent
    }
    Column {
        anchors.left: parent.left
        anchors.leftMargin: 56
        anchors.right: stopButton.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            objectName: "checkProgressTitle"
            width: parent.width
            text: tile.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: tile.tv ? 18 : 16
            elide: Text.ElideRight
        }
        Rectangle {
            width: parent.width
            height: 4
            radius: 2
            color: Theme.alpha(Theme.text, 0.12)
            Rectangle {
                objectName: "checkProgressBar"
                width: parent.width * Math.max(0, Math.min(1, tile.progress))
                height: parent.height
                radius: 2
                color: Theme.accent
            }
        }
        Text {
            objectName: "checkProgressOffline"
            width: parent.width
            text: tile.offline
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: tile.tv ? 15 : 13
            elide: Text.ElideRight
        }
    }
    TvButton {
        id: stopButton
        objectName: "stopCheckButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        kind: "outlined"
        text: Tr.tr("Stop")
        onTapped: tile.stop()
    }
}
