import QtQuick
import Kestrovane.Theme

// A plain piece of the sentence, in the text colour at medium weight. Punctuation keeps to the
// word before it when the sentence wraps.
Text {
    property bool wide: true
    property bool keepWithPrevious: false
    color: Theme.text
    font.family: Theme.textFont
    font.pixelSize: wide ? 38 : 26
    font.weight: Font.Medium
}
