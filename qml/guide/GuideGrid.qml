pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Guide

// The time grid: a column of channel names and a timeline of eight hours (4 pixels a minute) in
// which each programme is a cell placed by its start and stop. The header and every row follow one
// horizontal scroll position; a row takes its cells' data once for the window and moves them as
// one strip, but draws only the cells near the view (and the focused one) in a set of cell items
// it keeps when the list re-uses it for another channel, so crossing channels makes no new items. Arrows move from cell to cell along a row and to the cell under the same place of the row
// above or below; a focused cell scrolls the timeline to show itself. A horizontal drag (or the
// wheel with Shift) scrolls along time, the wheel and vertical drags across channels.
Item {
    id: grid
    objectName: "guideGrid"

    required property GuideModel guide
    // The shared horizontal position of the header and the rows.
    property real scroll: 0
    readonly property real nameWidth: 140
    readonly property real timelineWidth: 1920
    readonly property real viewport: Math.max(0, width - nameWidth)
    readonly property real maxScroll: Math.max(0, timelineWidth - viewport)
    readonly property bool laidOut: header.width > 0
    // The part of the timeline whose cells the rows draw: the view with half an hour before it and
    // an hour and a half after, moved in half-hour steps so that rows look again only every 120 px.
    readonly property real spanLeft: Math.floor(scroll / 120) * 120 - 120
    readonly property real spanRight: spanLeft + viewport + 360
    readonly property alias rows: rows
    // The programme cell with the focus, over which the one focus ring is drawn.
    property Item focusedCell: null

    Component.onCompleted: guide.resetWindow()

    NumberAnimation {
        id: scrollAnimation
        target: grid
        property: "scroll"
        duration: 150
        easing.type: Easing.OutCubic
    }

    // Scrolls so that the cell [left, left + width) is in view (nothing when it is).
    function reveal(left: real, width: real) {
        if (!grid.laidOut)
            return
        var to = grid.guide.revealTo(grid.scroll, grid.viewport, left, width, grid.maxScroll)
        if (to < 0)
            return
        scrollAnimation.stop()
        if (Theme.animated) {
            scrollAnimation.to = to
            scrollAnimation.start()
        } else {
            grid.scroll = to
        }
    }
    function scrollTo(position: real) {
        scrollAnimation.stop()
        grid.scroll = Math.max(0, Math.min(grid.maxScroll, position))
    }
    // From row `from` one row up (-1) or down (1), to the cell under x (x < 0: the name cell).
    function moveRow(from: Item, index: int, step: int, x: real) {
        var target = index + step
        if (target < 0 || target >= rows.count) {
            Navigator.move(from, step < 0 ? Navigator.Up : Navigator.Down)
            return
        }
        rows.positionViewAtIndex(target, ListView.Contain)
        rows.currentIndex = target
        // (Qt 6.4 casts to an inline component's type wrongly, so the row is called untyped)
        // qmllint disable
        var row = rows.itemAtIndex(target)
        if (row)
            row.focusAt(x)
        // qmllint enable
    }

    // The time header: the labels of every half hour.
    Item {
        id: header
        x: grid.nameWidth
        width: grid.viewport
        height: 32
        clip: true
        Item {
            x: -grid.scroll
            width: grid.timelineWidth
            height: parent.height
            Repeater {
                model: grid.guide.labels
                delegate: Text {
                    required property int index
                    required property string modelData
                    x: index * 120 + 6
                    y: 8
                    text: modelData
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 12
                }
            }
        }
    }

    component GuideRow: Item {
        id: row
        required property int index
        required property string name
        required property var cells
        required property int cellCount
        required property bool noGuide
        // A row kept aside for reuse (it has no channel) is out of the arrows' reach.
        visible: row.index >= 0
        readonly property alias nameCell: nameCell
        // The cell items: cell i of the row is item i; only those that reach into the drawn part
        // of the timeline, and the held one, carry their programme.
        // (as many as the most cells the row had, so that a re-used row keeps its items)
        property int slots: 0
        onCellCountChanged: row.slots = Math.max(row.slots, row.cellCount)
        Component.onCompleted: row.slots = Math.max(row.slots, row.cellCount)
        // The cell kept drawn wherever the timeline is (the focused one, or the one about to be).
        property int held: -1
        readonly property point span: grid.guide.cellSpan(row.index, row.cellCount, grid.spanLeft,
                                                          grid.spanRight)
        // The row's cells as the grid's callers see them: their number and cell i (drawn on asking).
        readonly property QtObject cellItems: QtObject {
            readonly property int count: row.cellCount
            function itemAt(i: int): Item {
                return row.cellItem(i)
            }
        }
        ListView.onReused: row.held = -1

        width: rows.width
        height: 60

        // Cell i of the row, drawn from now on (null when the row has no such cell).
        function cellItem(i: int): Item {
            if (i < 0 || i >= row.cellCount)
                return null
            row.held = i
            return cellRepeater.itemAt(i)
        }
        // Focuses the cell under x of the timeline (the nearest one), or the name cell.
        function focusAt(x: real) {
            var at = x < 0 ? -1 : grid.guide.cellAt(row.index, x)
            var cell = at >= 0 ? row.cellItem(at) : null
            if (cell)
                cell.forceActiveFocus(Qt.TabFocusReason)
            else
                nameCell.forceActiveFocus(Qt.TabFocusReason)
        }

        // The channel's name; a light focusable item of its own (a row is made for every step
        // across channels), drawing its ring and glow only while focused.
        Item {
            id: nameCell
            objectName: "guideName" + row.index
            width: grid.nameWidth
            height: row.height
            activeFocusOnTab: true
            Nav.focusable: true
            Nav.ownKeys: Nav.AllArrows
            Accessible.role: Accessible.Button
            Accessible.name: row.name
            Keys.onPressed: event => {
                if (RemoteKeys.isActivate(event.key)) {
                    event.accepted = true
                    if (!event.isAutoRepeat)
                        grid.guide.activate(row.index, -1)
                }
            }
            Keys.onLeftPressed: Navigator.move(nameCell, Navigator.Left)
            Keys.onRightPressed: row.focusAt(grid.scroll)
            Keys.onUpPressed: grid.moveRow(nameCell, row.index, -1, -1)
            Keys.onDownPressed: grid.moveRow(nameCell, row.index, 1, -1)
            onActiveFocusChanged: {
                if (activeFocus)
                    rows.currentIndex = row.index
            }
            Repeater {
                model: nameCell.activeFocus ? 1 : 0
                delegate: Item {
                    id: nameRing
                    width: nameCell.width
                    height: nameCell.height
                    readonly property real stroke: TvScope.tv ? 4 : 3
                    Glow {
                        visible: TvScope.tv
                        anchors.fill: parent
                        anchors.margins: -12
                        radius: 8
                        blur: 14
                        color: Theme.alpha(Theme.accent, 0.35)
                    }
                    FocusRing {
                        anchors.fill: parent
                        anchors.margins: 4 - nameRing.stroke
                        focused: true
                        radius: 8
                        strokeWidth: nameRing.stroke
                        animated: false
                    }
                }
            }
            Text {
                x: 10
                width: grid.nameWidth - 20
                height: nameCell.height
                verticalAlignment: Text.AlignVCenter
                text: row.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    nameCell.forceActiveFocus(Qt.MouseFocusReason)
                    grid.guide.activate(row.index, -1)
                }
            }
        }

        Item {
            id: timeline
            x: grid.nameWidth
            width: grid.viewport
            height: row.height
            clip: true

            Text {
                visible: row.noGuide
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("No guide data")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
            }
            // The cells; scrolling moves the strip.
            Item {
                x: -grid.scroll
                width: grid.timelineWidth
                height: row.height
                Repeater {
                    id: cellRepeater
                    model: row.slots
                    delegate: GuideCellCard {
                        id: cell
                        required property int index
                        readonly property bool drawn: index < row.cellCount
                                                      && (index === row.held || (index >= row.span.x && index <= row.span.y))
                        // (the row's cells come untyped from the model)
                        readonly property var info: drawn ? row.cells[index] : null
                        objectName: drawn ? "guideCell" + row.index + "_" + index : ""
                        visible: drawn
                        // qmllint disable compiler
                        x: info !== null ? info.left : 0
                        y: 4
                        width: info !== null ? info.width : 0
                        height: 52
                        title: info !== null ? info.title : ""
                        times: info !== null ? info.times : ""
                        programme: info !== null ? info.index : -1
                        airing: info !== null && info.start <= grid.guide.nowMs && info.stop > grid.guide.nowMs
                        // qmllint enable compiler
                        // The place under this cell in the row above or below: its middle, within the view.
                        function middle(): real {
                            return Math.max(grid.scroll, Math.min(grid.scroll + grid.viewport - 1, x + width / 2))
                        }
                        onActiveFocusChanged: {
                            if (!activeFocus) {
                                if (grid.focusedCell === cell)
                                    grid.focusedCell = null
                                return
                            }
                            row.held = index
                            grid.focusedCell = cell
                            rows.currentIndex = row.index
                            grid.reveal(x, width)
                            grid.guide.focused(row.index, cell.programme)
                        }
                        onTapped: {
                            if (cell.airing)
                                grid.guide.activate(row.index, cell.programme)
                            else
                                Sheets.showProgrammeSheet(grid.guide.keyAt(row.index),
                                                          grid.guide.programmeAt(row.index, cell.programme),
                                                          grid.guide.queueKeys())
                        }
                        onLongPressed: Sheets.showProgrammeSheet(grid.guide.keyAt(row.index),
                                                                 grid.guide.programmeAt(row.index, cell.programme),
                                                                 grid.guide.queueKeys())
                        Keys.onLeftPressed: {
                            var before = index > 0 ? row.cellItem(index - 1) : null
                            if (before)
                                before.forceActiveFocus(Qt.TabFocusReason)
                            else
                                nameCell.forceActiveFocus(Qt.TabFocusReason)
                        }
                        Keys.onRightPressed: {
                            var after = row.cellItem(index + 1)
                            if (after)
                                after.forceActiveFocus(Qt.TabFocusReason)
                        }
                        Keys.onUpPressed: grid.moveRow(cell, row.index, -1, cell.middle())
                        Keys.onDownPressed: grid.moveRow(cell, row.index, 1, cell.middle())
                    }
                }
            }
            // Clicks and presses on the row's timeline go to the cell under the pointer.
            MouseArea {
                anchors.fill: parent
                function cellUnder(x: real): Item {
                    var at = grid.guide.cellAt(row.index, x + grid.scroll)
                    var c = at >= 0 ? row.cellItem(at) : null
                    return c !== null && x + grid.scroll >= c.x && x + grid.scroll < c.x + c.width ? c : null
                }
                onClicked: mouse => {
                    var c = cellUnder(mouse.x) as GuideCellCard
                    if (c === null)
                        return
                    if (c.airing) {
                        // The pick before the focus (which would select the channel itself): a
                        // first click on another channel only shows it in the pane.
                        if (grid.guide.pick(row.index, c.programme))
                            c.forceActiveFocus(Qt.MouseFocusReason)
                        else
                            grid.guide.open(row.index)
                    } else {
                        c.forceActiveFocus(Qt.MouseFocusReason)
                        c.tapped()
                    }
                }
                onPressAndHold: mouse => {
                    var c = cellUnder(mouse.x) as GuideCellCard
                    if (c !== null) {
                        c.forceActiveFocus(Qt.MouseFocusReason)
                        c.longPressed()
                    }
                }
            }
        }
    }

    // In TV mode the glow of the focused cell, under the rows (the cell covers its middle).
    Item {
        x: grid.nameWidth
        y: rows.y
        width: grid.viewport
        height: rows.height
        clip: true
        visible: TvScope.tv && grid.focusedCell !== null
        Glow {
            x: overlay.at.x - 20
            y: overlay.at.y - 20
            width: (grid.focusedCell ? grid.focusedCell.width : 0) + 40
            height: (grid.focusedCell ? grid.focusedCell.height : 0) + 40
            radius: 11
            blur: 18
            spread: 1
            color: Theme.alpha(Theme.accent, 0.5)
        }
    }

    ListView {
        id: rows
        objectName: "guideRows"
        y: 32
        width: grid.width
        height: Math.max(0, grid.height - 32)
        clip: true
        model: grid.guide
        reuseItems: true
        cacheBuffer: 120
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        delegate: GuideRow {}
    }

    // The focus ring of the focused programme cell, inside the timeline's part of the grid.
    Item {
        id: overlay
        x: grid.nameWidth
        y: rows.y
        width: grid.viewport
        height: rows.height
        clip: true
        visible: grid.focusedCell !== null
        // (the scroll positions are passed so that the place follows them; across, the place is
        // worked out from the shared scroll itself: the rows' strips may follow a new scroll
        // position only after this binding did)
        readonly property point at: overlay.place(grid.focusedCell, grid.scroll, rows.contentY)
        function place(cell: Item, scroll: real, contentY: real): point {
            return cell !== null ? Qt.point(cell.x - scroll, cell.mapToItem(overlay, 0, 0).y)
                                 : Qt.point(scroll * 0, contentY * 0)
        }
        FocusRing {
            objectName: "guideFocusRing"
            readonly property real stroke: TvScope.tv ? 4 : 3
            x: overlay.at.x - stroke
            y: overlay.at.y - stroke
            width: (grid.focusedCell ? grid.focusedCell.width : 0) + 2 * stroke
            height: (grid.focusedCell ? grid.focusedCell.height : 0) + 2 * stroke
            focused: true
            radius: 8 + stroke
            strokeWidth: stroke
            animated: false
        }
    }

    // Along time: a horizontal drag anywhere on the rows, or the wheel with Shift (or sideways).
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        property real from: 0
        onActiveChanged: if (active) from = grid.scroll
        onTranslationChanged: if (active && grid.laidOut) grid.scrollTo(from - translation.x)
    }
    WheelHandler {
        target: null
        acceptedModifiers: Qt.ShiftModifier
        onWheel: event => grid.scrollTo(grid.scroll - (event.angleDelta.y + event.angleDelta.x) / 2)
    }
}
