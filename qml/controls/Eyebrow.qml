import QtQuick
import Kestrovane.Theme

// A small upper-case heading: the English `text` through the translation table, then upper case;
// in the palette's second accent unless `color` is given.
Item {
    id: eyebrow
    property string text
    property color color: Theme.accent2
    readonly property string shown: label.text

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        anchors.fill: parent
        text: Tr.tr(eyebrow.text).toUpperCase()
        color: eyebrow.color
        font.family: Theme.textFont
        font.pixelSize: 13
        font.weight: Font.Bold
        font.letterSpacing: 1.6
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
