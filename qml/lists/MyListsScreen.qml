pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Sheets
import Kestrovane.Lists

// My lists: the favourites ("My list") and the named lists, one at a time by the chip row, in the
// own order or from A to Z, as a grid of posters. Press and hold a title (or the menu key) for its
// menu: move it within the own order or remove it. The top bar makes a new list, and renames or
// deletes the list shown. The first title takes the focus on arrival.
Rectangle {
    id: page
    objectName: "myListsScreen"
    readonly property alias model: lists
    readonly property alias grid: grid
    readonly property bool tv: TvScope.tv
    readonly property real posterScale: SettingsState ? SettingsState.posterScale : 1
    property bool alive: true
    // The arrows stay on this page (the screens under it stay where they are).
    Nav.trap: true

    color: Theme.bg

    MyListsModel {
        id: lists
    }

    Component.onCompleted: arrival.start()
    Component.onDestruction: page.alive = false
    // Once the grid has its tiles (after the current event), the first one takes the focus.
    Timer {
        id: arrival
        interval: 0
        onTriggered: page.focusTile(0)
    }

    // Puts the focus on the tile at `index` (the last one when fewer are left), or on Back when the
    // list is empty.
    function focusTile(index: int) {
        if (lists.count === 0) {
            topBar.backButton.forceActiveFocus()
            return
        }
        const at = Math.max(0, Math.min(index, lists.count - 1))
        grid.currentIndex = at
        grid.positionViewAtIndex(at, GridView.Contain)
        grid.forceLayout()
        const tile = grid.itemAtIndex(at)
        if (tile)
            tile.forceActiveFocus()
    }

    Component {
        id: titleMenu
        TitleMenu {}
    }
    Component {
        id: listMenu
        PopupMenu {}
    }

    // qmllint disable compiler
    // The sheets and the dialogs answer through script objects and promises.
    function openMenu(index: int) {
        const key = lists.keyAt(index)
        const sheet = Sheets.open(titleMenu, { title: lists.nameAt(index), entries: lists.menuEntries(index) })
        if (sheet)
            sheet.closed.connect(entry => {
                if (entry !== undefined && page.alive && lists.act(key, entry))
                    page.focusTile(entry === "remove" ? index : lists.indexOfKey(key))
            })
    }

    function newList() {
        Sheets.askCollectionName("", Tr.tr("New collection")).then(name => {
            if (name === undefined || name.length === 0 || !page.alive)
                return
            const refused = lists.createList(name)
            if (refused.length > 0)
                Kit.toast(refused)
        })
    }

    function openListMenu() {
        const sheet = Sheets.open(listMenu, { opener: moreButton, entries: [
                                                  { id: "rename", title: Tr.tr("Rename") },
                                                  { id: "delete", title: Tr.tr("Delete") }] })
        if (sheet)
            sheet.closed.connect(entry => {
                if (entry === "rename")
                    page.renameList()
                else if (entry === "delete")
                    page.deleteList()
            })
    }

    function renameList() {
        Sheets.askCollectionName(lists.shownList, Tr.tr("Rename list")).then(name => {
            if (name === undefined || name.length === 0 || !page.alive)
                return
            const refused = lists.renameList(name)
            if (refused.length > 0)
                Kit.toast(refused)
        })
    }

    function deleteList() {
        Kit.confirmDialog(Tr.tr("The titles stay in your library."), Tr.tr("Delete"), lists.deleteQuestion()).then(ok => {
            if (ok === true && page.alive) {
                lists.deleteList()
                page.focusTile(0)
            }
        })
    }
    // qmllint enable compiler

    // "Mine" or "A to Z": the chosen one on the accent.
    component OrderChip: FocusSurface {
        id: orderChip
        property string label
        property bool chosen: false
        radius: 16
        implicitWidth: chipText.implicitWidth + 28 + 2 * ringWidth
        implicitHeight: (page.tv ? 40 : 32) + 2 * ringWidth
        semanticsLabel: "Order: " + label
        Rectangle {
            anchors.fill: parent
            anchors.margins: orderChip.ringWidth
            radius: height / 2
            color: orderChip.chosen ? Theme.accent : Theme.alpha(Theme.text, orderChip.hovered ? 0.14 : 0.08)
        }
        Text {
            id: chipText
            anchors.centerIn: parent
            text: orderChip.label
            color: orderChip.chosen ? Theme.onAccent : Theme.text
            font.family: Theme.textFont
            font.pixelSize: page.tv ? 17 : 14
            font.weight: orderChip.chosen ? Font.Bold : Font.Normal
        }
    }

    TvSafe {
        anchors.fill: parent

        TopBar {
            id: topBar
            width: parent.width
            title: lists.title
            TvButton {
                id: addButton
                objectName: "newListButton"
                icon: "add"
                semanticsLabel: Tr.tr("New list")
                onTapped: page.newList()
                T.ToolTip.visible: addButton.hovered
                T.ToolTip.text: Tr.tr("New list")
            }
            TvButton {
                id: moreButton
                objectName: "listMenuButton"
                visible: lists.isList
                icon: "more_vert"
                semanticsLabel: Tr.tr("Rename") + ", " + Tr.tr("Delete")
                onTapped: page.openListMenu()
            }
        }

        ChipRow {
            id: chips
            objectName: "listChips"
            anchors.top: topBar.bottom
            width: parent.width
            height: 56
            leftMargin: 16
            rightMargin: 16
            topMargin: 8
            bottomMargin: 8
            labels: lists.chips
            selected: lists.chip
            onSelect: index => lists.chooseChip(index)
        }

        Item {
            id: orderRow
            anchors.top: chips.bottom
            x: 16
            width: parent.width - 32
            height: order.height + 8
            Row {
                id: order
                spacing: 8
                Nav.group: true
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.tr("Order:")
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: page.tv ? 17 : 14
                }
                OrderChip {
                    objectName: "orderMine"
                    label: "Mine"
                    chosen: !lists.aToZ
                    onTapped: lists.aToZ = false
                }
                OrderChip {
                    objectName: "orderAToZ"
                    label: Tr.tr("A to Z")
                    chosen: lists.aToZ
                    onTapped: lists.aToZ = true
                }
            }
            Text {
                objectName: "moveHint"
                anchors.left: order.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.verticalCenter: order.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: Tr.tr("Press and hold a title to move it")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        Text {
            objectName: "emptyHint"
            visible: lists.count === 0
            anchors.top: orderRow.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 24
            text: lists.emptyHint
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: page.tv ? 20 : 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        GridView {
            id: grid
            objectName: "titlesGrid"
            visible: lists.count > 0
            anchors.top: orderRow.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: lists
            cacheBuffer: 600
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            // 16 pixels from the edges; in TV mode more, room for the focused tile to grow.
            readonly property real edge: page.tv ? 24 : 16
            leftMargin: edge
            topMargin: edge
            bottomMargin: edge
            // As many columns as fit with tiles at most 170 pixels wide at the poster size 1.
            readonly property real maxTile: 170 * page.posterScale
            readonly property int columns: Math.max(1, Math.ceil((width - 2 * edge + 12) / (maxTile + 12)))
            readonly property real tileWidth: Math.floor((width - 2 * edge + 12) / columns) - 12
            cellWidth: tileWidth + 12
            cellHeight: tileWidth * 1.5 + 12

            delegate: MediaTile {
                id: cell
                required property int index
                required property tileItem tile
                required favorite
                objectName: "tile" + index
                width: grid.tileWidth
                height: grid.tileWidth * 1.5
                item: cell.tile
                dead: false
                visible: cell.index >= 0
                onTapped: lists.open(cell.index)
                onLongPressed: page.openMenu(cell.index)
                Keys.onPressed: event => {
                    if (RemoteKeys.isLongPress(event.key)) {
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            page.openMenu(cell.index)
                    }
                }
            }
        }
    }
}
