pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Index

// The recent titles unfolded under "Continue" (narrow form): one line per title, OK or a tap opens
// it.
Rectangle {
    id: box
    objectName: "indexInline"

    required property IndexHomeModel model

    color: Theme.surface
    implicitHeight: lines.implicitHeight

    Column {
        id: lines
        width: box.width

        Repeater {
            model: box.model.inlineItems
            delegate: FocusSurface {
                id: line
                required property int index
                required property string name
                required property string sub
                objectName: "indexInline" + index
                width: lines.width
                height: texts.implicitHeight + 24 + 2 * ringWidth
                radius: 0
                semanticsLabel: line.name
                onTapped: box.model.openInline(line.index)

                Column {
                    id: texts
                    x: 20
                    y: 12
                    width: line.width - 40 - 2 * line.ringWidth
                    Text {
                        width: texts.width
                        text: line.name
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    Text {
                        width: texts.width
                        text: line.sub
                        textFormat: Text.PlainText
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: 14
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
