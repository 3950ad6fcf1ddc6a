import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls

// The arrows land on the neighbour a person expects: in a grid of surfaces, and in a row of chips
// above a scrolling grid above a scrolling list; a row, grid or group entered from outside gives
// the focus to its first or last focused item; the focused item is revealed with a margin.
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

    // A wide field above a row of chips that runs past the right edge, above a grid; a column of
    // pills above a row of two buttons (a group).
    Component {
        id: entering
        TvScope {
            width: 800
            height: 600
            FocusSurface {
                objectName: "field"
                x: 10
                width: 780
                height: 40
            }
            ChipRow {
                objectName: "chips"
                y: 50
                width: 800
                insets: 12
                labels: ["All", "News", "Sport", "Films", "Kids", "Music", "Docs", "Travel", "Food", "Cars",
                         "Science", "History", "Nature"]
                selected: 0
            }
            GridView {
                objectName: "grid"
                y: 110
                width: 600
                height: 240
                cellWidth: 120
                cellHeight: 80
                clip: true
                keyNavigationEnabled: false
                model: 40
                delegate: FocusCard {
                    required property int index
                    objectName: "cell" + index
                    width: 110
                    height: 70
                }
            }
            Row {
                y: 380
                x: 20
                spacing: 10
                Repeater {
                    model: 3
                    delegate: FocusSurface {
                        required property int index
                        objectName: "pill" + index
                        width: 80
                        height: 40
                    }
                }
            }
            Item {
                objectName: "buttons"
                y: 500
                width: 800
                height: 40
                Nav.group: true
                FocusSurface {
                    objectName: "back"
                    x: 20
                    width: 100
                    height: 40
                }
                FocusSurface {
                    objectName: "next"
                    x: 680
                    width: 100
                    height: 40
                }
            }
        }
    }

    function test_enteringLandsOnFirstOrLastFocused() {
        const root = createTemporaryObject(entering, tc.parent)
        tryVerify(() => findChild(root, "cell0") !== null)
        const chips = findChild(root, "chips")
        // Down from the wide field: the first chip, not the one under the field's middle.
        findChild(root, "field").forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(root.Window.activeFocusItem, chips.itemAtIndex(0))
        // Along the chips, down into the grid: its first tile, not the one under the chip.
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(root.Window.activeFocusItem, chips.itemAtIndex(3))
        keyClick(Qt.Key_Down)
        compare(focused(root), "cell0")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Down)
        compare(focused(root), "cell6")
        // Up out of the grid's top row comes back to the chip it left, Down to the tile it left.
        findChild(root, "cell1").forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(root.Window.activeFocusItem, chips.itemAtIndex(3))
        keyClick(Qt.Key_Down)
        compare(focused(root), "cell1")
        // A click makes the tile the one to come back to.
        mouseClick(findChild(root, "cell12"))
        findChild(root, "field").forceActiveFocus()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(focused(root), "cell12")
    }

    function test_enteringAGroupLandsOnItsLastFocused() {
        const root = createTemporaryObject(entering, tc.parent)
        // Never focused yet: its first control.
        findChild(root, "pill0").forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "back")
        // The forward button had the focus: Down from the pills comes back to it, not to the
        // nearer one.
        findChild(root, "next").forceActiveFocus()
        findChild(root, "pill0").forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "next")
        // Inside the group the arrows move as ever.
        keyClick(Qt.Key_Left)
        compare(focused(root), "back")
    }

    // A focused tile is revealed with a margin, not left against the view's edge.
    function test_revealedWithAMargin() {
        const root = createTemporaryObject(entering, tc.parent)
        const grid = findChild(root, "grid")
        tryVerify(() => findChild(root, "cell0") !== null)
        findChild(root, "cell0").forceActiveFocus()
        for (let row = 1; row < 5; ++row)
            keyClick(Qt.Key_Down)
        const cell = findChild(root, "cell20")
        compare(root.Window.activeFocusItem, cell)
        const r = cell.mapToItem(grid, 0, 0, cell.width, cell.height)
        verify(r.y + r.height <= grid.height - 20, "bottom at " + (r.y + r.height) + " of " + grid.height)
        // Back up: the same margin above.
        for (let row = 0; row < 4; ++row)
            keyClick(Qt.Key_Up)
        compare(focused(root), "cell0")
        compare(grid.contentY, 0)
    }

    // A chip row cut at the right shows that it goes on; scrolled to its end, that it goes back.
    function test_chipRowEdgeHints() {
        const root = createTemporaryObject(entering, tc.parent)
        const chips = findChild(root, "chips")
        tryVerify(() => chips.contentWidth > chips.width)
        const right = findChild(chips, "moreRight")
        const left = findChild(chips, "moreLeft")
        verify(right.visible)
        verify(!left.visible)
        chips.itemAtIndex(0).forceActiveFocus()
        for (let i = 0; i < 12; ++i)
            keyClick(Qt.Key_Right)
        compare(root.Window.activeFocusItem, chips.itemAtIndex(12))
        tryVerify(() => !right.visible)
        verify(left.visible)
        // The hint never covers the focused chip.
        const last = chips.itemAtIndex(12)
        const r = last.mapToItem(chips, 0, 0, last.width, last.height)
        verify(r.x + r.width <= chips.width - 12 + 0.5, "right edge " + (r.x + r.width))
        // Back to the first chip: it keeps the row's inset from the left edge.
        for (let i = 0; i < 12; ++i)
            keyClick(Qt.Key_Left)
        const first = chips.itemAtIndex(0)
        compare(root.Window.activeFocusItem, first)
        compare(first.mapToItem(chips, 0, 0).x, 12)
        verify(!left.visible)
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

    // A tab in a bar over a field that spans the window, with a row of chips under the field: the
    // field lies in the tab's beam and is nearer, so Down lands on it, not on the chip under the tab.
    Component {
        id: wideBelow
        TvScope {
            width: 800
            height: 600
            FocusSurface { objectName: "tab"; x: 220; y: 10; width: 30; height: 30 }
            FocusSurface { objectName: "field"; x: 10; y: 60; width: 780; height: 50 }
            FocusSurface { objectName: "chip"; x: 210; y: 130; width: 50; height: 30 }
        }
    }

    function test_wideNeighbourInTheBeam() {
        const root = createTemporaryObject(wideBelow, tc.parent)
        findChild(root, "tab").forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(focused(root), "field")
        keyClick(Qt.Key_Down)
        compare(focused(root), "chip")
        keyClick(Qt.Key_Up)
        compare(focused(root), "field")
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
        // Up from the list comes back to the grid cell it left.
        keyClick(Qt.Key_Up)
        compare(focused(root), "cell38")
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
