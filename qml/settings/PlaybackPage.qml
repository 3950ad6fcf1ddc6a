pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Settings

// The Playback page of the settings: how films, episodes and channels play (resuming, the next
// episode, the picture, the controls, the preferred languages, the decoder and the buffer), each
// row storing its setting the moment it changes; last, the entry to the shader list.
FocusScope {
    id: page
    objectName: "playbackPage"
    focus: true
    readonly property alias model: playback

    PlaybackPageModel {
        id: playback
        settings: SettingsState
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 8
            width: Math.min(flick.width - 16, 900)
            spacing: 2

            Repeater {
                model: playback.rows
                delegate: PlaybackRow {
                    id: playbackRow
                    width: column.width
                    values: playback.values
                    shaderCount: playback.shaderCount
                    // The first row under the first header.
                    first: playbackRow.index === 1
                    onStored: (key, value) => playback.store(key, value)
                }
            }
        }
    }
}
