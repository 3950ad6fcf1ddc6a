import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One row of Other copies in your library: a film icon in the accent colour, the copy's quality
// (bold) and under it its name and category on one line. Choosing it opens that copy's page.
FocusSurface {
    id: row
    // {key, title, subtitle}
    required property var modelData
    // qmllint disable compiler
    readonly property string key: row.modelData.key
    readonly property string title: row.modelData.title
    readonly property string subtitle: row.modelData.subtitle
    // qmllint enable compiler
    signal chosen(string key)

    implicitHeight: 60 + 2 * row.ringWidth
    radius: 10
    semanticsLabel: row.title + ", " + row.subtitle
    onTapped: row.chosen(row.key)

    Rectangle {
        anchors.fill: parent
        radius: row.innerRadius
        color: row.hovered ? Theme.hoverColor : "transparent"
    }
    Icon {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "movie"
        color: Theme.accent
    }
    Column {
        x: 52
        width: parent.width - 64
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: row.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 15
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            width: parent.width
            text: row.subtitle
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 13
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
