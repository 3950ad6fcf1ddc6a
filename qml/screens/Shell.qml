import QtQuick
import Kestrovane.State
import Kestrovane.Screens

// The main shell: the library of the active source.
PlaceholderPage {
    objectName: "shellScreen"
    title: "Home"
    facts: shellFacts.lines

    readonly property ShellFacts shellFacts: ShellFacts {
        view: RootView
    }
}
