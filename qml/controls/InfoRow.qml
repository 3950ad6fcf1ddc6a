import QtQuick
import Kestrovane.Theme

// A settings row that only informs: the English label at the start, the value at the end.
Item {
    id: row
    property string label
    property string value
    readonly property bool tv: TvScope.tv
    implicitWidth: 480
    implicitHeight: 48 + (tv ? 8 : 0)

    Text {
        id: name
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, parent.width / 2)
        text: Tr.tr(row.label)
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 18 : 16
        elide: Text.ElideRight
    }
    Text {
        anchors.left: name.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.value
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 17 : 15
        elide: Text.ElideRight
    }
}
