pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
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

    // Whether an entry holds the focus: the focus coming in from the content lands on the selected
    // entry, wherever the arrow came from.
    property bool holding: false

    function entryFocus(entry: Item, on: bool) {
        if (!on) {
            holdCheck.restart()
            return
        }
        var wasHolding = rail.holding
        rail.holding = true
        // Moved once the focus change in progress has finished.
        if (!wasHolding && entry !== entries.itemAt(rail.selectedIndex))
            toSelected.restart()
    }
    Timer {
        id: toSelected
        interval: 0
        onTriggered: {
            var chosen = entries.itemAt(rail.selectedIndex)
            if (chosen)
                chosen.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    Timer {
        id: holdCheck
        interval: 0
        onTriggered: rail.checkHolding()
    }
    function step(index: int) {
        if (index < 0 || index >= entries.count)
            return
        var next = entries.itemAt(index)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
    }
    function checkHolding() {
        var focused = rail.Window.activeFocusItem
        rail.holding = focused !== null && focused.parent === column
    }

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
        // Only Left enters the rail from the page: Down at the bottom of a page stays there.
        Nav.enterBy: Nav.Horizontal
        spacing: rail.tv ? 6 : 4

        Repeater {
            id: entries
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
                onActiveFocusChanged: rail.entryFocus(entry, entry.activeFocus)
                // The arrows stop at the ends of the rail: the end entries read Up and Down
                // themselves.
                Nav.ownKeys: entry.index === 0 || entry.index === entries.count - 1 ? Nav.Vertical : Nav.NoKeys
                Keys.onUpPressed: event => {
                    event.accepted = true
                    rail.step(entry.index - 1)
                }
                Keys.onDownPressed: event => {
                    event.accepted = true
                    rail.step(entry.index + 1)
                }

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
                            name: NavTables.icon("marquee", entry.modelData, entry.selected)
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
