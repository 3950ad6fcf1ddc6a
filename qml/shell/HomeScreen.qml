import QtQuick
import Kestrovane.Controls
import Kestrovane.Home

// The Home tab: the home view of the chosen layout, which takes the focus with the tab. Up on
// its top row (`exitUp`) leaves it for the bar above.
FocusScope {
    id: home
    objectName: "homeScreen"
    focus: true

    LayoutHome {
        id: view
        objectName: "homeView"
        anchors.fill: parent
        focus: true
        onExitUp: Navigator.move(view, Navigator.Up)
    }
}
