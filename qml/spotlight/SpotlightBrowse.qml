import QtQuick
import Kestrovane.Filters
import Kestrovane.Spotlight

// A browse tab of the spotlight layout: the wall with "All" and one section per category of the
// kind, under the film or series filter bar (none for channels), without the resume bar.
FocusScope {
    id: browse
    objectName: "spotlightBrowse"
    focus: true

    // "live", "movie" or "series".
    property string kind: "live"
    readonly property bool vod: kind === "movie" || kind === "series"
    readonly property alias view: view
    readonly property alias filterBar: bar

    VodFilterBar {
        id: bar
        objectName: "vodFilterBar"
        visible: browse.vod
        width: parent.width
        viewKey: browse.vod ? browse.kind : "movie"
        noun: browse.kind === "series" ? "series" : "movies"
        count: view.model.allCount
    }

    SpotlightView {
        id: view
        anchors.top: bar.visible ? bar.bottom : parent.top
        anchors.bottom: parent.bottom
        width: parent.width
        focus: true
        source: browse.kind
        resume: false
    }
}
