import QtQuick
import Kestrovane.State
import Kestrovane.Screens
import Kestrovane.Controls

// Adding a provider: shown while no source is active, while a load runs and after a load failed.
PlaceholderPage {
    id: screen
    objectName: "setupScreen"
    title: "Connect your provider"
    facts: setupFacts.lines

    readonly property SetupFacts setupFacts: SetupFacts {
        view: RootView
    }

    PlaceholderButton {
        objectName: "demoModeButton"
        textScale: screen.textScale
        text: Tr.tr("Try demo mode")
        focus: true
        onClicked: RootView.activateDemo()
    }
}
