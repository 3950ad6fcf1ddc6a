import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Spotlight

// The bar that resumes the title played last: a play symbol, its name and how far it was watched
// ("Resume from 12 min", else "Continue watching"). OK or a tap opens it.
FocusSurface {
    id: bar

    property SpotlightModel model

    height: 56
    radius: 16
    semanticsLabel: bar.model ? bar.model.resumeLabel : ""
    onTapped: bar.model.openResume()

    Rectangle {
        anchors.fill: parent
        radius: bar.innerRadius
        color: Theme.surfaceHi
    }
    Icon {
        id: play
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "play_circle"
        size: 30
        color: Theme.accent
    }
    Column {
        anchors.left: play.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "resumeName"
            width: parent.width
            text: bar.model ? bar.model.resumeName : ""
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 15
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "resumeLine"
            width: parent.width
            text: bar.model ? bar.model.resumeLine : ""
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }
}
