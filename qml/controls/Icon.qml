import QtQuick
import Kestrovane.Theme

// A Material icon by its ligature name ("settings", "chevron_right", ...), from the icon font the
// system installs.
Text {
    property string name
    property real size: 24
    text: name
    color: Theme.text
    font.family: Theme.iconFont
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
