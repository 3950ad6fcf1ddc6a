pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pickers
import Kestrovane.Routing
import Kestrovane.Update

// The look of the application: the layout and colour choosers, one under the other, scrolled so
// that the focused card or control stays in view; then the rows of more settings, among them the
// update check, which opens the update dialog for a newer release.
FocusScope {
    id: page
    objectName: "lookTab"
    focus: true

    function reveal(item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 24 < flick.contentY)
            flick.contentY = Math.max(0, top - 24)
        else if (bottom + 24 > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom + 24 - flick.height)
    }

    component Heading: Text {
        x: 16
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 24
        font.weight: Font.ExtraBold
    }

    UpdateCheck {
        id: updateCheck
        // The row gives up the focus to the page while it is disabled, and takes it back when the
        // check ends (before a newer release opens the dialog, which hands it back on closing).
        onCheckingChanged: {
            var focusItem = page.Window.activeFocusItem
            if (!updateCheck.checking && (focusItem === page || focusItem === null))
                updateEntry.forceActiveFocus()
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

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: flick.width
            topPadding: 16
            spacing: 8

            Heading {
                text: Tr.tr("Layout")
            }
            LayoutPicker {
                width: parent.width
                onReveal: item => page.reveal(item)
            }
            Heading {
                text: Tr.tr("Colors")
            }
            ThemePicker {
                width: parent.width
                onReveal: item => page.reveal(item)
            }
            Heading {
                text: Tr.tr("More settings")
            }
            SettingsRow {
                id: syncEntry
                objectName: "syncEntry"
                x: 16
                width: Math.min(parent.width - 32, 640)
                icon: "sync"
                title: Tr.tr("Sync")
                subtitle: SyncState.signedIn ? SyncState.email : Tr.tr("Keep your settings and lists the same on all your devices")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Sync/SyncScreen.qml")
                onFocusChange: focused => {
                    if (focused)
                        page.reveal(syncEntry)
                }
            }
            SettingsRow {
                id: updateEntry
                objectName: "updateEntry"
                x: 16
                width: Math.min(parent.width - 32, 640)
                enabled: !updateCheck.checking
                icon: updateCheck.checking ? "hourglass_empty" : "system_update"
                title: Tr.tr("Check for updates")
                subtitle: Tr.tr("Looks for a newer release on the Kestrovane website")
                onTapped: updateCheck.check()
                onFocusChange: focused => {
                    if (focused)
                        page.reveal(updateEntry)
                }
            }
            SettingsRow {
                id: editedEntry
                objectName: "editedChannelsEntry"
                x: 16
                width: Math.min(parent.width - 32, 640)
                icon: "edit"
                title: Tr.tr("Edited channels")
                subtitle: Tr.tr("Renamed, hidden and pinned channels")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/EditedChannelsScreen.qml")
                onFocusChange: focused => {
                    if (focused)
                        page.reveal(editedEntry)
                }
            }
            SettingsRow {
                id: shadersEntry
                objectName: "shadersEntry"
                x: 16
                width: Math.min(parent.width - 32, 640)
                icon: "auto_awesome"
                title: Tr.tr("Shaders")
                subtitle: Tr.tr("GLSL shaders of the full-screen player")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/ShaderScreen.qml")
                onFocusChange: focused => {
                    if (focused)
                        page.reveal(shadersEntry)
                }
            }
            SettingsRow {
                id: myListsEntry
                objectName: "myListsEntry"
                x: 16
                width: Math.min(parent.width - 32, 640)
                icon: "bookmarks"
                title: Tr.tr("My lists")
                subtitle: Tr.tr("My list and your own lists")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml")
                onFocusChange: focused => {
                    if (focused)
                        page.reveal(myListsEntry)
                }
            }
            SettingsRow {
                id: collectionsEntry
                objectName: "collectionsEntry"
                x: 16
                width: Math.min(parent.width - 32, 640)
                icon: "collections_bookmark"
                title: Tr.tr("Collections")
                subtitle: Tr.tr("Name, rename and delete your collections")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/CollectionsScreen.qml")
                onFocusChange: focused => {
                    if (focused)
                        page.reveal(collectionsEntry)
                }
            }
        }
    }
}
