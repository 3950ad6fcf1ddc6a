import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// The options of one profile, under its name: use it, rename it, its three switches (saved at
// once; "Needs PIN to open" only while a PIN is set) and deleting it (only while there are two or
// more profiles). The profile is read again on every change (the one tapped when it has gone).
// Closes with "use", "rename" or "delete" for the page to go on; with nothing when dismissed.
Sheet {
    id: dialog
    objectName: "profileEditDialog"
    required property ProfilesPageModel model
    required property var tapped
    readonly property bool tv: TvScope.tv
    panelWidth: 560

    // qmllint disable compiler
    readonly property var shown: {
        const rows = dialog.model.rows
        const found = dialog.model.profile(dialog.tapped.id)
        return rows && found.found ? found : dialog.tapped
    }
    // qmllint enable compiler
    readonly property string shownName: String(dialog.shown.name) // qmllint disable compiler

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 4

        Text {
            width: parent.width
            bottomPadding: 12
            text: dialog.shownName
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        ActionRow {
            objectName: "useProfileRow"
            width: parent.width
            visible: dialog.shown.current !== true // qmllint disable compiler
            actionable: true
            autofocus: visible
            icon: "switch_account"
            title: Tr.tr("Use this profile")
            onTapped: dialog.close("use")
        }
        ActionRow {
            objectName: "renameProfileRow"
            width: parent.width
            actionable: true
            autofocus: dialog.shown.current === true // qmllint disable compiler
            icon: "edit"
            title: Tr.tr("Rename")
            onTapped: dialog.close("rename")
        }
        SwitchRow {
            objectName: "kidsSwitch"
            width: parent.width
            icon: "child_care"
            title: Tr.tr("Kids profile")
            subtitle: Tr.tr("Only child-friendly categories")
            value: dialog.shown.kids === true // qmllint disable compiler
            onChanged: on => dialog.model.setFlag(dialog.tapped.id, "kids", on) // qmllint disable compiler
        }
        SwitchRow {
            objectName: "ownSettingsSwitch"
            width: parent.width
            icon: "tune"
            title: Tr.tr("Own settings")
            subtitle: Tr.tr("Its own layout, text size, languages, subtitles and filters")
            value: dialog.shown.ownSettings === true // qmllint disable compiler
            onChanged: on => dialog.model.setFlag(dialog.tapped.id, "ownSettings", on) // qmllint disable compiler
        }
        SwitchRow {
            objectName: "lockedSwitch"
            width: parent.width
            visible: dialog.model.hasPin
            icon: "lock"
            title: Tr.tr("Needs PIN to open")
            value: dialog.shown.locked === true // qmllint disable compiler
            onChanged: on => dialog.model.setFlag(dialog.tapped.id, "locked", on) // qmllint disable compiler
        }
        ActionRow {
            objectName: "deleteProfileRow"
            width: parent.width
            visible: dialog.model.count >= 2
            actionable: true
            icon: "delete"
            iconColor: "#E5484D"
            accentColor: "#E5484D"
            title: Tr.tr("Delete")
            onTapped: dialog.close("delete")
        }
        Item {
            width: 1
            height: 12
        }
    }
}
