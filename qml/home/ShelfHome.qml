pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Home

// A home drawn as one vertical list of rows (the featured title, titled shelves of poster tiles),
// 12 px above and below. Rows and shelves are made as they come into view. The arrows move along a
// shelf and from shelf to shelf (the navigator); Up on the topmost row tells `exitUp`.
FocusScope {
    id: root

    property string home: "marquee"
    readonly property alias model: vm
    readonly property alias list: rows

    signal exitUp

    HomeModel {
        id: vm
        home: root.home
    }

    // Given the focus with nothing inside holding it: the first control of the first row.
    onActiveFocusChanged: {
        if (activeFocus)
            focusSoon.restart()
    }
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: root.takeFocus()
    }
    function takeFocus() {
        var focused = root.Window.activeFocusItem
        // (or nothing at all has it any more, when the focused row went)
        if ((root.activeFocus && (focused === root || focused === rows)) || (focused === null && root.visible))
            root.focusRow(0)
    }
    // Rows remade or gone (another home, another library): a focus left on nothing goes to the
    // first row.
    Connections {
        target: vm
        function onModelReset() {
            focusSoon.restart()
        }
        function onRowsRemoved() {
            focusSoon.restart()
        }
        // Another home's rows: back to the top, and the first control of the first row takes
        // the focus the home held.
        function onRowsReplaced() {
            var focused = root.Window.activeFocusItem
            replacedFocus.wanted = root.activeFocus || (focused === null && root.visible)
            root.toTop()
            replacedFocus.restart()
        }
    }
    Timer {
        id: replacedFocus
        property bool wanted: false
        interval: 0
        onTriggered: {
            root.toTop()
            if (wanted)
                root.focusRow(0)
            wanted = false
        }
    }
    // The first row with the list's top margin above it.
    function toTop() {
        rows.positionViewAtBeginning()
        rows.contentY = rows.originY - rows.topMargin
    }
    function focusRow(index: int) {
        if (index < 0 || index >= rows.count)
            return
        if (index === 0)
            root.toTop()
        else
            rows.positionViewAtIndex(index, ListView.Contain)
        // Rows not made yet (the list lays itself out before the next frame): made now.
        if (!rows.itemAtIndex(index))
            rows.forceLayout()
        var row = rows.itemAtIndex(index) as HomeRowView
        if (row)
            row.focusFirst()
    }

    // The vertical arrows the navigator leaves to the rows on top: Up leaves the home, Down goes on
    // to the row below.
    Keys.onPressed: event => {
        var action = RemoteKeys.actionOf(event.key)
        if (action === RemoteKeys.MoveUp) {
            event.accepted = true
            if (!event.isAutoRepeat)
                root.exitUp()
        } else if (action === RemoteKeys.MoveDown) {
            event.accepted = Navigator.move(root.Window.activeFocusItem, Navigator.Down)
        }
    }

    ListView {
        id: rows
        objectName: "homeRows"
        // In TV mode a focused tile grows and glows past its place: the rows keep room for it
        // inside the clipped view, on the left and at the end.
        readonly property real glowRoom: TvScope.tv ? 28 : 0
        anchors.fill: parent
        topMargin: 12
        bottomMargin: 12 + glowRoom
        leftMargin: glowRoom
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: vm
        delegate: HomeRowView {
            width: rows.width - rows.glowRoom
            home: vm
            dense: root.home === "dense"
        }
    }
}
