import QtQuick

// First run: nothing saved yet. Continuing leads to the setup screen; the demo shows the built-in
// catalogue at once.
PlaceholderPage {
    id: screen
    objectName: "onboardingScreen"
    signal done()
    signal tryDemo()

    title: "Onboarding"
    facts: ["No provider is saved yet."]

    PlaceholderButton {
        objectName: "continueButton"
        textScale: screen.textScale
        text: "Continue"
        onClicked: screen.done()
    }
    PlaceholderButton {
        objectName: "tryDemoButton"
        textScale: screen.textScale
        text: "Try the demo"
        focus: true
        onClicked: screen.tryDemo()
    }
}
