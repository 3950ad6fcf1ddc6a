import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Index

// The bar that closes the narrow index: the most recent title, OK or a tap resumes it.
FocusSurface {
    id: bar
    objectName: "indexResume"

    required property IndexHomeModel model

    radius: 0
    semanticsLabel: bar.model.resumeLabel
    implicitHeight: 36 + 24 + 2 * ringWidth
    onTapped: bar.model.resume()

    Rectangle {
        width: bar.width - 2 * bar.ringWidth
        height: bar.height - 2 * bar.ringWidth
        color: Theme.surfaceHi

        Rectangle {
            id: square
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            color: Theme.accent
            Icon {
                anchors.centerIn: parent
                name: "play_arrow"
                size: 24
                color: Theme.surfaceHi
            }
        }
        Column {
            anchors.left: square.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "indexResumeName"
                width: parent.width
                text: bar.model.resumeItem.name
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 16
                font.weight: Font.Bold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: Tr.tr("Tap to resume")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 13
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
