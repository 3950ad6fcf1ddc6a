import QtQuick
import Kestrovane.State
import Kestrovane.Routing
import Kestrovane.Screens

// The first-run steps opened again from the settings, over them: the last step only says that all
// is set and its button reads "Done"; finishing or skipping closes the page.
OnboardingScreen {
    objectName: "setupAgainPage"
    fromSettings: true
    textScale: SettingsState.uiScale
    onDone: Pages.pop()
}
