import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The kind of an item as an icon in the middle of its tile: a television for a series, a film for
// a film, a live-television set for a live channel.
Item {
    id: kindIcon

    property string kind: "live"

    Icon {
        anchors.centerIn: parent
        size: 36
        color: Theme.muted
        name: kindIcon.kind === "series" ? "tv" : kindIcon.kind === "movie" ? "movie" : "live_tv"
    }
}
