import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One explanatory point: an icon in the accent colour, a bold title over a muted text (both
// English, translated here).
Row {
    id: point
    property string icon
    property string title
    property string text
    property real textScale: 1

    spacing: 14
    bottomPadding: 12

    Icon {
        name: point.icon
        size: 26
        color: Theme.accent
    }
    Column {
        width: point.width - 26 - point.spacing
        spacing: 2
        Text {
            width: parent.width
            text: Tr.tr(point.title)
            color: Theme.text
            wrapMode: Text.Wrap
            font.family: Theme.textFont
            font.pixelSize: 17 * point.textScale
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: Tr.tr(point.text)
            color: Theme.muted
            wrapMode: Text.Wrap
            lineHeight: 1.35
            font.family: Theme.textFont
            font.pixelSize: 15 * point.textScale
        }
    }
}
