import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// The sample subtitle line as the player would draw it with the settings in force: its colour,
// size and weight, and the dark box behind it while the background is on.
Item {
    id: preview
    required property SubtitlesPageModel model
    readonly property alias sample: sample
    implicitWidth: 480
    implicitHeight: 110 + 16

    Rectangle {
        objectName: "subtitlePreviewBox"
        x: 16
        y: 8
        width: preview.width - 32
        height: 110
        radius: 12
        color: Theme.surfaceHi
        clip: true

        Rectangle {
            objectName: "subtitlePreviewBackground"
            anchors.centerIn: sample
            width: sample.contentWidth + 16
            height: sample.contentHeight + 8
            visible: preview.model.background
            color: "#AA000000"
            radius: 2
        }
        Text {
            id: sample
            objectName: "subtitlePreviewText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.tr("The quick brown fox jumps over the lazy dog")
            color: preview.model.color
            font.family: Theme.textFont
            // Whole pixels: the size the setting gives, to the nearest pixel.
            font.pixelSize: Math.max(1, Math.round(preview.model.previewSize))
            font.weight: preview.model.previewWeight
        }
    }
}
