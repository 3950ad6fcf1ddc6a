import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details

// One episode of the season on screen: the watched mark or the number, the title with the "NEW"
// badge of a recent episode, its length and plot, the progress of a started one, and a play icon.
// OK or a click plays it; the menu key or a press-and-hold turns its watched mark over.
FocusSurface {
    id: row
    // {index, number, title, detail, watched, isNew, progress, label}
    property var entry: ({})
    // qmllint disable compiler
    readonly property int episodeIndex: row.entry.index ?? -1
    readonly property int number: row.entry.number ?? 0
    readonly property string title: row.entry.title ?? ""
    readonly property string detail: row.entry.detail ?? ""
    readonly property bool watched: row.entry.watched ?? false
    readonly property bool isNew: row.entry.isNew ?? false
    readonly property real progress: row.entry.progress ?? -1
    readonly property string label: row.entry.label ?? ""
    // qmllint enable compiler
    signal play(int index)
    signal toggleMark(int index)

    width: parent ? parent.width : 0
    implicitHeight: Math.max(34, content.implicitHeight) + 24 + 2 * row.ringWidth
    radius: 12
    longPressable: true
    semanticsLabel: row.label
    onTapped: row.play(row.episodeIndex)
    onLongPressed: row.toggleMark(row.episodeIndex)

    Rectangle {
        anchors.fill: parent
        radius: row.innerRadius
        color: Theme.alpha(Theme.text, row.hovered ? 0.1 : 0.06)
    }
    Item {
        id: mark
        x: 12
        width: 34
        height: 34
        anchors.verticalCenter: parent.verticalCenter
        Icon {
            objectName: "watchedMark"
            anchors.centerIn: parent
            visible: row.watched
            name: "check_circle"
            color: Theme.accent
        }
        Text {
            anchors.centerIn: parent
            visible: !row.watched
            text: row.number
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 18
            font.weight: Font.ExtraBold
        }
    }
    Column {
        id: content
        x: 12 + 34 + 8
        width: row.width - x - 12 - playIcon.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Row {
            width: parent.width
            spacing: 8
            Text {
                id: titleText
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 8 : 0))
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                color: row.watched ? Theme.muted : Theme.text
                font.family: Theme.textFont
                font.pixelSize: 16
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                id: badge
                objectName: "newBadge"
                visible: row.isNew
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 10
                height: badgeText.implicitHeight + 4
                radius: 4
                color: Theme.accent
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: Tr.tr("NEW")
                    color: Theme.onAccent
                    font.family: Theme.textFont
                    font.pixelSize: 10
                    font.weight: Font.ExtraBold
                }
            }
        }
        Text {
            width: parent.width
            visible: row.detail.length > 0
            text: row.detail
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Item {
            width: 1
            height: 6
            visible: stripe.visible
        }
        ProgressStripe {
            id: stripe
            width: parent.width
            visible: !row.watched && row.progress >= 0
            fraction: Math.max(0, row.progress)
        }
    }
    Icon {
        id: playIcon
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "play_circle_filled"
        size: 28
        color: Theme.accent
    }
}
