import QtQuick
import Kestrovane.State
import Kestrovane.Home

// The home of the layout held in the setting `layout`. With `focus` set it takes the keyboard
// focus (its first control); Up on its topmost row tells `exitUp`.
FocusScope {
    id: root

    signal exitUp

    // The view that draws the layout now: the marquee home or the dense home.
    readonly property string view: HomeRoutes.viewShown(SettingsState.layout)
    readonly property alias shelves: shelves

    ShelfHome {
        id: shelves
        anchors.fill: parent
        focus: true
        home: root.view === "dense" ? "dense" : "marquee"
        onExitUp: root.exitUp()
    }
}
