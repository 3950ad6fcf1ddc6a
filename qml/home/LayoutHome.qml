pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Home

// The home of the layout held in the setting `layout`. With `focus` set it takes the keyboard
// focus (its first control); Up on its topmost row tells `exitUp`.
FocusScope {
    id: root

    signal exitUp

    // The view that draws the layout now.
    readonly property string view: HomeRoutes.viewShown(SettingsState.layout)
    readonly property alias loader: loader

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: root.view === "dense" ? denseHome : marqueeHome
    }

    Component {
        id: marqueeHome
        MarqueeHome {
            focus: true
            onExitUp: root.exitUp()
        }
    }
    Component {
        id: denseHome
        DenseHome {
            focus: true
            onExitUp: root.exitUp()
        }
    }
}
