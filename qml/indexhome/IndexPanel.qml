pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Index

// The preview of the selected word (wide form): a picture box (the first title's poster, else an
// icon on a violet gradient), the heading, then up to three titles with the line under each, or a
// short notice when the word has none. Nothing here takes the focus.
Item {
    id: panel
    objectName: "indexPanel"

    required property IndexHomeModel model

    Column {
        width: panel.width
        spacing: 0

        Item {
            id: box
            objectName: "indexPicture"
            width: panel.width
            height: Math.round(panel.width * 7 / 16)
            clip: true

            // From #3A1D9E at the top right to surfaceHi at the bottom left: a vertical gradient
            // on a square as wide as the diagonal, turned along it.
            Rectangle {
                readonly property real diagonal: Math.sqrt(box.width * box.width + box.height * box.height)
                anchors.centerIn: parent
                width: diagonal
                height: diagonal
                rotation: Math.atan2(box.width, box.height) * 180 / Math.PI
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "#3A1D9E"
                    }
                    GradientStop {
                        position: 1
                        color: Theme.surfaceHi
                    }
                }
            }
            Icon {
                objectName: "indexIcon"
                anchors.centerIn: parent
                visible: !panel.model.hasPoster
                name: panel.model.icon
                size: 56
                color: Theme.accent
            }
            NetImage {
                objectName: "indexPoster"
                anchors.fill: parent
                visible: panel.model.hasPoster
                source: panel.model.poster
                fit: Image.PreserveAspectCrop
                cacheWidth: 520
            }
        }
        Item {
            width: 1
            height: 12
        }
        Eyebrow {
            objectName: "indexHeading"
            width: panel.width
            text: panel.model.heading
            color: Theme.accent
        }
        Item {
            width: 1
            height: 6
        }
        Text {
            objectName: "indexEmpty"
            visible: panel.model.panelItems.count === 0
            width: panel.width
            text: panel.model.emptyText
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 18
            wrapMode: Text.Wrap
        }
        Repeater {
            model: panel.model.panelItems
            delegate: Column {
                id: block
                required property string name
                required property string sub
                width: panel.width
                spacing: 0
                Rectangle {
                    width: block.width
                    height: 1
                    color: Theme.line
                }
                Item {
                    width: 1
                    height: 8
                }
                Text {
                    objectName: "indexPanelName"
                    width: block.width
                    text: block.name
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "indexPanelSub"
                    width: block.width
                    text: block.sub
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Item {
                    width: 1
                    height: 8
                }
            }
        }
    }
}
