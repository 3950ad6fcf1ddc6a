pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Sync

// The Sync page: what sync does, signing in to the user's own sync server or creating an account
// there and, once signed in, the account, a run on request, automatic sync, the password, signing
// out and deleting the account. It keeps no state: the rows follow the sync state.
// Embedded (inside the settings screen, which draws the title and the background): no title bar,
// no background of its own, the arrows may leave it, and it takes the focus back after a change
// of its rows only while the focus was on it.
Rectangle {
    id: page
    objectName: "syncScreen"
    property bool embedded: false
    readonly property alias model: sync
    readonly property bool tv: TvScope.tv
    // The arrows stay on this page (unless embedded).
    Nav.trap: !page.embedded
    // The row to focus again once the rows are made anew ("" for none, "first" for the first).
    property string focusKey: "first"
    // While the page puts the focus back: a row that takes it in place of a disabled one (Sync
    // now while it runs) does not become the row to come back to.
    property bool restoring: false

    color: page.embedded ? "transparent" : Theme.bg

    SyncPageModel {
        id: sync
        sync: SyncState
        onRowsChanged: refocus.restart()
    }

    // Once the rows are made anew (after the current event), the focus goes back.
    Timer {
        id: refocus
        interval: 0
        onTriggered: page.restoreFocus()
    }

    function rowAt(index: int): SyncRow {
        return index >= 0 ? rows.itemAt(index) as SyncRow : null
    }

    // Focuses the first row from `from` on that can take the focus; false when none can.
    function focusFrom(from: int): bool {
        var i = from
        while (i < rows.count) {
            var r = page.rowAt(i)
            if (r && r.focusable) {
                // Falling forward past the wanted row: it stays the row to come back to.
                page.restoring = i > from && sync.indexOf(page.focusKey) >= 0
                var taken = r.focusControl()
                page.restoring = false
                if (taken)
                    return true
            }
            i = i + 1
        }
        return false
    }

    // Whether the focus is on this page, or fell back from a row of it to a scope around it.
    // qmllint disable compiler
    function holdsFocus(): bool {
        const f = page.Window.activeFocusItem
        if (f === null)
            return true
        for (var p = f; p !== null; p = p.parent) {
            if (p === page)
                return true
        }
        for (var q = page.parent; q !== null; q = q.parent) {
            if (q === f)
                return true
        }
        return false
    }
    // qmllint enable compiler

    // The row that had the focus, else the next one that can take it, else the first, else Back.
    function restoreFocus() {
        const wanted = page.focusKey
        if (wanted.length === 0)
            return
        if (page.embedded && !page.holdsFocus())
            return
        // A dialog above the page keeps the focus; the page takes it back once the dialog is gone.
        if (page.dialogOpen()) {
            refocus.interval = 150
            refocus.restart()
            return
        }
        refocus.interval = 0
        const from = wanted === "first" ? 0 : Math.max(0, sync.indexOf(wanted))
        if (page.focusFrom(from))
            return
        const first = page.rowAt(sync.indexOf(sync.firstActionable()))
        if ((!first || !first.focusControl()) && !page.embedded)
            backButton.forceActiveFocus()
    }

    function reveal(item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 16 < flick.contentY)
            flick.contentY = Math.max(0, top - 16)
        else if (bottom + 16 > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, bottom + 16 - flick.height))
    }

    // qmllint disable compiler
    function dialogOpen(): bool {
        return Kit.host !== null && Kit.host.count > 0
    }
    function openDialog(component: Component, properties: var): var {
        return Kit.host ? Kit.host.open(component, properties) : null
    }
    function activate(key: string) {
        if (key === "signIn" || key === "create")
            page.openDialog(accountDialog, { create: key === "create" })
        else if (key === "syncNow")
            sync.syncNow()
        else if (key === "changePassword")
            page.openDialog(passwordDialog, {})
        else if (key === "delete")
            page.openDialog(deleteDialog, {})
        else if (key === "signOut")
            Kit.confirmDialog(Tr.tr("This device keeps everything it has and stops syncing. Other devices are not affected."),
                              Tr.tr("Sign out"), Tr.tr("Sign out?")).then(ok => {
                if (ok === true)
                    sync.signOut()
            })
    }
    // qmllint enable compiler

    Component {
        id: accountDialog
        AccountDialog {}
    }
    Component {
        id: passwordDialog
        ChangePasswordDialog {}
    }
    Component {
        id: deleteDialog
        DeleteAccountDialog {}
    }

    Component.onCompleted: refocus.restart()

    TvSafe {
        // Embedded, the settings screen keeps the TV margins already.
        anchors.fill: parent
        anchors.leftMargin: page.embedded && page.tv ? -44 : 0
        anchors.rightMargin: page.embedded && page.tv ? -44 : 0
        anchors.topMargin: page.embedded && page.tv ? -28 : 0
        anchors.bottomMargin: page.embedded && page.tv ? -28 : 0

        Item {
            id: topBar
            visible: !page.embedded
            width: parent.width
            height: page.embedded ? 12 : 64
            TvButton {
                id: backButton
                objectName: "syncBackButton"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                semanticsLabel: Tr.tr("Back")
                onTapped: Pages.pop()
                onFocusChange: focused => {
                    if (focused) {
                        page.focusKey = ""
                        flick.contentY = 0
                    }
                }
            }
            Text {
                anchors.left: backButton.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("Sync")
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: page.tv ? 26 : 22
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.topMargin: topBar.height
            contentWidth: width
            contentHeight: list.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: list
                x: 12
                width: Math.min(flick.width - 24, 900)
                spacing: 4
                Repeater {
                    id: rows
                    model: sync.rows
                    delegate: SyncRow {
                        id: syncRow
                        width: list.width
                        onActivated: key => page.activate(key)
                        onToggled: on => sync.setAuto(on)
                        onFocusChange: focused => {
                            if (focused) {
                                if (!page.restoring)
                                    page.focusKey = syncRow.key
                                page.reveal(syncRow)
                            }
                        }
                    }
                }
            }
        }
    }
}
