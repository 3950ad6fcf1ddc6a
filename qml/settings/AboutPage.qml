pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Update
import Kestrovane.Settings

// The version, the update check, the project's website, the first-run steps again, the playback
// log, the diagnostics for support requests and the open-source licences. The version
// information is asked for once, when the page first shows; until it arrives the version reads
// "…" and the rows that need it wait.
FocusScope {
    id: page
    objectName: "aboutPage"
    focus: true
    readonly property alias model: about
    readonly property alias updateCheck: updateCheck
    readonly property real rowWidth: Math.min(flick.width - 24, 1200)

    AboutPageModel {
        id: about
        app: AppState
        settings: SettingsState
        // The first row waited for the version information: it takes the focus once that is there.
        onLoadedChanged: {
            var focusItem = page.Window.activeFocusItem
            if (page.activeFocus && (focusItem === page || focusItem === flick))
                updateRow.forceActiveFocus()
        }
    }
    Component.onCompleted: about.load()

    UpdateCheck {
        id: updateCheck
        // The row gives up the focus while it is disabled and takes it back when the check ends
        // (before a newer release opens the dialog, which hands it back on closing).
        onCheckingChanged: {
            var focusItem = page.Window.activeFocusItem
            if (!updateCheck.checking && (focusItem === page || focusItem === null || focusItem === flick))
                updateRow.forceActiveFocus()
        }
        onAvailable: info => {
            if (Kit.host)
                Kit.host.open(updateDialog, { info: info }) // qmllint disable compiler
        }
        onMessage: text => Kit.toast(text)
    }
    Component {
        id: updateDialog
        UpdateDialog {}
    }
    Component {
        id: logDialog
        PlaybackLogDialog {}
    }
    Component {
        id: licensesDialog
        LicensesDialog {}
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
    function openDialog(component: Component, properties: var) {
        if (Kit.host)
            Kit.host.open(component, properties)
    }
    // qmllint enable compiler

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 12
            width: page.rowWidth
            spacing: 4

            SettingsHeader {
                width: parent.width
                text: "Kestrovane"
            }
            InfoRow {
                objectName: "versionRow"
                width: parent.width
                label: "Version"
                value: about.versionText
            }
            ActionRow {
                id: updateRow
                objectName: "updateEntry"
                width: parent.width
                focus: true
                actionable: about.loaded && !updateCheck.checking
                icon: updateCheck.checking ? "hourglass_empty" : "system_update"
                title: Tr.tr("Check for updates")
                subtitle: Tr.tr("Looks for a newer release on the Kestrovane website")
                onTapped: updateCheck.check()
                onFocusChange: focused => {
                    if (focused)
                        page.reveal(updateRow)
                }
            }
            ActionRow {
                objectName: "downloadsRow"
                width: parent.width
                actionable: true
                icon: "new_releases"
                title: Tr.tr("Release notes & downloads")
                onTapped: about.openDownloads()
            }
            ActionRow {
                objectName: "setupAgainRow"
                width: parent.width
                actionable: true
                icon: "restart_alt"
                title: Tr.tr("Run setup again")
                subtitle: Tr.tr("The first-run steps: screen, look and playback defaults")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/SetupAgainPage.qml")
            }
            SettingsHeader {
                width: parent.width
                text: "Support"
            }
            ActionRow {
                objectName: "reportRow"
                width: parent.width
                actionable: true
                icon: "bug_report"
                title: Tr.tr("Report a problem")
                subtitle: Tr.tr("Opens the Kestrovane website. Tip: copy diagnostics first and paste them in.")
                onTapped: about.openWebsite()
            }
            ActionRow {
                objectName: "playbackLogRow"
                width: parent.width
                actionable: true
                icon: "receipt_long"
                title: Tr.tr("Playback log")
                subtitle: Tr.tr("What the player did last time, to find out why a video would not play")
                onTapped: page.openDialog(logDialog, { log: about.playbackLog(), model: about })
            }
            ActionRow {
                objectName: "diagnosticsRow"
                width: parent.width
                actionable: about.loaded
                icon: "content_copy"
                title: Tr.tr("Copy diagnostics")
                subtitle: Tr.tr("Version, platform and settings. No logins, addresses or keys.")
                onTapped: {
                    if (about.copyDiagnostics())
                        Kit.toast("Diagnostics copied")
                }
            }
            ActionRow {
                objectName: "licensesRow"
                width: parent.width
                actionable: true
                icon: "gavel"
                title: Tr.tr("Open-source licenses")
                onTapped: page.openDialog(licensesDialog, { version: about.versionText, components: about.components })
            }
            // A note, not a control.
            Item {
                objectName: "playerOnlyNote"
                width: parent.width
                height: note.implicitHeight + 24
                // Lined up with the rows' icons and titles (inside their 3-px focus ring).
                Icon {
                    x: 19
                    y: 14
                    name: "info"
                    color: Theme.muted
                }
                Column {
                    id: note
                    anchors.left: parent.left
                    anchors.leftMargin: 59
                    anchors.right: parent.right
                    anchors.rightMargin: 19
                    y: 12
                    spacing: 2
                    Text {
                        width: parent.width
                        text: Tr.tr("Kestrovane is a player only")
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: TvScope.tv ? 18 : 16
                        wrapMode: Text.Wrap
                    }
                    Text {
                        width: parent.width
                        text: Tr.tr("No content is included. Use services you are licensed to watch.")
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: TvScope.tv ? 15 : 13
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
