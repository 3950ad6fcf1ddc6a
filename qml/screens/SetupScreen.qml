import QtQuick
import Kestrovane.State
import Kestrovane.Screens

// Adding a provider: shown while no source is active, while a load runs and after a load failed.
PlaceholderPage {
    id: screen
    objectName: "setupScreen"
    title: "Setup"
    facts: setupFacts.lines

    readonly property SetupFacts setupFacts: SetupFacts {
        view: RootView
    }

    PlaceholderButton {
        objectName: "demoModeButton"
        textScale: screen.textScale
        text: "Try demo mode"
        focus: true
        onClicked: RootView.activateDemo()
    }
}
