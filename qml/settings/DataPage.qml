pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Controls
import Kestrovane.Settings

// The Data page: the backup through the clipboard, the histories and the image cache, and the
// reset of every setting. The counts follow the application state; results go to the message bar.
FocusScope {
    id: page
    objectName: "dataPage"
    focus: true
    readonly property alias model: dataModel

    DataPageModel {
        id: dataModel
        app: AppState
        settings: SettingsState
        onMessage: text => Kit.toast(text)
    }

    // qmllint disable compiler
    // The dialog's answer is a promise; the page may be gone by the time it comes.
    // A row that has nothing left to clear cannot hold the focus: the next usable row below takes it.
    function focusAfter(row: Item) {
        if (row.enabled)
            return
        const order = [recentsRow, positionsRow, favoritesRow, imagesRow]
        for (let i = order.indexOf(row) + 1; i < order.length; ++i) {
            if (order[i].enabled) {
                order[i].forceActiveFocus()
                return
            }
        }
    }
    function askClearRecents() {
        Kit.confirmDialog(Tr.tr("The recently watched list is emptied. Resume positions stay."), Tr.tr("Clear"),
                          "Clear continue watching?").then(ok => {
            if (ok === true && page) {
                dataModel.clearRecents()
                page.focusAfter(recentsRow)
            }
        })
    }
    function askClearPositions() {
        Kit.confirmDialog(Tr.tr("Movies and episodes will start from the beginning."), Tr.tr("Clear"),
                          "Forget resume positions?").then(ok => {
            if (ok === true && page) {
                dataModel.clearPositions()
                page.focusAfter(positionsRow)
            }
        })
    }
    function askClearFavorites() {
        Kit.confirmDialog(Tr.tr("All favourites are removed."), Tr.tr("Clear"), "Clear My List?").then(ok => {
            if (ok === true && page) {
                dataModel.clearFavorites()
                page.focusAfter(favoritesRow)
            }
        })
    }
    function askReset() {
        Kit.confirmDialog(Tr.tr("Every option on these pages returns to its default."), Tr.tr("Reset"),
                          Tr.tr("Reset all settings?")).then(ok => {
            if (ok === true && page)
                dataModel.resetSettings()
        })
    }
    // qmllint enable compiler

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: rows.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: rows
            x: 12
            width: Math.min(flick.width - 24, 900)
            spacing: 4

            SettingsHeader {
                width: parent.width
                text: "Backup"
            }
            ActionRow {
                objectName: "copyBackupRow"
                width: parent.width
                focus: true
                actionable: true
                icon: "content_copy"
                title: Tr.tr("Copy backup to clipboard")
                subtitle: Tr.tr("Sources (without passwords), settings, My List and resume positions. API keys are never included.")
                onTapped: dataModel.copyBackup()
            }
            ActionRow {
                objectName: "restoreBackupRow"
                width: parent.width
                actionable: true
                icon: "content_paste"
                title: Tr.tr("Restore backup from clipboard")
                subtitle: Tr.tr("Merges into what you have now")
                onTapped: dataModel.restoreBackup()
            }

            SettingsHeader {
                width: parent.width
                text: "History"
            }
            ActionRow {
                id: recentsRow
                objectName: "clearRecentsRow"
                width: parent.width
                actionable: dataModel.recentsCount > 0
                icon: "history"
                title: "Clear \"continue watching\""
                subtitle: dataModel.recentsText
                onTapped: page.askClearRecents()
            }
            ActionRow {
                id: positionsRow
                objectName: "clearPositionsRow"
                width: parent.width
                actionable: dataModel.positionsCount > 0
                icon: "restart_alt"
                title: Tr.tr("Forget resume positions")
                subtitle: dataModel.positionsText
                onTapped: page.askClearPositions()
            }
            ActionRow {
                id: favoritesRow
                objectName: "clearFavoritesRow"
                width: parent.width
                actionable: dataModel.favoritesCount > 0
                icon: "bookmark_remove"
                title: Tr.tr("Clear My List")
                subtitle: dataModel.favoritesText
                onTapped: page.askClearFavorites()
            }
            ActionRow {
                id: imagesRow
                objectName: "clearImagesRow"
                width: parent.width
                actionable: true
                icon: "hide_image"
                title: Tr.tr("Clear image cache")
                subtitle: Tr.tr("Posters and logos are downloaded again when needed")
                onTapped: dataModel.clearImageCache()
            }

            SettingsHeader {
                width: parent.width
                text: "Reset"
            }
            ActionRow {
                objectName: "resetSettingsRow"
                width: parent.width
                actionable: true
                highlight: true
                icon: "settings_backup_restore"
                title: Tr.tr("Reset all settings")
                subtitle: Tr.tr("Back to defaults. Sources, My List and history are kept.")
                onTapped: page.askReset()
            }
        }
    }
}
