import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One row of the category column: the name (one line) and, at the right, how many shown items it
// holds. The chosen row is filled and bold; focus alone only draws the ring.
FocusSurface {
    id: row

    property string name
    property int count: 0
    property bool chosen: false

    radius: 10
    semanticsLabel: name
    height: tv ? 52 : 44

    Rectangle {
        anchors.fill: parent
        radius: row.innerRadius
        visible: row.chosen
        color: Theme.surfaceHi
    }
    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: number.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.name
        elide: Text.ElideRight
        maximumLineCount: 1
        color: row.chosen ? Theme.text : Theme.alpha(Theme.text, 0.75)
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 17 : 14
        font.weight: row.chosen ? Font.Bold : Font.Normal
    }
    Text {
        id: number
        objectName: "categoryCount"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.count
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 15 : 12
    }
}
