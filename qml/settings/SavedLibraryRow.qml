import QtQuick
import Kestrovane.State
import Kestrovane.Controls
import Kestrovane.Settings

// The saved copy of the library: what it is doing (shown while it refreshes, the last refresh's
// failure, or kept for a quick start), its size, and a tap that deletes it.
ActionRow {
    id: row
    objectName: "savedLibraryRow"
    readonly property alias model: saved

    SavedLibraryModel {
        id: saved
        app: AppState
        onMessage: text => Kit.toast(text)
    }

    actionable: !saved.clearing
    icon: "delete_sweep"
    title: Tr.tr("Clear saved library")
    subtitle: saved.subtitle
    onTapped: saved.clear()
}
