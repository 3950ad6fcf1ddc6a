import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One word of the index: the destination's name in capitals, as large as the row allows (shrunk to
// fit, never clipped), with its count on the same baseline. Lit (accent background) while it is
// the selection or has the focus.
FocusSurface {
    id: row

    property string label
    property string word
    property string countText
    property bool selected: false
    property real wordSize: 64
    property real countSize: 20
    readonly property bool lit: row.selected || row.focused
    readonly property color ink: row.lit ? Theme.surfaceHi : Theme.alpha(Theme.text, 0.78)
    readonly property real side: Math.round(row.wordSize * 0.3)
    readonly property real above: Math.round(row.wordSize * 0.04)
    readonly property alias wordItem: wordText

    radius: 0
    ringWidth: 3
    fill: row.lit ? Theme.accent : "transparent"
    semanticsLabel: row.label
    implicitHeight: Math.ceil(row.wordSize * 1.05) + 2 * row.above + 2 * row.ringWidth

    Rectangle {
        width: row.width - 2 * row.ringWidth
        height: row.height - 2 * row.ringWidth
        color: row.lit ? Theme.accent : "transparent"

        Text {
            id: wordText
            objectName: "indexWord"
            x: row.side
            y: row.above
            // As wide as the word, or the room that the count leaves.
            width: Math.max(0, Math.min(implicitWidth, parent.width - 2 * row.side - countText.gap - countText.implicitWidth))
            height: Math.ceil(row.wordSize * 1.05)
            text: row.word
            textFormat: Text.PlainText
            color: row.ink
            font.family: Theme.textFont
            font.pixelSize: row.wordSize
            font.weight: Font.Black
            font.letterSpacing: -1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            maximumLineCount: 1
            verticalAlignment: Text.AlignBottom
        }
        Text {
            id: countText
            objectName: "indexCount"
            readonly property real gap: countText.text.length > 0 ? Math.round(row.wordSize * 0.2) : 0
            x: wordText.x + wordText.contentWidth + gap
            anchors.baseline: wordText.baseline
            visible: countText.text.length > 0
            text: row.countText
            color: row.ink
            font.family: Theme.textFont
            font.pixelSize: row.countSize
            font.weight: Font.Bold
        }
    }
}
