import QtQuick
import Kestrovane.Theme

// Keeps a screen's content away from the edges of a TV picture: in TV mode 44 logical pixels left
// and right and 28 top and bottom; outside TV mode the content fills it unchanged.
Item {
    id: safe
    default property alias content: inner.data
    readonly property bool tv: TvScope.tv

    Item {
        id: inner
        anchors.fill: parent
        anchors.leftMargin: safe.tv ? 44 : 0
        anchors.rightMargin: safe.tv ? 44 : 0
        anchors.topMargin: safe.tv ? 28 : 0
        anchors.bottomMargin: safe.tv ? 28 : 0
    }
}
