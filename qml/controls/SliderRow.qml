import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A settings row with a slider: the English title, ": " and the value as `format` writes it (the
// value as given, even outside the range), then a TvSlider with the value held within min and max.
Item {
    id: row
    property string icon
    property string title
    property real value
    property real min: 0
    property real max: 1
    property int divisions: 0
    // The value as the title shows it: the caller binds its own wording (from `value`).
    property string valueText: String(Math.round(value))
    readonly property bool tv: TvScope.tv
    readonly property alias slider: slider
    readonly property string heading: Tr.tr(row.title) + ": " + row.valueText
    signal changed(real value)

    implicitWidth: 480
    implicitHeight: head.height + slider.height + 8

    Icon {
        id: glyph
        x: 19  // aligned with the icons of the other rows, which sit inside a 3-pixel ring
        y: head.y + (head.height - height) / 2
        name: row.icon
        visible: row.icon.length > 0
        color: Theme.muted
    }
    Text {
        id: head
        anchors.left: parent.left
        anchors.leftMargin: row.icon.length > 0 ? 59 : 19
        anchors.right: parent.right
        anchors.rightMargin: 19
        y: 8
        text: row.heading
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 18 : 16
        elide: Text.ElideRight
    }
    TvSlider {
        id: slider
        anchors.left: head.left
        anchors.right: head.right
        anchors.top: head.bottom
        min: row.min
        max: row.max
        divisions: row.divisions
        value: Math.max(row.min, Math.min(row.max, row.value))
        onChanged: v => row.changed(v)
    }
}
