import QtQuick
import Kestrovane.Controls

// First run: nothing saved yet. Continuing leads to the setup screen; the demo shows the built-in
// catalogue at once.
PlaceholderPage {
    id: screen
    objectName: "onboardingScreen"
    signal done()
    signal tryDemo()

    title: "Welcome"
    facts: [Tr.tr("Kestrovane plays video from a provider you already have. It does not supply any channels, movies or subscriptions itself.")]

    PlaceholderButton {
        objectName: "continueButton"
        textScale: screen.textScale
        text: Tr.tr("Continue")
        onClicked: screen.done()
    }
    PlaceholderButton {
        objectName: "tryDemoButton"
        textScale: screen.textScale
        text: Tr.tr("Try demo mode")
        focus: true
        onClicked: screen.tryDemo()
    }
}
