import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// Why the stage shows no picture: "This did not play." and the reason below it, centred on a dark
// card.
Rectangle {
    id: banner
    objectName: "stageError"
    property string text
    property real maxWidth: 420
    width: Math.min(420, banner.maxWidth)
    height: column.implicitHeight + 28
    radius: 12
    color: Qt.rgba(0, 0, 0, 0.8)
    Column {
        id: column
        anchors.centerIn: parent
        width: banner.width - 28
        spacing: 6
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.tr("This did not play.")
            color: "white"
            font.family: Theme.textFont
            font.pixelSize: 15
            font.bold: true
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "stageErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: banner.text
            color: Qt.rgba(1, 1, 1, 0.7)
            font.family: Theme.textFont
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
