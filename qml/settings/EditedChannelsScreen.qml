pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic as T
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Settings

// The channels the profile renamed, hid or pinned: pinned ones first in their order, each with
// Move up / Move down while pinned and Undo; "Undo all" in the title bar asks first. The only
// place where a hidden channel comes back.
Rectangle {
    id: page
    objectName: "editedChannelsScreen"
    readonly property alias model: edited
    readonly property bool tv: TvScope.tv
    // The arrows stay on this page (the screens under it stay where they are).
    Nav.trap: true
    // The control to focus again once the rows are made anew: the row's key and which button.
    property string focusKey: ""
    property string focusWhat: ""

    color: Theme.bg

    EditedChannelsModel {
        id: edited
        app: AppState
        onRowsChanged: refocus.restart()
    }

    // Once the rows are made anew (after the current event), the focus goes back.
    Timer {
        id: refocus
        interval: 0
        onTriggered: page.restoreFocus()
    }

    function reveal(item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 16 < flick.contentY)
            flick.contentY = Math.max(0, top - 16)
        else if (bottom + 16 > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, bottom + 16 - flick.height))
    }

    // Asks the row at `index` to focus its control `what` ("up", "down", "undo", "" for its first).
    signal focusRow(int index, string what)

    // Puts the focus on the first control of the first row, else on Back.
    function focusFirst() {
        if (edited.count > 0)
            page.focusRow(0, "")
        else
            backButton.forceActiveFocus()
    }

    // After a move or an undo the rows are made anew: the focus goes back to the same row's
    // control (a moved row keeps its button where it still has it), else to the row now in the
    // undone row's place, else to Back.
    function restoreFocus() {
        if (page.focusWhat.length === 0)
            return
        if (page.focusWhat === "first") {
            page.focusWhat = ""
            page.focusFirst()
            return
        }
        var what = page.focusWhat
        page.focusWhat = ""
        var found = edited.indexOf(page.focusKey)
        if (found >= 0)
            page.focusRow(found, what)
        else if (edited.count > 0)
            page.focusRow(Math.min(page.lastIndex, edited.count - 1), "")
        else
            backButton.forceActiveFocus()
    }
    property int lastIndex: 0

    function act(key: string, index: int, what: string) {
        page.focusKey = key
        page.focusWhat = what
        page.lastIndex = index
        if (what === "up")
            edited.moveUp(key)
        else if (what === "down")
            edited.moveDown(key)
        else
            edited.undo(key)
    }

    function undoAll() {
        // qmllint disable compiler
        Kit.confirmDialog(Tr.tr("Renamed, hidden and pinned channels go back to how the provider lists them."),
                          Tr.tr("Undo all"), Tr.tr("Undo every change?")).then(ok => {
            if (ok === true) {
                edited.undoAll()
                backButton.forceActiveFocus()
            }
        })
        // qmllint enable compiler
    }

    // The rows are made after the page: the first control takes the focus once they are there.
    Component.onCompleted: {
        page.focusWhat = "first"
        refocus.restart()
    }

    component EditedRow: Item {
        id: row
        required property var modelData
        required property int index
        // qmllint disable compiler
        readonly property string key: row.modelData.key
        readonly property string title: row.modelData.title
        readonly property string status: row.modelData.status
        readonly property string icon: row.modelData.icon
        readonly property bool canUp: row.modelData.canUp
        readonly property bool canDown: row.modelData.canDown
        // qmllint enable compiler

        // "up", "down", "undo", or "" for the row's first button.
        function focusControl(what: string) {
            if (what === "undo")
                undoButton.forceActiveFocus()
            else if (what === "down" && row.canDown)
                downButton.forceActiveFocus()
            else if (row.canUp)
                upButton.forceActiveFocus()
            else if (row.canDown)
                downButton.forceActiveFocus()
            else
                undoButton.forceActiveFocus()
        }

        width: parent ? parent.width : 0
        height: 72 + (page.tv ? 8 : 0)

        Connections {
            target: page
            function onFocusRow(index: int, what: string) {
                if (index === row.index)
                    row.focusControl(what)
            }
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 12
            color: Theme.alpha(Theme.text, 0.04)
        }
        Icon {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            color: Theme.muted
        }
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 56
            anchors.right: buttons.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: page.tv ? 18 : 16
                elide: Text.ElideRight
            }
            Text {
                objectName: "status"
                width: parent.width
                text: row.status
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: page.tv ? 15 : 13
                elide: Text.ElideRight
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            TvButton {
                id: upButton
                objectName: "moveUpButton"
                visible: row.canUp
                icon: "arrow_upward"
                semanticsLabel: Tr.tr("Move up")
                onTapped: page.act(row.key, row.index, "up")
                onFocusChange: focused => { if (focused) page.reveal(row) }
                T.ToolTip.visible: upButton.hovered
                T.ToolTip.text: Tr.tr("Move up")
            }
            TvButton {
                id: downButton
                objectName: "moveDownButton"
                visible: row.canDown
                icon: "arrow_downward"
                semanticsLabel: Tr.tr("Move down")
                onTapped: page.act(row.key, row.index, "down")
                onFocusChange: focused => { if (focused) page.reveal(row) }
                T.ToolTip.visible: downButton.hovered
                T.ToolTip.text: Tr.tr("Move down")
            }
            TvButton {
                id: undoButton
                objectName: "undoButton"
                text: Tr.tr("Undo")
                onTapped: page.act(row.key, row.index, "undo")
                onFocusChange: focused => { if (focused) page.reveal(row) }
            }
        }
    }

    TvSafe {
        anchors.fill: parent

        Item {
            id: topBar
            width: parent.width
            height: 64
            TvButton {
                id: backButton
                objectName: "editedBackButton"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                semanticsLabel: Tr.tr("Back")
                onTapped: Pages.pop()
            }
            Text {
                anchors.left: backButton.right
                anchors.leftMargin: 12
                anchors.right: undoAllButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("Edited channels")
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: page.tv ? 26 : 22
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            TvButton {
                id: undoAllButton
                objectName: "undoAllButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: edited.count > 0
                text: Tr.tr("Undo all")
                onTapped: page.undoAll()
            }
        }

        Text {
            objectName: "editedEmpty"
            visible: edited.count === 0
            anchors.fill: parent
            anchors.topMargin: topBar.height
            anchors.margins: 24
            text: Tr.tr("No channel has been changed. Press and hold a channel to rename it, hide it or pin it to the top.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: page.tv ? 18 : 16
            wrapMode: Text.Wrap
            lineHeight: 1.4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Flickable {
            id: flick
            visible: edited.count > 0
            anchors.fill: parent
            anchors.topMargin: topBar.height
            contentWidth: width
            contentHeight: list.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: list
                x: 12
                width: flick.width - 24
                spacing: 6
                Repeater {
                    id: rows
                    model: edited.rows
                    delegate: EditedRow {}
                }
            }
        }
    }
}
