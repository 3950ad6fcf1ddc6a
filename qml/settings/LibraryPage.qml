import QtQuick
import Kestrovane.State
import Kestrovane.Controls
import Kestrovane.Routing

// The Library page: the switches that shape the library on every screen, the ways into the edited
// channels and the collections, and the clock of the guide. Each switch shows the value that
// applies to the current profile and writes it through the settings.
FocusScope {
    id: page
    objectName: "libraryPage"
    focus: true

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
                text: "Browsing"
            }
            SwitchRow {
                objectName: "hideAdultRow"
                width: parent.width
                focus: true
                icon: "visibility_off"
                title: Tr.tr("Hide adult categories")
                subtitle: Tr.tr("Hides categories named adult, XXX or 18+ everywhere. A convenience filter, not a parental lock.")
                value: SettingsState.hideAdult
                onChanged: on => SettingsState.setOption("hideAdult", on)
            }
            SwitchRow {
                objectName: "mergeDuplicatesRow"
                width: parent.width
                icon: "layers"
                title: Tr.tr("Merge duplicate channels")
                subtitle: Tr.tr("Shows one entry when a channel is listed several times (HD, SD, a backup). The best copy plays, and the others take over if it fails.")
                value: SettingsState.mergeDuplicates
                onChanged: on => SettingsState.setOption("mergeDuplicates", on)
            }
            SwitchRow {
                objectName: "sortAzRow"
                width: parent.width
                icon: "sort_by_alpha"
                title: Tr.tr("Sort A–Z")
                subtitle: Tr.tr("Alphabetical channels, movies, series and categories instead of the provider's order")
                value: SettingsState.sortAz
                onChanged: on => SettingsState.setOption("sortAz", on)
            }
            ActionRow {
                objectName: "editedChannelsEntry"
                width: parent.width
                actionable: true
                icon: "edit"
                title: Tr.tr("Edited channels")
                subtitle: Tr.tr("Channels you renamed, hid or pinned to the top. Undo any of them here.")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/EditedChannelsScreen.qml")
            }
            ActionRow {
                objectName: "collectionsEntry"
                width: parent.width
                actionable: true
                icon: "collections_bookmark"
                title: Tr.tr("Collections")
                subtitle: Tr.tr("Lists you name, like \"Friday movie night\". Add to one from a movie or series page.")
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/CollectionsScreen.qml")
            }

            SettingsHeader {
                width: parent.width
                text: "TV guide"
            }
            SwitchRow {
                objectName: "use24hRow"
                width: parent.width
                icon: "schedule"
                title: Tr.tr("24-hour clock")
                subtitle: SettingsState.use24h ? "Times like 18:30" : "Times like 6:30 PM"
                value: SettingsState.use24h
                onChanged: on => SettingsState.setOption("use24h", on)
            }
        }
    }
}
