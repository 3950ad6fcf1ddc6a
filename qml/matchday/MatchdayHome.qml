pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Matchday

// The Home tab of the matchday layout: the day's sport events from the guide, live ones first and
// the rest by kick-off, under a header with the sport tabs. Wide (TV mode, or a window at least
// 800 wide) the list takes three fifths and a panel with the selected event and one button per
// channel the rest; narrow the list is alone and an event with several channels opens a sheet of
// them. Without events: the sports channels of the library with a word on the guide; without live
// channels: only a note. Up on the top row leaves the home.
FocusScope {
    id: home
    objectName: "matchdayHome"
    focus: true

    signal exitUp

    readonly property bool tv: TvScope.tv
    readonly property bool wide: home.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property real side: home.wide ? 24 : 12

    MatchdayHomeModel {
        id: vm
        wide: home.wide
        tv: home.tv
    }

    // The guide is asked for once, after the first frame.
    Connections {
        id: firstFrame
        target: home.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            vm.requestGuide()
        }
    }
    Component.onCompleted: if (!home.Window.window) vm.requestGuide()

    // Arriving, or losing the focused row with the rows: the selected event (or the first sports
    // channel) takes the focus.
    onActiveFocusChanged: {
        if (activeFocus)
            focusSoon.restart()
    }
    Connections {
        target: vm.events
        function onModelReset() {
            focusSoon.restart()
        }
    }
    Connections {
        target: vm
        function onChanged() {
            if (home.activeFocus)
                focusSoon.restart()
        }
    }
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: home.keepFocus()
    }

    // The focus on the home itself, on a list or on a row that went gives way to the first control.
    function keepFocus() {
        const f = home.Window.activeFocusItem
        if (home.activeFocus && (f === home || f === events || f === sports || f === tabs || !f.visible))
            home.focusFirst()
    }

    function focusFirst() {
        if (vm.page === "events")
            events.positionViewAtIndex(vm.currentIndex, ListView.Contain)
        const row = vm.page === "events" ? events.itemAtIndex(vm.currentIndex) : sportRows.itemAt(0)
        if (row)
            row.forceActiveFocus()
    }

    function openSheet() {
        // qmllint disable compiler
        Sheets.open(Qt.createComponent("qrc:/qt/qml/Kestrovane/Matchday/MatchdaySheet.qml"), { model: vm })
        // qmllint enable compiler
    }

    // Up where the arrows find nothing above (the header) leaves the home.
    Keys.onPressed: event => {
        if (RemoteKeys.actionOf(event.key) === RemoteKeys.MoveUp) {
            event.accepted = true
            if (!event.isAutoRepeat)
                home.exitUp()
        }
    }

    // --- No live channels ---
    Text {
        objectName: "matchdayNoChannels"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: vm.page === "none"
        text: Tr.tr("No live channels in this source.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    // --- The sports channels (no events): one scrolling list under the word on the guide ---
    Flickable {
        id: sports
        objectName: "matchdaySports"
        anchors.fill: parent
        visible: vm.page === "channels"
        contentWidth: width
        contentHeight: sportsColumn.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: sportsColumn
            x: home.side
            width: sports.width - 2 * home.side
            spacing: 2
            topPadding: home.wide ? 20 : 14
            Text {
                objectName: "matchdayWord"
                text: Tr.tr("MATCHDAY")
                color: Theme.accent
                font.family: Theme.textFont
                font.pixelSize: 28
                font.weight: Font.Black
                font.letterSpacing: 3
            }
            Text {
                objectName: "matchdayMessage"
                width: parent.width
                topPadding: 8
                text: vm.message
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: home.wide ? 18 : 15
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "matchdaySportsHeading"
                visible: sportRows.count > 0
                topPadding: 20
                bottomPadding: 8
                text: Tr.tr("Sports channels")
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            Repeater {
                id: sportRows
                model: vm.page === "channels" ? vm.sportsChannels : null
                delegate: ChannelEntry {
                    required property int index
                    required name
                    objectName: "matchdaySport" + index
                    width: sportsColumn.width
                    symbol: "sports_soccer"
                    onTapped: vm.openSportsChannel(index)
                }
            }
        }
    }

    // --- The events ---
    Item {
        anchors.fill: parent
        visible: vm.page === "events"

        // The header, one line that scrolls sideways: MATCH DAY, then the sport tabs.
        Flickable {
            id: tabs
            objectName: "matchdayTabs"
            x: 0
            y: home.wide ? 8 : 4
            width: parent.width
            height: home.tv ? 60 : 54
            contentWidth: headRow.width + 2 * home.side
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Row {
                id: headRow
                x: home.side
                height: tabs.height
                spacing: 8
                Row {
                    objectName: "matchdayTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    rightPadding: home.wide ? 20 : 10
                    Text {
                        text: Tr.tr("MATCH")
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: home.wide ? 26 : 20
                        font.weight: Font.Black
                        font.letterSpacing: 3
                    }
                    Text {
                        text: Tr.tr("DAY")
                        color: Theme.accent
                        font.family: Theme.textFont
                        font.pixelSize: home.wide ? 26 : 20
                        font.weight: Font.Black
                        font.letterSpacing: 3
                    }
                }
                Repeater {
                    model: vm.tabs
                    delegate: MatchdayTab {
                        required property int index
                        required property string modelData
                        objectName: "matchdayTab" + index
                        y: (headRow.height - height) / 2
                        text: modelData
                        current: index === vm.activeTab
                        onTapped: vm.pickTab(index)
                    }
                }
            }
        }

        ListView {
            id: events
            objectName: "matchdayEvents"
            x: home.side
            anchors.top: tabs.bottom
            anchors.topMargin: 6
            anchors.bottom: parent.bottom
            width: home.wide ? (parent.width - 2 * home.side - 16) * 3 / 5 : parent.width - 2 * home.side
            spacing: 8
            topMargin: 4
            bottomMargin: 12
            clip: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            model: vm.events
            delegate: MatchdayRow {
                required property int index
                required time
                required live
                required title
                required line
                required current
                objectName: "matchdayEvent" + index
                width: events.width
                wide: home.wide
                onFocusChange: focused => {
                    if (focused)
                        vm.focusRow(index)
                }
                onTapped: {
                    if (vm.activateRow(index))
                        home.openSheet()
                }
            }
        }

        MatchdayPanel {
            id: panel
            objectName: "matchdayPanel"
            visible: home.wide
            anchors.top: events.top
            anchors.topMargin: 4
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            anchors.left: events.right
            anchors.leftMargin: 16
            anchors.right: parent.right
            anchors.rightMargin: home.side
            model: vm
        }
    }
}
