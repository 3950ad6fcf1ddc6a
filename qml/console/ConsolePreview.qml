pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Tiles
import Kestrovane.Console

// The console's preview pane: the previewed item's picture (a channel playing muted over its logo,
// or a title's poster), its name, kind and rating, and what it is about. Nothing without an item.
Rectangle {
    id: pane

    required property ConsoleHomeModel model
    property real textScale: 1

    visible: pane.model.preview.valid
    implicitHeight: column.implicitHeight + 24
    color: "transparent"
    radius: 8
    border.width: 1
    border.color: Theme.line

    Column {
        id: column
        x: 12
        y: 12
        width: pane.width - 24
        spacing: 8

        Rectangle {
            id: picture
            objectName: "consolePicture"
            width: parent.width
            height: Math.round(width * 9 / 16)
            radius: 4
            color: Theme.surfaceHi
            clip: true

            // A channel: one preview per item (another item starts a new one), over its logo.
            Repeater {
                model: pane.model.previewLive ? [pane.model.previewKey] : []
                delegate: LivePreview {
                    width: picture.width
                    height: picture.height
                    item: pane.model.preview
                    audible: false
                    NetImage {
                        anchors.fill: parent
                        anchors.margins: 16
                        visible: pane.model.previewImage.length > 0
                        url: pane.model.previewImage
                        fit: Image.PreserveAspectFit
                        cacheWidth: 520
                    }
                }
            }
            // A film or series: its poster.
            NetImage {
                objectName: "consolePoster"
                anchors.fill: parent
                visible: !pane.model.previewLive && pane.model.previewImage.length > 0
                url: pane.model.previewLive ? "" : pane.model.previewImage
                fit: Image.PreserveAspectCrop
                cacheWidth: 520
            }
        }
        Text {
            objectName: "consolePreviewName"
            width: parent.width
            text: pane.model.previewName
            color: Theme.text
            font.family: "monospace"
            font.pixelSize: 18 * pane.textScale
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "consolePreviewMeta"
            width: parent.width
            text: pane.model.previewMeta
            color: Theme.muted
            font.family: "monospace"
            font.pixelSize: 13 * pane.textScale
            elide: Text.ElideRight
        }
        Text {
            objectName: "consolePreviewText"
            width: parent.width
            visible: text.length > 0
            text: pane.model.previewText
            color: Theme.accent2
            font.family: "monospace"
            font.pixelSize: 13 * pane.textScale
            lineHeight: 1.4
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
        }
    }
}
