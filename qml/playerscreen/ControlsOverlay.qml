import QtQuick
import Kestrovane.Controls
import Kestrovane.Playerscreen

// The controls over the video: the top bar (Back, the title and the now and next line), the seek
// bar of a film, and the row of buttons that apply to what plays.
Item {
    id: overlay
    required property PlayerSession session
    readonly property alias playButton: playButton

    readonly property int seekSecs: overlay.session.seekSecs
    readonly property string seekMark: overlay.seekSecs === 5 ? "5" : overlay.seekSecs === 30 ? "30" : "10"
    readonly property bool queue: overlay.session.hasQueue
    readonly property bool live: overlay.session.live

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.8) }
            GradientStop { position: 0.3; color: Qt.rgba(0, 0, 0, 0.0) }
            GradientStop { position: 0.6; color: Qt.rgba(0, 0, 0, 0.0) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.85) }
        }
    }

    Row {
        id: topBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 20
        spacing: 12

        PlayerButton {
            objectName: "playerBack"
            icon: "arrow_back"
            label: Tr.tr("Back")
            tipBelow: true
            onActivated: overlay.session.closePage()
        }
        Column {
            width: topBar.width - 60 - (behind.visible ? behind.width + topBar.spacing : 0)
                   - (sleep.visible ? sleep.width + topBar.spacing : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "playerTitle"
                width: parent.width
                text: overlay.session.title
                color: "white"
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "playerNowNext"
                width: parent.width
                visible: overlay.session.nowTitle.length > 0
                text: overlay.session.nextTitle.length > 0
                      ? Tr.trf("Now: {now}   ·   Next: {next}", [overlay.session.nowTitle, overlay.session.nextTitle])
                      : Tr.trf("Now: {now}", [overlay.session.nowTitle])
                color: "#8c8ca1"
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            id: behind
            objectName: "playerBehindLive"
            anchors.verticalCenter: parent.verticalCenter
            visible: overlay.live && overlay.session.behindLive
            text: Tr.trf("-{t} behind live", [overlay.session.behindText])
            color: "#ffb02e"
            font.pixelSize: 12
            font.bold: true
        }
        Text {
            id: sleep
            objectName: "playerSleepLeft"
            anchors.verticalCenter: parent.verticalCenter
            visible: overlay.session.sleepOn
            text: Tr.trf("Sleep {t}", [overlay.session.sleepLeft])
            color: "#ffb02e"
            font.pixelSize: 12
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        spacing: 8

        Row {
            id: seekRow
            visible: !overlay.live
            width: parent.width
            spacing: 12
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: overlay.session.positionText
                color: "white"
                font.pixelSize: 12
            }
            TvSlider {
                id: slider
                objectName: "playerSeek"
                width: seekRow.width - 140
                min: 0
                max: overlay.session.duration > 0 ? overlay.session.duration : 1
                value: Math.max(0, Math.min(overlay.session.position, slider.max))
                activeColor: "#ff3d71"
                onChanged: v => overlay.session.seekTo(v)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: overlay.session.durationText
                color: "white"
                font.pixelSize: 12
            }
        }

        Flow {
            id: buttons
            objectName: "playerButtons"
            // Back, play, forward, My list, picture shape, audio, subtitles, shaders, sleep timer,
            // mini player, Cast and statistics always; four channel buttons with a queue; channel
            // options on live, else skip ahead and speed; back to live, catch-up, the skip and
            // chapters when they apply.
            readonly property int shown: 12 + (overlay.queue ? 4 : 0) + (overlay.live ? 1 : 2)
                                         + (overlay.live && overlay.session.behindLive ? 1 : 0)
                                         + (overlay.live && overlay.session.canCatchUp ? 1 : 0)
                                         + (overlay.session.hasSkip ? 1 : 0)
                                         + (overlay.session.chapterCount >= 2 ? 1 : 0)
            width: Math.min(parent.width, buttons.shown * 52 - 4)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            PlayerButton {
                visible: overlay.queue
                icon: "skip_previous"
                label: Tr.tr("Previous channel")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.zapBy(-1)
            }
            PlayerButton {
                objectName: "playerSeekBack"
                icon: "replay_" + overlay.seekMark
                label: "Back " + overlay.seekSecs + "s"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: {
                    if (overlay.live)
                        overlay.session.rewindLive(overlay.seekSecs)
                    else
                        overlay.session.seekBy(-overlay.seekSecs)
                }
            }
            PlayerButton {
                id: playButton
                objectName: "playerPlay"
                icon: overlay.session.playing ? "pause" : "play_arrow"
                label: Tr.tr("Play / pause")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.togglePlay()
            }
            PlayerButton {
                objectName: "playerSeekForward"
                icon: "forward_" + overlay.seekMark
                label: "Forward " + overlay.seekSecs + "s"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: {
                    if (overlay.live)
                        overlay.session.forwardLive(overlay.seekSecs)
                    else
                        overlay.session.seekBy(overlay.seekSecs)
                }
            }
            PlayerButton {
                objectName: "playerGoLive"
                visible: overlay.live && overlay.session.behindLive
                icon: "sensors"
                on: true
                label: "Back to live (" + overlay.session.behindText + " behind)"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.goLive()
            }
            PlayerButton {
                objectName: "playerCatchUp"
                visible: overlay.live && overlay.session.canCatchUp
                icon: "history"
                label: Tr.tr("Catch-up")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.pickCatchUp()
            }
            PlayerButton {
                visible: overlay.queue
                icon: "skip_next"
                label: Tr.tr("Next channel")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.zapBy(1)
            }
            PlayerButton {
                visible: overlay.queue
                icon: "swap_horiz"
                label: Tr.tr("Last channel")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.goLast()
            }
            PlayerButton {
                objectName: "playerChannels"
                visible: overlay.queue
                icon: "format_list_numbered"
                label: Tr.tr("Channels")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.pickChannel()
            }
            PlayerButton {
                icon: overlay.session.favorite ? "star" : "star_border"
                on: overlay.session.favorite
                label: overlay.session.favorite ? "Remove from My list (F)" : "Add to My list (F)"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.toggleFavorite()
            }
            PlayerButton {
                visible: overlay.live
                icon: "tune"
                label: "Channel options (Menu)"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.channelMenu()
            }
            PlayerButton {
                objectName: "playerSkip"
                visible: overlay.session.hasSkip
                icon: "skip_next"
                on: true
                label: overlay.session.skipLabel
                onPressedAny: overlay.session.scheduleHide()
                onActivated: {
                    // The button goes with the hint: the focus stays in the row.
                    if (activeFocus)
                        playButton.forceActiveFocus()
                    overlay.session.doSkip()
                }
            }
            PlayerButton {
                objectName: "playerChapters"
                visible: overlay.session.chapterCount >= 2
                icon: "bookmarks_outlined"
                label: Tr.tr("Chapters")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.pickChapter()
            }
            PlayerButton {
                visible: !overlay.live
                icon: "fast_forward"
                label: "Skip ahead (+" + overlay.session.skipSecs + "s)"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.seekBy(overlay.session.skipSecs)
            }
            PlayerButton {
                icon: "aspect_ratio"
                on: overlay.session.shape !== "auto"
                label: "Picture shape (" + overlay.session.shapeLabel + ")"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.cycleShape()
            }
            PlayerButton {
                objectName: "playerAudio"
                icon: "music_note"
                label: Tr.tr("Audio")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.pickAudio()
            }
            PlayerButton {
                objectName: "playerSubtitles"
                icon: "subtitles"
                label: Tr.tr("Subtitles")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.pickSubtitle()
            }
            PlayerButton {
                objectName: "playerSpeed"
                visible: !overlay.live
                icon: "speed"
                on: overlay.session.rate < 0.999 || overlay.session.rate > 1.001
                label: Tr.tr("Speed")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.pickSpeed()
            }
            PlayerButton {
                objectName: "playerShaders"
                icon: "auto_fix_high"
                on: overlay.session.shadersOn
                label: Tr.tr("Shaders")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.pickShaders()
            }
            PlayerButton {
                objectName: "playerSleep"
                icon: "bedtime"
                on: overlay.session.sleepOn
                label: Tr.tr("Sleep timer")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.pickSleep()
            }
            PlayerButton {
                objectName: "playerMinimize"
                visible: !overlay.session.borrowed
                icon: "picture_in_picture_alt"
                label: "Mini player (P)"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.minimize()
            }
            PlayerButton {
                objectName: "playerCast"
                icon: "cast"
                label: "Cast to TV (experimental)"
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.cast()
            }
            PlayerButton {
                icon: "analytics"
                on: overlay.session.showStats
                label: Tr.tr("Stats")
                onPressedAny: overlay.session.scheduleHide()
                onActivated: overlay.session.toggleStats()
            }
        }
    }
}
