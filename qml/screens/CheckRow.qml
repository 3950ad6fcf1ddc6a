import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A compact row with a check box: a title and, when given, a description under it in at most two
// lines. Texts are shown unchanged. Activating it tells `toggled`.
FocusSurface {
    id: row
    property string title
    property string description
    property bool checked: false
    property bool bold: false
    signal toggled()

    radius: 12
    semanticsLabel: title
    opacity: enabled ? 1 : 0.38
    implicitHeight: Math.max(52, texts.implicitHeight + 20) + 2 * ringWidth
    onTapped: row.toggled()

    Rectangle {
        anchors.fill: parent
        radius: row.innerRadius
        color: row.hovered ? Theme.hoverColor : "transparent"
    }
    Rectangle {
        id: box
        objectName: "checkBox"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: 5
        color: row.checked ? Theme.accent : "transparent"
        border.width: row.checked ? 0 : 2
        border.color: Theme.muted
        Icon {
            anchors.centerIn: parent
            visible: row.checked
            name: "check"
            size: 18
            color: Theme.onAccent
        }
    }
    Column {
        id: texts
        anchors.left: box.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.title
            color: Theme.text
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 18 : 16
            font.weight: row.bold ? Font.Bold : Font.Normal
        }
        Text {
            width: parent.width
            visible: row.description.length > 0
            text: row.description
            color: Theme.muted
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 15 : 13
        }
    }
}
