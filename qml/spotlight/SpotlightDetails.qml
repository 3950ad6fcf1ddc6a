pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Spotlight

// The details of the previewed title, in one column: its kind, its name (three lines at most), the
// rating and resume pills, the plot (five lines at most) and, at the bottom, Play (Episodes for a
// series) and the My list button. Empty while nothing is previewed.
Item {
    id: panel

    property SpotlightModel model
    readonly property bool tv: TvScope.tv
    readonly property bool shown: panel.model !== null && panel.model.hasPreview
    readonly property alias playButton: play
    readonly property alias listButton: listButton

    Column {
        id: facts
        visible: panel.shown
        x: 24
        y: 24
        width: panel.width - 48
        spacing: 12

        Eyebrow {
            objectName: "detailsKind"
            width: parent.width
            text: panel.model ? panel.model.eyebrow : ""
        }
        Text {
            objectName: "detailsName"
            width: parent.width
            text: panel.model ? panel.model.preview.name : ""
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: panel.tv ? 40 : 34
            font.weight: Font.Black
            lineHeight: 1.05
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Flow {
            objectName: "detailsPills"
            width: parent.width
            spacing: 8
            visible: pills.count > 0
            Repeater {
                id: pills
                model: panel.model ? panel.model.pills : []
                delegate: Rectangle {
                    id: pill
                    required property string modelData
                    width: pillText.implicitWidth + 20
                    height: pillText.implicitHeight + 8
                    radius: height / 2
                    color: Theme.alpha(Theme.text, 0.12)
                    Text {
                        id: pillText
                        anchors.centerIn: parent
                        text: pill.modelData
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: panel.tv ? 15 : 13
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
        Text {
            objectName: "detailsPlot"
            width: parent.width
            text: panel.model ? panel.model.plot : ""
            color: Theme.alpha(Theme.text, 0.82)
            font.family: Theme.textFont
            font.pixelSize: panel.tv ? 17 : 14
            lineHeight: 1.2
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
        }
    }

    Row {
        objectName: "detailsButtons"
        visible: panel.shown
        x: 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 12
        Nav.group: true

        TvButton {
            id: play
            objectName: "detailsPlay"
            kind: "filled"
            icon: "play_arrow"
            text: panel.model ? panel.model.playLabel : ""
            onTapped: panel.model.openPreview()
        }
        FocusSurface {
            id: listButton
            objectName: "detailsList"
            readonly property bool inList: panel.model ? panel.model.previewFavorite : false
            radius: 22
            height: play.height
            width: listRow.implicitWidth + (panel.tv ? 52 : 40) + 2 * ringWidth
            semanticsLabel: listLabel.text
            onTapped: panel.model.togglePreviewFavorite()

            Rectangle {
                anchors.fill: parent
                radius: listButton.innerRadius
                color: Theme.alpha(Theme.accent, listButton.focused ? 0.32 : 0.2)
            }
            Row {
                id: listRow
                anchors.centerIn: parent
                spacing: 8
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: listButton.inList ? "check" : "add"
                    size: panel.tv ? 22 : 18
                    color: Theme.text
                }
                Text {
                    id: listLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.model ? panel.model.listLabel : ""
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: panel.tv ? 18 : 14
                    font.weight: panel.tv ? Font.Bold : Font.Medium
                }
            }
        }
    }
}
