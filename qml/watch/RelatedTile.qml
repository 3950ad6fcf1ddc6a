import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details

// One related title of the side pane: the poster, the name, the category and rating line, and a
// watched check or the progress.
FocusSurface {
    id: tile
    // {key, name, line, poster, watched, progress, series}
    property var entry: ({})
    // qmllint disable compiler
    readonly property string key: tile.entry.key ?? ""
    readonly property string name: tile.entry.name ?? ""
    readonly property string line: tile.entry.line ?? ""
    readonly property string poster: tile.entry.poster ?? ""
    readonly property bool watched: tile.entry.watched ?? false
    readonly property real progress: tile.entry.progress ?? -1
    // qmllint enable compiler
    radius: 10
    semanticsLabel: tile.name
    implicitHeight: 102 + 12 + 2 * ringWidth

    Rectangle {
        anchors.fill: parent
        radius: tile.innerRadius
        color: tile.focused ? Theme.focusColor : tile.hovered ? Theme.hoverColor : "transparent"
    }
    Rectangle {
        id: posterBox
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 68
        height: 102
        radius: 8
        color: Theme.surfaceHi
        clip: true
        Image {
            anchors.fill: parent
            visible: tile.poster.length > 0 && status === Image.Ready
            source: tile.poster
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 136
        }
    }
    Column {
        anchors.left: posterBox.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "relatedName"
            width: parent.width
            text: tile.name
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 14
            font.weight: Font.Bold
            lineHeight: 1.25
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            visible: text.length > 0
            width: parent.width
            text: tile.line
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Icon {
            visible: tile.watched
            name: "check_circle"
            size: 15
            color: Theme.accent
        }
        ProgressStripe {
            visible: !tile.watched && tile.progress >= 0
            width: Math.min(parent.width, 120)
            fraction: tile.progress
        }
    }
}
