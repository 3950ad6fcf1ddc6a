import QtQuick
import Kestrovane.Theme
import Kestrovane.Filters

// The channel filter bar and the film filter bar on one page (pictures and tests), standing in for
// the live, guide and browse screens that will carry them.
Rectangle {
    id: page
    objectName: "filterPage"
    property real textScale: 1
    color: Theme.bg

    TvSafe {
        anchors.fill: parent
        Column {
            width: parent.width
            spacing: 16
            ChannelFilterBar {
                objectName: "channelBar"
                width: parent.width
            }
            VodFilterBar {
                objectName: "movieBar"
                width: parent.width
            }
            VodFilterBar {
                objectName: "seriesBar"
                width: parent.width
                viewKey: "series"
                noun: "series"
            }
        }
    }
}
