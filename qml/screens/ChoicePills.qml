pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A wrap of pills, one per option ({value, label}, the label in English); the one at `chosen` is
// selected (accent, a check mark). Choosing a pill tells its index.
Flow {
    id: pills
    property var options: []
    property int chosen: -1
    property real textScale: 1
    signal choose(int index)

    spacing: 10

    Repeater {
        model: pills.options

        FocusSurface {
            id: pill
            required property int index
            required property var modelData
            readonly property bool selected: index === pills.chosen
            readonly property string label: Tr.tr(String(modelData.label)) // qmllint disable compiler
            objectName: "pill_" + label
            radius: 22
            semanticsLabel: label
            fill: pill.selected ? Theme.accent : Theme.washColor
            width: row.implicitWidth + 36 + 2 * ringWidth
            height: row.implicitHeight + 22 + 2 * ringWidth
            onTapped: pills.choose(index)

            Rectangle {
                anchors.fill: parent
                radius: pill.innerRadius
                color: pill.fill
            }
            Row {
                id: row
                anchors.centerIn: parent
                spacing: 6
                Icon {
                    visible: pill.selected
                    name: "check"
                    size: 18
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.accent.hslLightness > 0.5 ? "black" : "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pill.label
                    color: pill.selected ? Theme.onAccent : Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 15 * pills.textScale
                    font.weight: pill.selected ? Font.Bold : Font.Medium
                }
            }
        }
    }
}
