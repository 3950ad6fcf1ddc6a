pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// The subtitle colour: the row's icon and title, and the colours to choose from on the right, the
// one in force with a check mark. Left and Right move among the colours; OK or a tap chooses one.
Item {
    id: row
    required property SubtitlesPageModel model
    readonly property bool tv: TvScope.tv
    readonly property string title: Tr.tr("Color")
    implicitWidth: 480
    implicitHeight: 56 + (tv ? 8 : 0)

    Icon {
        x: 19
        anchors.verticalCenter: parent.verticalCenter
        name: "palette"
        color: Theme.muted
    }
    Text {
        anchors.left: parent.left
        anchors.leftMargin: 59
        anchors.right: swatches.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 18 : 16
        elide: Text.ElideRight
    }
    Row {
        id: swatches
        objectName: "subtitleSwatches"
        anchors.right: parent.right
        anchors.rightMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        // Circles 8 pixels apart (each sits inside its 3-pixel focus ring).
        spacing: 2
        Nav.group: true

        Repeater {
            model: row.model.swatches
            delegate: FocusSurface {
                id: swatch
                required property var modelData
                required property int index
                readonly property bool chosen: swatch.index === row.model.colorIndex
                objectName: "subtitleSwatch" + swatch.index
                width: 34
                height: 34
                radius: 17
                semanticsLabel: row.title + " " + (swatch.index + 1)
                onTapped: row.model.chooseColor(swatch.index)

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    // qmllint disable compiler
                    color: swatch.modelData.color
                    // qmllint enable compiler
                    border.width: 1
                    border.color: Theme.alpha(Theme.text, 0.25)
                }
                Icon {
                    anchors.centerIn: parent
                    visible: swatch.chosen
                    name: "check"
                    size: 16
                    color: "black"
                }
            }
        }
    }
}
