import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One event of the list: its time ("NOW" in the second accent while it runs) in a column of fixed
// width, the title and under it the sport with the channels that carry it. In TV mode the selected
// row is drawn a shade lighter.
FocusSurface {
    id: row

    property bool wide: true
    property string time
    property bool live: false
    property string title
    property string line
    property bool current: false

    radius: 12
    implicitHeight: (row.wide ? 76 : 64) + 2 * ringWidth
    semanticsLabel: row.time + " " + row.title

    Rectangle {
        anchors.fill: parent
        radius: row.innerRadius
        color: row.tv && row.current ? Theme.surfaceHi : Theme.surface
    }
    Text {
        id: clock
        objectName: "time"
        x: 14
        width: row.wide ? 92 : 64
        anchors.verticalCenter: parent.verticalCenter
        text: row.time
        color: row.live ? Theme.accent2 : Theme.text
        font.family: Theme.textFont
        font.pixelSize: row.wide ? 28 : 20
        font.weight: Font.Black
        elide: Text.ElideRight
    }
    Column {
        anchors.left: clock.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            width: parent.width
            text: row.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: row.wide ? 18 : 16
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            width: parent.width
            text: row.line
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: row.wide ? 14 : 13
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
