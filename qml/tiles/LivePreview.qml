import QtQuick
import Kestrovane.State
import Kestrovane.Player
import Kestrovane.Routing
import Kestrovane.Tiles

// The running picture of one live channel over a placeholder, muted unless `audible`: it opens
// after the view has wanted it for `delay` without a change, fades in when the player plays, and
// lets its player go when `active` ends, a page covers it, the application leaves the foreground
// or the setting `livePreview` is off.
Item {
    id: preview

    property tileItem item
    property bool audible: false
    // The caller wants the preview (the tile holds the focus, the pane is shown).
    property bool active: true
    property int delay: 600
    // Shown under the picture, alone until the picture is ready.
    default property alias placeholder: holder.data
    readonly property alias previewState: previewState

    // The depth of the navigation stack this view lives at: covered when a page is pushed on top.
    property int ownDepth: 0
    Component.onCompleted: ownDepth = Pages.depth

    LivePreviewState {
        id: previewState
        item: preview.item
        audible: preview.audible
        delay: preview.delay
        shown: preview.active && preview.visible && Pages.depth <= preview.ownDepth
        enabled: SettingsState.livePreview
        // (the QML tools of Qt 6.4 do not know the application's state property)
        // qmllint disable
        foreground: Qt.application.state === Qt.ApplicationActive
        // qmllint enable
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    VideoItem {
        objectName: "livePreviewVideo"
        anchors.fill: parent
        visible: previewState.controller !== null
        controller: previewState.controller
        cover: true
        opacity: previewState.ready ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 350
            }
        }
    }
}
