import QtQuick
import Kestrovane.Routing
import Kestrovane.Screens

// "Who's watching?" opened from the settings: the profile picker over the page, closed once a
// profile was picked.
ProfilePickerScreen {
    objectName: "profilePickerPage"
    pushed: true
    onCloseRequested: Pages.pop()
}
