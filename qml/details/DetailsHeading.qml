import QtQuick
import Kestrovane.Theme

// A section heading: the text in capitals, small and spaced, 18 px above and 8 px below.
Item {
    id: heading
    property string text
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 26
    Text {
        id: label
        y: 18
        width: parent.width
        text: heading.text.toUpperCase()
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 12
        font.weight: Font.ExtraBold
        font.letterSpacing: 1.1
        elide: Text.ElideRight
    }
}
