pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Pinpad
import Kestrovane.Screens
import Kestrovane.Settings

// The Profiles page: the profiles with their tags (each opens its options), adding one, the
// profile picker, and the family PIN. Messages show only while the page is still shown.
FocusScope {
    id: page
    objectName: "profilesPage"
    focus: true
    readonly property alias model: profiles

    ProfilesPageModel {
        id: profiles
        profiles: ProfilesState
        app: AppState
        onRowsChanged: refocus.restart()
    }

    // The control that last had the focus on the page; when the rows are made anew (or a row goes
    // away) the focus comes back to it, or to the one nearest.
    property string lastFocused: "profileRow0"
    Timer {
        id: refocus
        interval: 0
        onTriggered: page.restoreFocus()
    }
    // On arrival (and whenever the page itself is given the focus) the control it last had, at
    // first the first profile, takes it.
    Component.onCompleted: refocus.restart()
    onActiveFocusChanged: {
        if (page.activeFocus && page.Window.activeFocusItem === page)
            refocus.restart()
    }

    Component {
        id: addDialog
        ProfileAddDialog {}
    }
    Component {
        id: editDialog
        ProfileEditDialog {}
    }
    Component {
        id: nameDialog
        ProfileNameDialog {}
    }

    // qmllint disable compiler
    function control(name: string): Item {
        if (name.startsWith("profileRow"))
            return profileList.itemAt(Number(name.slice("profileRow".length)))
        const named = { addProfileRow: addRow, whosWatchingRow: whosRow, setPinRow: setPinRow,
                        changePinRow: changePinRow, removePinRow: removePinRow }
        return named[name] || null
    }
    function usable(item: Item): bool {
        return item !== null && item.visible && item.enabled
    }
    function restoreFocus() {
        // A dialog or the PIN pad keeps the focus; the page takes it back once they are gone.
        if (Kit.host && Kit.host.count > 0) {
            refocus.interval = 150
            refocus.restart()
            return
        }
        refocus.interval = 0
        const focused = page.Window.activeFocusItem
        let inside = false
        for (let at = focused; at; at = at.parent)
            inside = inside || at === page
        let above = false
        for (let at = page.parent; at; at = at.parent)
            above = above || at === focused
        // The focus elsewhere in the window stays there; a usable control of the page keeps it.
        if (focused && !inside && !above)
            return
        if (inside && focused !== page && page.usable(focused))
            return
        let name = page.lastFocused
        let target = page.control(name)
        if (!page.usable(target) && name.startsWith("profileRow"))
            target = profileList.itemAt(Math.min(Number(name.slice("profileRow".length)), profileList.count - 1))
        if (!page.usable(target) && name === "setPinRow")
            target = changePinRow
        if (!page.usable(target) && (name === "changePinRow" || name === "removePinRow"))
            target = setPinRow
        if (!page.usable(target))
            target = profileList.itemAt(0)
        if (target)
            target.forceActiveFocus()
    }
    // Dialogs answer through script objects and promises; the page may be gone when they do.
    function toast(text: string) {
        if (page && page.visible && text.length > 0)
            Kit.toast(text)
    }
    function openSheet(component: Component, properties: var): var {
        return Kit.host ? Kit.host.open(component, properties) : null
    }
    function addProfile() {
        const sheet = page.openSheet(addDialog, { model: profiles })
        if (sheet)
            sheet.closed.connect(result => {
                if (result && page)
                    page.toast(profiles.add(result.name, result.kids))
            })
    }
    function editProfile(row: var) {
        const sheet = page.openSheet(editDialog, { model: profiles, tapped: profiles.profile(row.id) })
        if (!sheet)
            return
        sheet.closed.connect(result => {
            if (!page)
                return
            const shown = sheet.shown
            if (result === "use")
                ProfileSwitch.switchTo(page, shown.id).then(() => {
                    if (page)
                        page.afterPin()
                })
            else if (result === "rename")
                page.rename(shown)
            else if (result === "delete")
                page.deleteProfile(shown)
        })
    }
    function rename(shown: var) {
        const sheet = page.openSheet(nameDialog, { model: profiles, name: shown.name })
        if (sheet)
            sheet.closed.connect(result => {
                if (page && typeof result === "string")
                    profiles.rename(shown.id, result)
            })
    }
    function deleteProfile(shown: var) {
        Kit.confirmDialog(Tr.tr("Its My List, history and resume positions are deleted from this device."),
                          Tr.tr("Delete"), Tr.trf("Delete \"{name}\"?", [shown.name])).then(ok => {
            if (ok === true && page)
                profiles.remove(shown.id)
        })
    }
    // The PIN pad gives the focus back to nobody: the page takes it back once the pad is gone.
    function afterPin() {
        refocus.interval = 150
        refocus.restart()
    }
    function setPin() {
        Pin.askNewPin(page, Tr.tr("Choose a PIN")).then(pin => {
            if (pin !== undefined && page) {
                profiles.setPin(pin)
                page.toast("PIN set")
            }
            if (page)
                page.afterPin()
        })
    }
    function changePin() {
        Pin.askPin(page, Tr.tr("Current PIN"), "").then(ok => {
            if (ok !== true || !page) {
                if (page)
                    page.afterPin()
                return
            }
            Pin.askNewPin(page, Tr.tr("Choose a new PIN")).then(pin => {
                if (pin !== undefined && page) {
                    profiles.setPin(pin)
                    page.toast("PIN changed")
                }
                if (page)
                    page.afterPin()
            })
        })
    }
    function removePin() {
        Pin.askPin(page, Tr.tr("Current PIN"), "").then(ok => {
            if (ok === true && page && page.visible) {
                profiles.clearPin()
                page.toast("PIN removed")
            }
            if (page)
                page.afterPin()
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
                text: "Profiles"
            }
            // qmllint disable compiler
            // The rows are plain script objects.
            Repeater {
                id: profileList
                model: profiles.rows
                delegate: ProfileRow {
                    id: profileRow
                    required property var modelData
                    required property int index
                    objectName: "profileRow" + profileRow.index
                    width: rows.width
                    profileId: profileRow.modelData.id
                    name: profileRow.modelData.name
                    title: profileRow.modelData.title
                    subtitle: profileRow.modelData.subtitle
                    onTapped: page.editProfile(profileRow.modelData)
                    onFocusChange: focused => {
                        if (focused)
                            page.lastFocused = profileRow.objectName
                    }
                }
            }
            // qmllint enable compiler
            ActionRow {
                id: addRow
                objectName: "addProfileRow"
                onFocusChange: focused => {
                    if (focused)
                        page.lastFocused = "addProfileRow"
                }
                width: parent.width
                actionable: profiles.canAdd
                icon: "person_add"
                title: Tr.tr("Add a profile")
                subtitle: profiles.addSubtitle
                onTapped: page.addProfile()
            }
            ActionRow {
                id: whosRow
                objectName: "whosWatchingRow"
                onFocusChange: focused => {
                    if (focused)
                        page.lastFocused = "whosWatchingRow"
                }
                width: parent.width
                visible: profiles.count >= 2
                actionable: true
                icon: "people"
                title: Tr.tr("Who's watching?")
                subtitle: Tr.tr("Switch to another profile")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/ProfilePickerPage.qml")
            }

            SettingsHeader {
                width: parent.width
                text: "PIN lock"
            }
            ActionRow {
                id: setPinRow
                objectName: "setPinRow"
                onFocusChange: focused => {
                    if (focused)
                        page.lastFocused = "setPinRow"
                }
                width: parent.width
                visible: !profiles.hasPin
                actionable: true
                icon: "pin"
                title: Tr.tr("Set a PIN")
                subtitle: Tr.tr("Four digits. Locks Settings while a Kids profile is in use")
                onTapped: page.setPin()
            }
            ActionRow {
                id: changePinRow
                objectName: "changePinRow"
                onFocusChange: focused => {
                    if (focused)
                        page.lastFocused = "changePinRow"
                }
                width: parent.width
                visible: profiles.hasPin
                actionable: true
                icon: "lock_reset"
                title: Tr.tr("Change PIN")
                onTapped: page.changePin()
            }
            ActionRow {
                id: removePinRow
                objectName: "removePinRow"
                onFocusChange: focused => {
                    if (focused)
                        page.lastFocused = "removePinRow"
                }
                width: parent.width
                visible: profiles.hasPin
                actionable: true
                highlight: true
                icon: "lock_open"
                title: Tr.tr("Remove PIN")
                subtitle: Tr.tr("Kids profiles stay, but nothing is locked any more")
                onTapped: page.removePin()
            }
            Text {
                objectName: "pinNote"
                x: 16
                width: parent.width - 32
                topPadding: 12
                text: Tr.tr("With a PIN set: Settings are locked while a Kids profile is in use, leaving a Kids profile asks for the PIN, and a profile marked \"Needs PIN\" asks for it too. A Kids profile shows only categories that look made for children, judged by their names. This is a family lock for a shared screen, not high security.")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: TvScope.tv ? 15 : 13
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
        }
    }
}
