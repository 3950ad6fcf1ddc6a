pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Screens
import Kestrovane.Settings

// "Source & library": the provider in use and the size of its library, the provider account,
// reloading the library or the guide, the live-channel check, and the saved sources (the main
// one, others in the same library, a password still needed here, removal). The page keeps nothing:
// the model follows the application state and the settings.
FocusScope {
    id: page
    objectName: "sourcePage"
    focus: true
    readonly property alias model: vm
    readonly property bool tv: TvScope.tv
    readonly property real rowWidth: Math.min(flick.width - 32, 760)

    SourcePageModel {
        id: vm
        app: AppState
        settings: SettingsState
    }

    // qmllint disable compiler
    function askRemove(name: string) {
        Kit.confirmDialog(Tr.tr("The saved login is deleted from this device."), Tr.tr("Remove"),
                          vm.removeTitle(name)).then(ok => {
            if (ok === true)
                vm.remove(name)
        })
    }
    function askPassword(name: string) {
        if (!Kit.host)
            return
        const sheet = Kit.host.open(passwordDialog, { sourceName: name })
        if (sheet)
            sheet.closed.connect(result => {
                if (typeof result === "string" && result.length > 0)
                    vm.setPassword(name, result)
            })
    }
    // qmllint enable compiler
    function tapSource(name: string) {
        if (vm.tapSource(name) === "password")
            page.askPassword(name)
    }
    function reloadGuide() {
        const message = vm.reloadGuide()
        if (message.length > 0)
            Kit.toast(message)
    }

    // The check row gives way to the progress tile while a check runs, and back: when the focus
    // was on the one that went (or fell back to the page), it moves to the other.
    readonly property bool checking: vm.checking
    // Whether there is a current source, as a property of its own: the first rows' focus follows
    // it only when it changes, not on every notification of the page's state.
    readonly property bool hasCurrent: vm.hasCurrent
    onCheckingChanged: checkFocus.restart()
    Timer {
        id: checkFocus
        interval: 0
        onTriggered: page.moveCheckFocus()
    }
    // qmllint disable compiler
    function moveCheckFocus() {
        const f = page.Window.activeFocusItem
        if (f !== null && f !== page && f !== checkRow && f !== progressTile.stopButton)
            return
        if (page.checking)
            progressTile.stopButton.forceActiveFocus()
        else if (checkRow.enabled)
            checkRow.forceActiveFocus()
    }
    // qmllint enable compiler

    Component {
        id: passwordDialog
        SourcePasswordDialog {}
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 16
            width: page.rowWidth
            spacing: 4

            SettingsHeader {
                width: parent.width
                text: "Current source"
            }
            // Information only: it takes no focus.
            SettingsRow {
                objectName: "currentSourceTile"
                width: parent.width
                Nav.focusable: false
                activeFocusOnTab: false
                icon: "dns"
                title: vm.currentTitle
                subtitle: vm.currentType + "\n" + vm.currentCounts
                subtitleLines: 2
            }
            SettingsRow {
                objectName: "accountTile"
                visible: vm.hasAccount
                width: parent.width
                Nav.focusable: false
                activeFocusOnTab: false
                icon: "shield"
                iconColor: vm.accountWarn ? Theme.accent2 : Theme.muted
                title: Tr.tr("Account")
                subtitle: vm.accountText
                subtitleLines: 3
            }
            ActionRow {
                objectName: "reloadLibraryRow"
                width: parent.width
                // The first control that can take the focus holds it on arrival.
                focus: page.hasCurrent
                actionable: page.hasCurrent
                icon: "refresh"
                title: Tr.tr("Reload library")
                subtitle: Tr.tr("Fetch channels, movies and series again")
                onTapped: vm.reload()
            }
            SavedLibraryRow {
                width: parent.width
            }
            ActionRow {
                objectName: "reloadGuideRow"
                width: parent.width
                actionable: vm.hasGuide
                icon: "timeline"
                title: Tr.tr("Reload TV guide")
                subtitle: vm.guideSubtitle
                onTapped: page.reloadGuide()
            }

            SettingsHeader {
                width: parent.width
                text: "Channel check"
            }
            CheckProgressTile {
                id: progressTile
                objectName: "checkProgress"
                visible: vm.checking
                width: parent.width
                title: vm.progressTitle
                progress: vm.progress
                offline: vm.progressOffline
                onStop: vm.stopCheck()
            }
            ActionRow {
                id: checkRow
                objectName: "checkRow"
                visible: !vm.checking
                width: parent.width
                actionable: vm.canCheck
                icon: "checklist"
                title: vm.checkTitle
                subtitle: vm.checkSubtitle
                subtitleLines: 2
                onTapped: vm.checkLive()
            }
            SwitchRow {
                objectName: "hideDeadRow"
                width: parent.width
                focus: !page.hasCurrent
                icon: "visibility_off"
                title: Tr.tr("Hide offline channels")
                subtitle: vm.hideDeadSubtitle
                value: vm.hideDead
                onChanged: on => vm.setHideDead(on)
            }
            ActionRow {
                objectName: "forgetCheckRow"
                visible: vm.showForget
                width: parent.width
                actionable: true
                icon: "restart_alt"
                title: Tr.tr("Forget check results")
                subtitle: Tr.tr("Shows every channel again")
                onTapped: vm.forgetCheck()
            }

            SettingsHeader {
                width: parent.width
                text: "Saved sources"
            }
            Text {
                objectName: "noSavedSources"
                visible: vm.sources.length === 0
                x: 16
                width: parent.width - 32
                topPadding: 8
                bottomPadding: 8
                text: Tr.tr("No saved sources")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: page.tv ? 17 : 15
            }
            Repeater {
                model: vm.sources
                delegate: SavedSourceTile {
                    width: column.width
                    onChosen: name => page.tapSource(name)
                    onExtraToggled: (name, on) => vm.setExtra(name, on)
                    onRemoveAsked: name => page.askRemove(name)
                }
            }
            Text {
                objectName: "savedSourcesHelp"
                visible: vm.showHelp
                x: 16
                width: parent.width - 32
                topPadding: 4
                bottomPadding: 8
                text: Tr.tr("Tap a source to make it the main one. The switch on the others adds them to the same library, so channels, movies and guides from all of them are listed together. My List and history stay with the main source.")
                color: Theme.muted
                wrapMode: Text.Wrap
                lineHeight: 1.4
                font.family: Theme.textFont
                font.pixelSize: 13
            }
            ActionRow {
                objectName: "addFreeRow"
                width: parent.width
                actionable: true
                icon: "public"
                title: Tr.tr("Add free public channels")
                subtitle: Tr.tr("Browse public lists by category, country or language and add as many as you like")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/FreePlaylistsPage.qml")
            }
            ActionRow {
                objectName: "addSourceRow"
                width: parent.width
                actionable: true
                icon: "add"
                title: Tr.tr("Add another source")
                subtitle: Tr.tr("Opens the connect screen; your saved sources stay")
                onTapped: vm.addAnother()
            }
        }
    }
}
