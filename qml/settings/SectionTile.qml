import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One section of the settings screen: its icon, title and subtitle. Narrow: a chevron at the end.
// Wide: the selected section is drawn in the accent on a faint accent background.
FocusSurface {
    id: tile
    property string key
    property string icon
    property string title
    property string subtitle
    property bool selected: false
    property bool chevron: false
    readonly property color ink: selected ? Theme.accent : Theme.text

    objectName: "section_" + key
    implicitWidth: 320
    implicitHeight: Math.max(tv ? 80 : 68, texts.implicitHeight + 24)
    radius: 12
    semanticsLabel: title

    Rectangle {
        anchors.fill: parent
        radius: tile.innerRadius
        color: tile.selected ? Theme.alpha(Theme.accent, 0.12) : tile.hovered ? Theme.hoverColor : "transparent"
    }
    Icon {
        id: glyph
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: tile.icon
        color: tile.selected ? Theme.accent : Theme.muted
    }
    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 52
        anchors.right: arrow.visible ? arrow.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: tile.title
            color: tile.ink
            font.family: Theme.textFont
            font.pixelSize: tile.tv ? 18 : 16
            font.weight: tile.selected ? Font.DemiBold : Font.Normal
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: tile.subtitle
            color: tile.selected ? Theme.accent : Theme.muted
            font.family: Theme.textFont
            font.pixelSize: tile.tv ? 15 : 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Icon {
        id: arrow
        visible: tile.chevron
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        color: Theme.muted
    }
}
