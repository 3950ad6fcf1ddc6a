import QtQuick
import Kestrovane.State

// Adding a provider: shown while no source is active, while a load runs and after a load failed.
PlaceholderPage {
    id: screen
    objectName: "setupScreen"
    title: "Setup"
    facts: {
        const out = []
        if (RootView.currentSource.length > 0)
            out.push("Source: " + RootView.currentSource)
        if (RootView.loading)
            out.push("Loading…")
        if (RootView.error.length > 0)
            out.push(RootView.error)
        if (out.length === 0)
            out.push("No provider is active.")
        return out
    }

    PlaceholderButton {
        objectName: "demoModeButton"
        textScale: screen.textScale
        text: "Try demo mode"
        focus: true
        onClicked: RootView.activateDemo()
    }
}
