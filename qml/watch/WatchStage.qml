pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Player
import Kestrovane.Playerscreen
import Kestrovane.Watch

// The stage: the video (16:9, letterboxed on black) with 14 below it, and over the video the busy
// ring, the error banner, the up-next card, the toast chip and the control bar. Hovering shows the
// bar, a tap plays or pauses, a double tap goes full screen. While the player is lent to the
// full-screen player the area stays black. The subtitles are drawn by the player itself, in the
// style of the settings that the session hands to it.
Item {
    id: stage
    objectName: "watchStage"
    required property WatchSession session
    readonly property alias playButton: controlBar.playButton
    readonly property alias video: video

    implicitHeight: Math.round(stage.width * 9 / 16) + 14

    Rectangle {
        id: shape
        width: screen.width
        height: screen.height
        radius: 14
        visible: false
    }
    Rectangle {
        id: screen
        objectName: "watchScreenArea"
        width: stage.width
        height: stage.height - 14
        color: "black"
        radius: stage.session.roundedStage ? 14 : 0
        // The rounded corners cut the picture and the bar (a layer with a rounded mask; without
        // shader effects the square area is shown).
        readonly property bool rounded: stage.session.roundedStage && GraphicsInfo.api !== GraphicsInfo.Software
        layer.enabled: screen.rounded
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: shape
        }

        VideoItem {
            id: video
            objectName: "watchVideo"
            anchors.fill: parent
            controller: stage.session.controller
        }

        MouseArea {
            id: pointer
            anchors.fill: parent
            hoverEnabled: true
            onPositionChanged: stage.session.showControls()
            onEntered: stage.session.showControls()
            onClicked: {
                stage.session.togglePlay()
                stage.session.showControls()
            }
            onDoubleClicked: stage.session.fullScreen()
        }

        BusyIndicatorRing {
            objectName: "stageBusy"
            anchors.centerIn: parent
            visible: stage.session.showBusy
        }

        ErrorBanner {
            anchors.centerIn: parent
            visible: stage.session.hasError
            maxWidth: screen.width - 24
            text: stage.session.errorText
        }

        UpNextCard {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 52
            visible: stage.session.hasUpNext
            maxWidth: screen.width - 24
            session: stage.session
        }

        ToastChip {
            x: 10
            y: 10
            visible: stage.session.toast.length > 0
            maxWidth: screen.width - 20
            text: stage.session.toast
        }

        WatchControlBar {
            id: controlBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: implicitHeight
            session: stage.session
        }
    }
}
