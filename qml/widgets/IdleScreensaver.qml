import QtQuick
import Kestrovane.State
import Kestrovane.Widgets

// The wrapper around every route that counts idle time and shows the screensaver over the whole
// window after `idleMinutes` without input (0 = never), never while video plays (Screensaver.busy).
// While it shows, every key and pointer press is taken by the global key hook: the one that wakes
// does nothing else.
Item {
    id: host

    property int idleMinutes: 0
    property bool use24h: true
    readonly property bool showing: watch.showing
    readonly property alias watch: watch
    default property alias content: body.data

    IdleWatch {
        id: watch
        idleMs: host.idleMinutes * 60000
        tickMs: 10000
    }

    Item {
        id: body
        anchors.fill: parent
    }

    Loader {
        id: saver
        objectName: "screensaverView"
        anchors.fill: parent
        z: 1000
        active: watch.showing
        // The view refers to nothing outside itself: the loader creates it in a context of its own.
        sourceComponent: ScreensaverView {
            images: RootView.screensaverImages()
        }
    }
    Binding {
        target: saver.item
        property: "use24h"
        value: host.use24h
        when: saver.item !== null
    }
}
