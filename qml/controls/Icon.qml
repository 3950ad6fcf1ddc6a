import QtQuick
import Kestrovane.Theme

// A Material icon by its ligature name ("settings", "chevron_right", ...), from the icon font the
// system installs. The font has the filled forms only: a name ending in "_outlined"
// ("home_outlined") is drawn as the outline of the filled glyph, so that a destination that is not
// selected reads apart from the selected one at a glance; a "_rounded" name takes the plain glyph.
Item {
    id: icon

    property string name
    property real size: 24
    property color color: Theme.text
    readonly property bool outlined: name.endsWith("_outlined")
    readonly property string glyph: outlined ? name.slice(0, -"_outlined".length)
                                             : name.endsWith("_rounded") ? name.slice(0, -"_rounded".length) : name

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.ignored: true

    Text {
        id: label
        anchors.fill: parent
        text: icon.glyph
        // Outlined: only the glyph's edge, in the icon's colour.
        color: icon.outlined ? "transparent" : icon.color
        style: icon.outlined ? Text.Outline : Text.Normal
        styleColor: icon.color
        font.family: Theme.iconFont
        font.pixelSize: icon.size
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
