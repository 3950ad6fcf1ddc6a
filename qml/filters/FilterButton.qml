import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The "Filters" button of a filter bar: a tune icon and its label, in the accent while the filter
// is active, else on a faint wash.
FocusSurface {
    id: button

    property string text
    property bool active: false

    radius: 24
    fill: active ? Theme.accent : Theme.alpha(Theme.text, 0.08)
    width: row.implicitWidth + (tv ? 36 : 28) + 2 * ringWidth
    height: row.implicitHeight + (tv ? 24 : 20) + 2 * ringWidth

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.fill
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "tune"
            size: 18
            color: button.active ? Theme.onAccent : Theme.text
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.active ? Theme.onAccent : Theme.text
            font.family: Theme.textFont
            font.pixelSize: 15
            font.bold: true
        }
    }
}
