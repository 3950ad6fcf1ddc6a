import QtQuick
import Kestrovane.State
import Kestrovane.Controls
import Kestrovane.Settings

// The Subtitles page of the settings: a preview of the subtitle line as set, then its size, its
// distance from the bottom, its colour, bold and the background box, each stored the moment it
// changes.
FocusScope {
    id: page
    objectName: "subtitlesPage"
    focus: true
    readonly property alias model: subtitles

    SubtitlesPageModel {
        id: subtitles
        settings: SettingsState
    }

    Component.onCompleted: sizeRow.slider.focus = true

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

            SettingsHeader {
                width: column.width
                text: "Preview"
            }
            SubtitlePreview {
                objectName: "subtitlePreview"
                width: column.width
                model: subtitles
            }
            SliderRow {
                id: sizeRow
                objectName: "subSizeRow"
                width: column.width
                icon: "format_size"
                title: "Size"
                value: subtitles.size
                min: 20
                max: 64
                divisions: 22
                valueText: subtitles.sizeText
                onChanged: v => subtitles.setSize(v)
            }
            SliderRow {
                objectName: "subBottomRow"
                width: column.width
                icon: "vertical_align_bottom"
                title: "Distance from bottom"
                value: subtitles.bottom
                min: 0
                max: 160
                divisions: 16
                valueText: subtitles.bottomText
                onChanged: v => subtitles.setBottom(v)
            }
            SubtitleColorRow {
                objectName: "subColorRow"
                width: column.width
                model: subtitles
            }
            SwitchRow {
                objectName: "subBoldRow"
                width: column.width
                icon: "format_bold"
                title: Tr.tr("Bold")
                value: subtitles.bold
                onChanged: on => subtitles.setBold(on)
            }
            SwitchRow {
                objectName: "subBgRow"
                width: column.width
                icon: "crop_square"
                title: Tr.tr("Background box")
                value: subtitles.background
                onChanged: on => subtitles.setBackground(on)
            }
        }
    }
}
