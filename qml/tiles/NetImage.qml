import QtQuick
import Kestrovane.Tiles

// One picture from the network through the image cache (memory and disk): nothing is drawn while it
// loads, `fallback` when it cannot be shown, and the picture fades in over 500 ms when it arrives.
// `cacheWidth` is the width the picture is decoded at. `source` may be given instead of `url` (an
// "image://net/..." address with the item's request headers).
Item {
    id: root

    property string url: ""
    property url source: NetImages.source(root.url)
    property int fit: Image.PreserveAspectCrop
    property Component fallback: null
    property int cacheWidth: 0
    readonly property bool ready: image.status === Image.Ready
    readonly property bool failed: image.status === Image.Error || NetImages.isEmpty(root.source)

    Image {
        id: image
        anchors.fill: parent
        source: root.source
        asynchronous: true
        fillMode: root.fit
        sourceSize.width: root.cacheWidth
        smooth: true
        opacity: 0
        visible: root.ready
        onStatusChanged: {
            if (status === Image.Ready) {
                fade.restart()
            } else {
                fade.stop()
                opacity = 0
            }
        }
        NumberAnimation {
            id: fade
            target: image
            property: "opacity"
            from: 0
            to: 1
            duration: 500
        }
    }

    Loader {
        anchors.fill: parent
        active: root.failed && root.fallback !== null
        sourceComponent: root.fallback
    }
}
