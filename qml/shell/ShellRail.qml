pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav

// The side rail of the wide Marquee shell: one destination per tab of the rail order, its icon
// outlined, or filled when selected, and its label (in TV mode only the selected one's).
Rectangle {
    id: rail

    property int tab: 0
    property bool anime: false
    property bool companion: false
    property var order: []
    property int selectedIndex: 0
    readonly property bool tv: TvScope.tv

    signal select(int tab)

    width: Math.max(Theme.railMinWidth, column.implicitWidth + 16)
    color: Theme.railColor

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.line
        visible: !rail.tv
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: rail.tv ? 6 : 4

        Repeater {
            model: rail.order
            delegate: FocusSurface {
                id: entry
                required property int modelData
                required property int index
                readonly property bool selected: index === rail.selectedIndex
                readonly property bool labelled: !rail.tv || selected
                objectName: "rail" + modelData
                width: Math.max(Theme.railMinWidth - 12, face.implicitWidth + 12)
                height: face.implicitHeight + 12
                radius: 16
                semanticsLabel: Tr.tr(NavTables.label("marquee", modelData))
                Accessible.checkable: true
                Accessible.checked: selected
                onTapped: rail.select(modelData)

                Column {
                    id: face
                    anchors.centerIn: parent
                    spacing: 2
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 56
                        height: 32
                        radius: 16
                        color: entry.selected ? Theme.navIndicator : "transparent"
                        Icon {
                            anchors.centerIn: parent
                            name: NavTables.glyph(NavTables.icon("marquee", entry.modelData, entry.selected))
                            size: Theme.railIconSize
                            color: entry.selected ? Theme.text : Theme.railIconColor
                        }
                    }
                    Text {
                        visible: entry.labelled
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: entry.semanticsLabel
                        color: entry.selected ? Theme.text : Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: rail.tv ? 14 : 12
                        font.weight: entry.selected ? Font.Bold : Font.Medium
                    }
                }
            }
        }
    }
}
