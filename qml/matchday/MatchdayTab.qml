import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One sport tab: the active one filled with the accent (its label in the colour set on the accent),
// the others open with a hairline border and a muted label; bold labels.
FocusSurface {
    id: tab

    property string text
    property bool current: false

    implicitWidth: label.implicitWidth + (tv ? 36 : 28) + 2 * ringWidth
    implicitHeight: (tv ? 44 : 38) + 2 * ringWidth
    radius: 10
    semanticsLabel: tab.text
    fill: tab.current ? Theme.accent : "transparent"

    Rectangle {
        anchors.fill: parent
        radius: tab.innerRadius
        color: tab.fill
        border.width: 1
        border.color: tab.current ? Theme.accent : Theme.line
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: tab.text
        color: tab.current ? Theme.onAccent : Theme.muted
        font.family: Theme.textFont
        font.pixelSize: tab.tv ? 17 : 14
        font.weight: Font.Bold
    }
}
