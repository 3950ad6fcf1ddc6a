import QtQuick
import Kestrovane.State
import Kestrovane.Home

// A browse tab (Live, Movies or Series): the view the chosen layout browses this kind with.
FocusScope {
    id: browse
    objectName: "browse-" + kind
    focus: true

    // "live", "movie" or "series".
    property string kind: "live"
    // "control", "spotlight" or "marquee".
    readonly property string view: HomeRoutes.browseViewShown(SettingsState.layout, kind)
    // The view drawn now.
    readonly property Item current: loader.item as Item

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        source: HomeRoutes.browseViewFile(SettingsState.layout, browse.kind)
        // The loader holds the focus only to hand it on to the view it shows.
        onActiveFocusChanged: if (activeFocus && item) (item as Item).forceActiveFocus()
        onLoaded: if (activeFocus) (item as Item).forceActiveFocus()
    }

    // Every browse view has the kind of its tab.
    Binding {
        target: browse.current
        property: "kind"
        value: browse.kind
        when: browse.current !== null
    }
}
