import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details

// One episode of the side pane: the thumbnail (the picture, else the number; a play icon on the
// current one; the progress along its bottom), the number and title, the facts, and a check when
// watched. The current one is highlighted.
FocusSurface {
    id: tile
    // {key, number, title, facts, image, current, watched, progress}
    property var entry: ({})
    // qmllint disable compiler
    readonly property string key: tile.entry.key ?? ""
    readonly property int number: tile.entry.number ?? 0
    readonly property string title: tile.entry.title ?? ""
    readonly property string facts: tile.entry.facts ?? ""
    readonly property string image: tile.entry.image ?? ""
    readonly property bool current: tile.entry.current ?? false
    readonly property bool watched: tile.entry.watched ?? false
    readonly property real progress: tile.entry.progress ?? -1
    // qmllint enable compiler
    radius: 10
    semanticsLabel: tile.title
    implicitHeight: 63 + 16 + 2 * ringWidth

    Rectangle {
        anchors.fill: parent
        radius: tile.innerRadius
        color: tile.current ? Theme.alpha(Theme.accent, 0.14)
                            : tile.focused ? Theme.focusColor : tile.hovered ? Theme.hoverColor : "transparent"
    }
    Rectangle {
        id: thumb
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 112
        height: 63
        radius: 6
        color: Theme.surfaceHi
        clip: true
        Image {
            id: picture
            anchors.fill: parent
            visible: tile.image.length > 0 && status === Image.Ready
            source: tile.image
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize.width: 224
        }
        Icon {
            anchors.centerIn: parent
            visible: tile.current
            name: "play_arrow"
            size: 28
            color: Theme.accent
        }
        Text {
            anchors.centerIn: parent
            visible: !tile.current && !picture.visible
            text: String(tile.number)
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 18
            font.weight: Font.ExtraBold
        }
        ProgressStripe {
            visible: tile.progress >= 0 && !tile.watched
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            fraction: tile.progress
        }
    }
    Column {
        anchors.left: thumb.right
        anchors.leftMargin: 12
        anchors.right: check.visible ? check.left : parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            objectName: "episodeTitle"
            width: parent.width
            text: tile.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 14
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            visible: text.length > 0
            width: parent.width
            text: tile.facts
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Icon {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: tile.watched
        name: "check_circle"
        size: 16
        color: Theme.accent
    }
}
