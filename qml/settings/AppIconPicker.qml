pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// The application icon chooser: the four icons as tiles in a row that wraps, the current one
// outlined in the accent with a check mark. Activating a tile makes it the application's icon.
Flow {
    id: picker
    property AppearancePageModel model: null
    spacing: 14

    // When first shown, the icon the platform reports as in use (if any) becomes the setting.
    Component.onCompleted: {
        if (picker.model)
            picker.model.adoptReportedIcon()
    }

    Repeater {
        model: picker.model ? picker.model.icons : []
        delegate: FocusSurface {
            id: tile
            required property var modelData
            required property int index
            // qmllint disable compiler
            readonly property string key: tile.modelData.key
            readonly property string label: Tr.tr(tile.modelData.label)
            readonly property string picture: tile.modelData.source
            // qmllint enable compiler
            readonly property bool current: picker.model !== null && picker.model.currentIcon === tile.key
            objectName: "appIcon_" + tile.key
            width: 104
            height: column.implicitHeight + 20
            radius: 14
            semanticsLabel: tile.current ? Tr.trf("{name} icon, selected", [tile.label]) : Tr.trf("{name} icon", [tile.label])
            onTapped: {
                if (picker.model)
                    picker.model.chooseIcon(tile.key)
            }

            Rectangle {
                anchors.fill: parent
                radius: tile.innerRadius
                color: Theme.surface
                border.width: 2
                border.color: tile.current ? Theme.accent : "transparent"
            }
            Column {
                id: column
                x: 10 - tile.ringWidth
                y: 10 - tile.ringWidth
                width: 104 - 20
                spacing: 6
                Image {
                    width: parent.width
                    height: parent.width
                    source: tile.picture
                    sourceSize.width: 168
                    sourceSize.height: 168
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
                Row {
                    id: labelRow
                    width: parent.width
                    spacing: 4
                    Icon {
                        id: mark
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tile.current
                        name: "check_circle"
                        size: 16
                        color: Theme.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: labelRow.width - (mark.visible ? mark.width + labelRow.spacing : 0)
                        text: tile.label
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
