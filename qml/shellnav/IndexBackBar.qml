import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav

// The back strip of the index-like layouts: the whole strip leads home.
FocusSurface {
    id: bar

    property string layout: "indexList"
    property int tab: 0

    signal select(int tab)

    implicitHeight: 56
    radius: 0
    semanticsLabel: Tr.tr(NavTables.label(bar.layout, 0))
    onTapped: bar.select(0)

    Rectangle {
        width: bar.width
        height: bar.height
        color: Theme.surfaceHi
        Behavior on color {
            ColorAnimation {
                duration: 200
            }
        }

        Icon {
            id: back
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_back"
            color: Theme.accent
        }
        Text {
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: bar.semanticsLabel
            color: Theme.accent
            font.family: Theme.textFont
            font.pixelSize: 18
            font.weight: Font.ExtraBold
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.tr(NavTables.label(bar.layout, bar.tab))
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 16
        }
    }
}
