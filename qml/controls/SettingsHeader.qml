import QtQuick
import Kestrovane.Theme

// A section name over settings rows: the English text through the translation table, upper case,
// in the accent.
Item {
    id: header
    property string text
    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 26

    Text {
        id: label
        x: 16
        y: 22
        width: header.width - 32
        text: Tr.tr(header.text).toUpperCase()
        color: Theme.accent
        font.family: Theme.textFont
        font.pixelSize: 12
        font.weight: Font.Bold
        font.letterSpacing: 1.5
        elide: Text.ElideRight
    }
}
