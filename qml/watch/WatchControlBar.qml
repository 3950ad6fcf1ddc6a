pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Watch

// The control bar along the bottom of the stage: Play / pause, the channel steps of a live page or
// the seek buttons of a film, the LIVE chip or the time, the position slider or a space, Quality,
// Mute and Full player. It shows while the session says so or while nothing plays, and takes the
// pointer only while shown. Every button runs its action and then shows the bar again.
//
// The arrows: on a live page Up and Down zap even while a button holds the focus (the page's key
// map gets them), Left and Right move along the bar; on a film or an episode Left and Right seek
// (the page's key map) and Up and Down leave the bar for the panes; Tab walks the buttons.
Item {
    id: bar
    objectName: "watchControlBar"
    required property WatchSession session
    readonly property alias playButton: playButton
    readonly property bool shown: bar.session.controlsShown || !bar.session.playing
    readonly property int arrows: bar.session.live ? Nav.Vertical : Nav.Horizontal

    implicitHeight: 64
    opacity: bar.shown ? 1 : 0
    Behavior on opacity {
        NumberAnimation { duration: 180 }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: "#cc000000" }
        }
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 6
        height: 44
        spacing: 2

        BarButton {
            id: playButton
            objectName: "watchPlay"
            focus: true
            arrows: bar.arrows
            pointer: bar.session.controlsShown
            icon: bar.session.playing ? "pause" : "play_arrow"
            label: bar.session.playing ? Tr.tr("Pause") : Tr.tr("Play")
            onActivated: {
                bar.session.togglePlay()
                bar.session.showControls()
            }
        }
        BarButton {
            objectName: "watchPrevChannel"
            visible: bar.session.zapButtons
            arrows: bar.arrows
            pointer: bar.session.controlsShown
            icon: "skip_previous"
            label: Tr.tr("Previous channel")
            onActivated: {
                bar.session.zapBy(-1)
                bar.session.showControls()
            }
        }
        BarButton {
            objectName: "watchNextChannel"
            visible: bar.session.zapButtons
            arrows: bar.arrows
            pointer: bar.session.controlsShown
            icon: "skip_next"
            label: Tr.tr("Next channel")
            onActivated: {
                bar.session.zapBy(1)
                bar.session.showControls()
            }
        }
        BarButton {
            objectName: "watchSeekBack"
            visible: bar.session.seekButtons
            arrows: bar.arrows
            pointer: bar.session.controlsShown
            icon: "replay_10"
            label: "-" + bar.session.seekSecs + "s"
            onActivated: {
                bar.session.seekBy(-bar.session.seekSecs)
                bar.session.showControls()
            }
        }
        BarButton {
            objectName: "watchSeekForward"
            visible: bar.session.seekButtons
            arrows: bar.arrows
            pointer: bar.session.controlsShown
            icon: "forward_10"
            label: "+" + bar.session.seekSecs + "s"
            onActivated: {
                bar.session.seekBy(bar.session.seekSecs)
                bar.session.showControls()
            }
        }
        LiveChip {
            visible: bar.session.live
            Layout.leftMargin: 6
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            objectName: "watchTime"
            visible: !bar.session.live
            Layout.leftMargin: 6
            Layout.alignment: Qt.AlignVCenter
            text: bar.session.timeText
            color: "white"
            // The text font's figures are all of one width (tabular), so the time does not jitter.
            font.family: Theme.textFont
            font.pixelSize: 12
        }
        T.Slider {
            id: slider
            objectName: "watchSlider"
            visible: bar.session.slider
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.alignment: Qt.AlignVCenter
            implicitHeight: 24
            from: 0
            to: 1
            value: bar.session.sliderValue
            // Held still while the duration is unknown; no pointer while the bar is hidden.
            enabled: bar.session.sliderEnabled && bar.session.controlsShown
            // The arrows seek from anywhere on the bar; the slider is for the pointer.
            focusPolicy: Qt.NoFocus
            live: true
            onMoved: bar.session.dragTo(slider.value)
            onPressedChanged: {
                if (!slider.pressed)
                    bar.session.endDrag(slider.value)
            }
            background: Item {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 3
                Rectangle {
                    anchors.fill: parent
                    radius: 1.5
                    color: Qt.rgba(1, 1, 1, 0.24)
                }
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 1.5
                    color: Theme.accent
                }
            }
            handle: Item {
                x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: 24
                height: 24
                // The overlay while held.
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Theme.alpha(Theme.accent, 0.25)
                    visible: slider.pressed
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    radius: 6
                    color: bar.session.sliderEnabled ? Theme.accent : Qt.rgba(1, 1, 1, 0.5)
                }
            }
        }
        Item {
            visible: !bar.session.slider
            Layout.fillWidth: true
        }
        BarButton {
            id: qualityButton
            objectName: "watchQuality"
            visible: bar.session.qualities.length > 0
            arrows: bar.arrows
            pointer: bar.session.controlsShown
            icon: "settings"
            iconSize: 22
            label: Tr.tr("Quality")
            onActivated: {
                bar.session.showControls()
                qualityMenu.x = qualityButton.x + qualityButton.width - qualityMenu.width
                qualityMenu.y = -qualityMenu.height - 4
                qualityMenu.open()
            }
        }
        BarButton {
            objectName: "watchMute"
            arrows: bar.arrows
            pointer: bar.session.controlsShown
            icon: bar.session.volume > 0 ? "volume_up" : "volume_off"
            label: bar.session.volume > 0 ? Tr.tr("Mute") : Tr.tr("Unmute")
            onActivated: {
                bar.session.toggleMute()
                bar.session.showControls()
            }
        }
        BarButton {
            objectName: "watchFullPlayer"
            arrows: bar.arrows
            pointer: bar.session.controlsShown
            icon: "fullscreen"
            label: Tr.tr("Full player")
            onActivated: {
                bar.session.fullScreen()
                bar.session.showControls()
            }
        }
    }

    QualityMenu {
        id: qualityMenu
        parent: row
        session: bar.session
        onClosed: bar.session.showControls()
    }
}
