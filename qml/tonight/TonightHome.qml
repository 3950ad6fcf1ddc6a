pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Tonight

// The Home tab of the tonight layout: an evening planner. One scrolling column holds the header
// (on a narrow window the product label, then "Tonight", the date line and the day chips) and
// the timeline of picks for the chosen day, or a message when there are none. Wide (TV mode, or
// a window at least 800 wide) the column takes six tenths of the width and the details of the
// current line the rest. Up and Down move along the lines and up to the chips; Right goes to the
// panel's buttons and Left back; OK opens; Up on the chips leaves the home.
FocusScope {
    id: home
    objectName: "tonightHome"
    focus: true

    signal exitUp

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property real pad: wide ? 32 : 16
    // The item the home last gave the focus to on its own, and whether the next check takes the
    // focus back to the first control.
    property Item autoFocused: null
    property bool retake: false
    property bool linesSeen: false

    TonightHomeModel {
        id: vm
        wide: home.wide
        onProgrammeSheetRequested: (channelKey, programme, queueKeys) => {
            Sheets.showProgrammeSheet(channelKey, programme, queueKeys)
        }
    }
    Connections {
        target: vm.lines
        // New lines replace the delegates: the focus goes on to the current line. When the first
        // lines arrive (the guide was loading) a focus on the chips or where the home put it
        // moves to the first line. (Read before the old delegates go, as the focus leaves them.)
        function onModelAboutToBeReset() {
            home.retake = home.retakeFrom(home.Window.activeFocusItem)
        }
        function onModelReset() {
            if (vm.count > 0)
                home.linesSeen = true
            focusSoon.restart()
        }
    }
    Component.onCompleted: {
        home.linesSeen = vm.count > 0
        vm.attach(home)
    }

    // Whether the focus on this item goes on to the current line once new lines are there.
    function retakeFrom(f: Item): bool {
        if (f === null)
            return false
        const name = String(f.objectName)
        return f === home.autoFocused || name.startsWith("tonightLine") || (!home.linesSeen && name.startsWith("tonightDay"))
    }
    // After a change: the focus goes to the current line when asked to or when it was lost.
    function settleFocus() {
        if (home.activeFocus && (home.retake || home.lost(home.Window.activeFocusItem)))
            home.focusFirst()
        home.retake = false
    }
    // Whether the focus has to be given again: it is nowhere in the home's controls.
    function lost(f: Item): bool {
        return f === null || f === home || !f.visible || !String(f.objectName).startsWith("tonight")
    }
    // The current line's card, or null.
    function lineCard(index: int): Item {
        const line = lines.itemAt(index) as TonightLine
        return line ? line.card : null
    }
    // The current line, else the chosen day's chip.
    function focusFirst() {
        const card = home.lineCard(vm.currentLine)
        if (card)
            card.forceActiveFocus()
        else
            days.focusChosen()
        home.autoFocused = home.Window.activeFocusItem
    }
    function reveal(item: Item) {
        const top = item.mapToItem(content, 0, 0).y
        const bottom = top + item.height
        if (top - 12 < page.contentY)
            page.contentY = Math.max(0, top - 12)
        else if (bottom + 12 > page.contentY + page.height)
            page.contentY = Math.min(bottom + 12 - page.height, Math.max(0, page.contentHeight - page.height))
    }

    // Arriving, or losing the focused line with the lines: the current line, else the day chip.
    onActiveFocusChanged: {
        if (activeFocus)
            focusSoon.restart()
    }
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: home.settleFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    Flickable {
        id: page
        objectName: "tonightPage"
        x: 0
        y: 0
        width: home.wide ? Math.round(home.width * 0.6) : home.width
        height: home.height
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: home.pad
            width: page.width - 2 * home.pad
            topPadding: home.wide ? 28 : 18
            bottomPadding: 24
            spacing: 6

            Text {
                objectName: "tonightProduct"
                visible: !home.wide
                text: Tr.tr("KESTROVANE")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 3
            }
            Text {
                objectName: "tonightTitle"
                width: parent.width
                text: Tr.tr("Tonight")
                color: Theme.text
                font.family: "serif"
                font.pixelSize: home.wide ? 44 : 34
                elide: Text.ElideRight
            }
            Text {
                objectName: "tonightDate"
                width: parent.width
                text: vm.dateLine
                color: Theme.accent
                font.family: "serif"
                font.italic: true
                font.pixelSize: home.wide ? 18 : 15
                wrapMode: Text.Wrap
            }
            Item {
                width: 1
                height: 6
            }
            TonightDayChips {
                id: days
                width: parent.width
                labels: vm.days
                selected: vm.day
                onChosen: day => vm.chooseDay(day)
                Keys.onUpPressed: event => {
                    home.exitUp()
                    event.accepted = true
                }
                Keys.onDownPressed: event => {
                    const card = home.lineCard(0)
                    if (card)
                        card.forceActiveFocus()
                    event.accepted = true
                }
            }
            Item {
                width: 1
                height: 8
            }
            Text {
                objectName: "tonightEmpty"
                visible: vm.count === 0
                width: parent.width
                topPadding: 24
                text: vm.emptyText
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: home.wide ? 17 : 15
                wrapMode: Text.Wrap
            }
            Column {
                width: parent.width
                Repeater {
                    id: lines
                    model: vm.lines
                    TonightLine {
                        id: line
                        width: content.width
                        wide: home.wide
                        current: line.index === vm.currentLine
                        onFocused: {
                            vm.select(line.index)
                            home.reveal(line)
                        }
                        onActivated: vm.activate(line.index)
                        onHeld: vm.longPress(line.index)
                        Keys.onUpPressed: event => {
                            const card = home.lineCard(line.index - 1)
                            if (card)
                                card.forceActiveFocus()
                            else
                                days.focusChosen()
                            event.accepted = true
                        }
                        Keys.onDownPressed: event => {
                            const card = home.lineCard(line.index + 1)
                            if (card)
                                card.forceActiveFocus()
                            event.accepted = true
                        }
                        Keys.onRightPressed: event => {
                            if (home.wide && vm.currentLine >= 0)
                                panel.focusMain()
                            event.accepted = true
                        }
                        Keys.onLeftPressed: event => event.accepted = true
                    }
                }
            }
        }
    }

    TonightPanel {
        id: panel
        visible: home.wide
        model: vm
        x: page.width + 8
        y: 20
        width: home.width - page.width - 28
        height: home.height - 40
        onLeaveLeft: home.focusFirst()
    }
}
