import QtQuick
import Kestrovane.State
import Kestrovane.Home

// The home of the layout held in the setting `layout`. With `focus` set it takes the keyboard
// focus (its first control); Up on its topmost row tells `exitUp`.
FocusScope {
    id: root

    signal exitUp

    // The view that draws the layout now ("marquee", "dense", "spotlight", "CableHome", ...).
    readonly property string view: HomeRoutes.viewShown(SettingsState.layout)
    // The view drawn now; the shelf home while the marquee or dense home is drawn.
    readonly property Item current: loader.item as Item
    readonly property ShelfHome shelves: loader.item as ShelfHome

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        source: HomeRoutes.viewFile(SettingsState.layout)
        // The loader holds the focus only to hand it on to the view it shows.
        onActiveFocusChanged: if (activeFocus && item) (item as Item).forceActiveFocus()
        onLoaded: if (activeFocus) (item as Item).forceActiveFocus()
    }

    Binding {
        target: root.shelves
        property: "home"
        value: root.view === "dense" ? "dense" : "marquee"
        when: root.shelves !== null
    }
    // Up on the topmost row of a view that tells it.
    Connections {
        target: root.current
        ignoreUnknownSignals: true
        function onExitUp() {
            root.exitUp()
        }
    }
}
