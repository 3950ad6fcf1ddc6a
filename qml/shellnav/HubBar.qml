import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav

// The slim bar of the launcher layouts over a destination other than Home: a way home, the name of
// the destination and the clock.
Item {
    id: bar

    property string layout: "hub"
    property int tab: 0

    signal select(int tab)

    implicitHeight: 60

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.line
    }
    NavTab {
        id: home
        objectName: "hubHome"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        label: Tr.tr(NavTables.label(bar.layout, 0))
        icon: NavTables.icon(bar.layout, 0, false)
        onTap: bar.select(0)
    }
    Text {
        anchors.left: home.right
        anchors.leftMargin: 14
        anchors.right: clock.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: Tr.tr(NavTables.label(bar.layout, bar.tab))
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 22
        font.weight: Font.ExtraBold
        elide: Text.ElideRight
    }
    NavClock {
        id: clock
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
    }
}
