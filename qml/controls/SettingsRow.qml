import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The list row the settings rows share: an icon, a title with an optional subtitle, and an item at
// the end (`trailing`). Titles are shown unchanged. A subtitle too long for one line wraps, and one
// of several lines ("\n") shows them, up to `subtitleLines` lines in all; the row grows to hold them.
FocusSurface {
    id: row
    property string icon
    property string title
    property string subtitle
    property color accentColor: Theme.text
    property color iconColor: Theme.muted
    property int subtitleLines: 3
    default property alias trailing: end.data

    implicitWidth: 480
    implicitHeight: Math.max(subtitle.length > 0 ? 72 : 56, texts.implicitHeight + 24) + (tv ? 8 : 0)
    radius: 12
    semanticsLabel: title
    opacity: enabled ? 1 : 0.38

    Rectangle {
        anchors.fill: parent
        radius: row.innerRadius
        color: row.hovered ? Theme.hoverColor : "transparent"
    }
    Icon {
        id: glyph
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: row.icon
        visible: row.icon.length > 0
        color: row.iconColor
    }
    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: row.icon.length > 0 ? 56 : 16
        anchors.right: end.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.title
            color: row.accentColor
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 18 : 16
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: row.subtitle.length > 0
            text: row.subtitle
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 15 : 13
            wrapMode: Text.Wrap
            maximumLineCount: row.subtitleLines
            elide: Text.ElideRight
        }
    }
    Item {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
