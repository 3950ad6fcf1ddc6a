import QtQuick
import Kestrovane.Routing
import Kestrovane.Screens

// "Who's watching?" as a page of the navigation stack: it closes once another profile is picked.
ProfilePickerScreen {
    objectName: "profilePickerPage"
    focus: true
    pushed: true
    onCloseRequested: Pages.pop()
}
