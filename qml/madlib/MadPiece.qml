import QtQuick
import Kestrovane.Theme

// A plain piece of the sentence, in the text colour at medium weight.
Text {
    property bool wide: true
    color: Theme.text
    font.family: Theme.textFont
    font.pixelSize: wide ? 38 : 26
    font.weight: Font.Medium
}
