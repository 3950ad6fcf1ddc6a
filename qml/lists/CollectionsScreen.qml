pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Sheets
import Kestrovane.Lists

// Every collection of the profile, in stored order: its name, how many of its titles the library
// shows and how many it keeps, a menu to rename or delete it; choosing a row opens the
// collection. The last row makes a new one. The first row takes the focus on arrival.
Rectangle {
    id: page
    objectName: "collectionsScreen"
    readonly property alias model: collections
    readonly property bool tv: TvScope.tv
    property bool alive: true
    // The row to focus again once the rows are made anew (its name), or "".
    property string focusName: ""
    Nav.trap: true

    color: Theme.bg

    CollectionsModel {
        id: collections
        onChanged: refocus.restart()
    }

    Component.onCompleted: arrival.start()
    Component.onDestruction: page.alive = false
    Timer {
        id: arrival
        interval: 0
        onTriggered: page.focusRow(0)
    }
    // After the rows are made anew the focus goes back to the same collection, else to the first.
    Timer {
        id: refocus
        interval: 0
        onTriggered: {
            if (page.focusName.length === 0)
                return
            var name = page.focusName
            page.focusName = ""
            page.focusRow(page.indexOfName(name))
        }
    }

    // qmllint disable
    // The rows are made by the repeater (plain items to the tools).
    function indexOfName(name: string): int {
        for (let i = 0; i < rowsRepeater.count; ++i)
            if (rowsRepeater.itemAt(i).name === name)
                return i
        return -1
    }

    function focusRow(index: int) {
        if (rowsRepeater.count === 0)
            newRow.forceActiveFocus()
        else
            rowsRepeater.itemAt(index >= 0 && index < rowsRepeater.count ? index : 0).focusMain()
    }
    // qmllint enable

    function reveal(item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 16 < flick.contentY)
            flick.contentY = Math.max(0, top - 16)
        else if (bottom + 16 > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, bottom + 16 - flick.height))
    }

    Component {
        id: rowMenu
        PopupMenu {}
    }

    // qmllint disable compiler
    // The sheets and the dialogs answer through script objects and promises.
    function newCollection() {
        Sheets.askCollectionName("", Tr.tr("New collection")).then(name => {
            if (name === undefined || name.length === 0 || !page.alive)
                return
            const refused = collections.create(name)
            if (refused.length > 0)
                Kit.toast(refused)
        })
    }

    function openRowMenu(name: string, opener: Item) {
        const sheet = Sheets.open(rowMenu, { opener: opener, entries: [
                                                 { id: "rename", title: Tr.tr("Rename") },
                                                 { id: "delete", title: Tr.tr("Delete") }] })
        if (sheet)
            sheet.closed.connect(entry => {
                if (entry === "rename")
                    page.rename(name)
                else if (entry === "delete")
                    page.remove(name)
            })
    }

    function rename(name: string) {
        Sheets.askCollectionName(name, Tr.tr("Rename collection")).then(text => {
            if (text === undefined || text.length === 0 || !page.alive)
                return
            page.focusName = text
            const refused = collections.rename(name, text)
            if (refused.length > 0) {
                page.focusName = ""
                Kit.toast(refused)
            }
        })
    }

    function remove(name: string) {
        Kit.confirmDialog(Tr.tr("The items stay in your library."), Tr.tr("Delete"),
                          collections.deleteQuestion(name)).then(ok => {
            if (ok === true && page.alive) {
                page.focusName = "-"
                collections.remove(name)
            }
        })
    }
    // qmllint enable compiler

    component CollectionRow: Item {
        id: row
        required property var modelData
        required property int index
        // qmllint disable compiler
        readonly property string name: row.modelData.name
        readonly property string subtitle: row.modelData.subtitle
        // qmllint enable compiler
        function focusMain() {
            main.forceActiveFocus()
        }
        width: parent ? parent.width : 0
        height: main.height
        SettingsRow {
            id: main
            objectName: "collectionRow" + row.index
            width: parent.width - menuButton.width - 8
            icon: "collections_bookmark"
            iconColor: Theme.accent
            title: row.name
            subtitle: row.subtitle
            onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/CollectionScreen.qml", { name: row.name })
            onFocusChange: focused => {
                if (focused)
                    page.reveal(row)
            }
        }
        TvButton {
            id: menuButton
            objectName: "collectionMenu" + row.index
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "more_vert"
            semanticsLabel: Tr.tr("Rename") + ", " + Tr.tr("Delete")
            onTapped: page.openRowMenu(row.name, menuButton)
            onFocusChange: focused => {
                if (focused)
                    page.reveal(row)
            }
        }
    }

    TvSafe {
        anchors.fill: parent

        TopBar {
            id: topBar
            width: parent.width
            title: Tr.tr("Collections")
        }

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.topMargin: topBar.height
            contentWidth: width
            contentHeight: column.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                x: 12
                width: Math.min(flick.width - 24, 760)
                spacing: 4

                Text {
                    objectName: "collectionsHint"
                    visible: collections.count === 0
                    x: 12
                    width: parent.width - 24
                    topPadding: 12
                    bottomPadding: 12
                    text: Tr.tr("A collection is a list you name, like \"Friday movie night\" or \"Kids\".\nOpen a movie or a series and choose Add to collection.")
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: page.tv ? 18 : 15
                    wrapMode: Text.Wrap
                    lineHeight: 1.4
                }
                Repeater {
                    id: rowsRepeater
                    model: collections.rows
                    delegate: CollectionRow {}
                }
                SettingsRow {
                    id: newRow
                    objectName: "newCollectionRow"
                    width: parent.width
                    icon: "add"
                    iconColor: Theme.accent
                    title: Tr.tr("New collection")
                    onTapped: page.newCollection()
                    onFocusChange: focused => {
                        if (focused)
                            page.reveal(newRow)
                    }
                }
            }
        }
    }
}
