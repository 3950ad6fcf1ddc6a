import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav

// The search pill of the narrow daylight home: a magnifier and the hint on the surface colour.
// OK or a tap shows the shell's Search tab; outside a shell there is nothing to lead to, so the
// pill is not shown.
FocusSurface {
    id: pill
    objectName: "daylightSearch"

    visible: ShellNav.present
    height: tv ? 60 : 52
    radius: 28
    semanticsLabel: Tr.tr("Search")
    onTapped: ShellNav.select(5)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }
    Row {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: pill.tv ? 24 : 20
            color: Theme.muted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: pill.width - 80
            text: Tr.tr("Search channels, movies, series")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: pill.tv ? 18 : 15
            elide: Text.ElideRight
        }
    }
}
