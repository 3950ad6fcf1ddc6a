import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One pill of a glass strip: a capsule of white at 16 % with a dot (the accent for a live channel,
// the second accent for anything else) and the item's name on one line.
FocusSurface {
    id: pill

    property string text
    property bool liveDot: false

    radius: 26
    semanticsLabel: pill.text
    implicitHeight: 52
    implicitWidth: row.implicitWidth + 36 + 2 * ringWidth

    Rectangle {
        anchors.fill: parent
        radius: pill.innerRadius
        color: Qt.rgba(1, 1, 1, pill.hovered || pill.focused ? 0.24 : 0.16)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: pill.liveDot ? Theme.accent : Theme.accent2
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 220)
            text: pill.text
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: pill.tv ? 17 : 15
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
