import QtQuick
import Kestrovane.Controls
import Kestrovane.Shell

// The Home tab: the home view of the chosen layout, which takes the focus with the tab. Up on its
// top row (`exitUp`) leaves it for the bar above.
FocusScope {
    id: home
    objectName: "homeTab"
    focus: true

    function leaveUp() {
        Navigator.move(view, Navigator.Up)
    }
    // The view's `exitUp`, when it has one (found at run time: the view is loaded by its address).
    // qmllint disable compiler
    function hook(item: var) {
        const exitUp = item ? item["exitUp"] : undefined
        if (exitUp)
            exitUp.connect(home.leaveUp)
    }
    // qmllint enable compiler

    Loader {
        id: view
        objectName: "homeView"
        anchors.fill: parent
        focus: true
        readonly property url viewUrl: "qrc:/qt/qml/Kestrovane/Home/LayoutHome.qml"
        source: ShellPages.exists(view.viewUrl) ? view.viewUrl : ""
        onLoaded: home.hook(view.item)
    }
}
