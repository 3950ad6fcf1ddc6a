import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One kind tab of the wall: the current kind filled with the accent, the others with a faint wash
// of the text colour; heavy labels.
FocusSurface {
    id: tab

    property string text
    property bool current: false

    implicitWidth: label.implicitWidth + (tv ? 40 : 32) + 2 * ringWidth
    implicitHeight: (tv ? 46 : 40) + 2 * ringWidth
    radius: 20
    semanticsLabel: tab.text
    fill: tab.current ? Theme.accent : Theme.alpha(Theme.text, 0.08)

    Rectangle {
        anchors.fill: parent
        radius: tab.innerRadius + 2
        color: tab.fill
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: tab.text
        color: tab.current ? Theme.onAccent : Theme.text
        font.family: Theme.textFont
        font.pixelSize: tab.tv ? 18 : 15
        font.weight: Font.Black
    }
}
