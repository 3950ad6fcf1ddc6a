import QtQuick
import Kestrovane.Routing
import Kestrovane.Screens

// The free playlists picker as a page of the navigation stack: it closes itself when it asks to.
FreePlaylistsScreen {
    objectName: "freePlaylistsPage"
    focus: true
    onCloseRequested: Pages.pop()
}
