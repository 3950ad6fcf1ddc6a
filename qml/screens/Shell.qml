import QtQuick
import Kestrovane.State

// The main shell: the library of the active source.
PlaceholderPage {
    id: screen
    objectName: "shellScreen"
    title: "Shell"
    facts: [
        "Source: " + RootView.currentSource,
        RootView.channelCount + " channels, " + RootView.movieCount + " films, " + RootView.seriesCount + " series",
        RootView.firstChannels.join(", ")
    ]
}
