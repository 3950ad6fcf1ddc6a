import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls

// The arrows land on the neighbour a person expects: in a grid of surfaces, and in a row of chips
// above a scrolling grid above a scrolling list.
TestCase {
    id: tc
    name: "Navigation"
    when: windowShown
    width: 800
    height: 600

    Component {
        id: gridOfSurfaces
        TvScope {
            width: 800
            height: 600
            Grid {
                x: 20
                y: 20
                columns: 4
                spacing: 10
                Repeater {
                    model: 12
                    delegate: FocusSurface {
                        required property int index
                        objectName: "s" + index
                        width: 100
                        height: 60
                    }
                }
            }
            // Off to the right of the top row, lower down: Right from the top row's end reaches it.
            FocusSurface {
                objectName: "side"
                x: 600
                y: 60
                width: 100
                height: 100
            }
            // Hidden and disabled surfaces are never reached.
            FocusSurface {
                objectName: "hidden"
                x: 20
                y: 300
                width: 100
                height: 40
                visible: false
            }
            FocusSurface {
                objectName: "disabled"
                x: 20
                y: 360
                width: 100
                height: 40
                enabled: false
            }
        }
    }

    Component {
        id: mixed
        TvScope {
            width: 800
            height: 600
            ChipRow {
                id: chips
                objectName: "chips"
                x: 0
                y: 0
                width: 800
                labels: ["News", "Sport", "Films", "Kids", "Music", "Docs"]
                selected: 0
            }
            GridView {
                id: grid
                objectName: "grid"
                x: 0
                y: 60
                width: 600
                height: 240
                cellWidth: 120
                cellHeight: 80
                clip: true
                keyNavigationEnabled: false
                model: 40
                delegate: Item {
                    required property int index
                    width: 120
                    height: 80
                    FocusCard {
                        objectName: "cell" + parent.index
                        anchors.fill: parent
                        anchors.margins: 8
                    }
                }
            }
            ListView {
                id: list
                objectName: "list"
                x: 0
                y: 320
                width: 600
                height: 160
                clip: true
                keyNavigationEnabled: false
                model: 12
                delegate: FocusSurface {
                    required property int index
                    objectName: "row" + index
                    width: 600
                    height: 40
                }
            }
        }
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function test_grid_data() {
        return [
            { tag: "right", from: "s5", key: Qt.Key_Right, to: "s6" },
            { tag: "left", from: "s5", key: Qt.Key_Left, to: "s4" },
            { tag: "up", from: "s5", key: Qt.Key_Up, to: "s1" },
            { tag: "down", from: "s5", key: Qt.Key_Down, to: "s9" },
            { tag: "left edge stays", from: "s4", key: Qt.Key_Left, to: "s4" },
            { tag: "top edge stays", from: "s2", key: Qt.Key_Up, to: "s2" },
            { tag: "bottom row skips hidden and disabled", from: "s9", key: Qt.Key_Down, to: "s9" },
            { tag: "row end goes to the side", from: "s3", key: Qt.Key_Right, to: "side" },
            { tag: "side back to the nearest in its beam", from: "side", key: Qt.Key_Left, to: "s7" },
        ]
    }

    function test_grid(data) {
        const root = createTemporaryObject(gridOfSurfaces, tc.parent)
        findChild(root, data.from).forceActiveFocus()
        keyClick(data.key)
        compare(focused(root), data.to)
    }

    function test_nothingFocusedTakesTheFirst() {
        const root = createTemporaryObject(gridOfSurfaces, tc.parent)
        root.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "s0")
    }

    function test_clickFocuses() {
        const root = createTemporaryObject(gridOfSurfaces, tc.parent)
        const s6 = findChild(root, "s6")
        let taps = 0
        s6.tapped.connect(() => ++taps)
        mouseClick(s6)
        verify(s6.activeFocus)
        compare(taps, 1)
    }

    function test_mixed() {
        const root = createTemporaryObject(mixed, tc.parent)
        const grid = findChild(root, "grid")
        const list = findChild(root, "list")
        tryVerify(() => findChild(root, "cell0") !== null)
        // Chips: along the row, then down to the grid cell below.
        const chips = findChild(root, "chips")
        const firstChip = chips.itemAtIndex(0)
        firstChip.forceActiveFocus()
        keyClick(Qt.Key_Right)
        verify(chips.itemAtIndex(1).activeFocus)
        keyClick(Qt.Key_Down)
        const below = focused(root)
        verify(below === "cell0" || below === "cell1", below)
        // Inside the grid: right, then down row by row past what is on screen.
        findChild(root, "cell2").forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(focused(root), "cell3")
        for (let row = 1; row < 8; ++row) {
            keyClick(Qt.Key_Down)
            compare(focused(root), "cell" + (3 + row * 5))
        }
        verify(grid.contentY > 0)
        // The grid's last row hands over to the list below.
        keyClick(Qt.Key_Down)
        compare(focused(root), "row0")
        // Up from the list comes back to the grid cell on screen above it.
        keyClick(Qt.Key_Up)
        compare(focused(root), "cell37")  // the bottom row on screen, under the list's centre
        // The list moves within itself beyond what is on screen.
        findChild(root, "row0").forceActiveFocus()
        for (let i = 1; i < 12; ++i)
            keyClick(Qt.Key_Down)
        compare(focused(root), "row11")
        verify(list.contentY > 0)
        keyClick(Qt.Key_Down)
        compare(focused(root), "row11")
        // The grid's top row hands over to the chips.
        grid.positionViewAtBeginning()
        findChild(root, "cell1").forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(root.Window.activeFocusItem.parent, chips.contentItem)
        // The grid's right column does not leave for nothing.
        findChild(root, "cell4").forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(focused(root), "cell4")
    }
}
