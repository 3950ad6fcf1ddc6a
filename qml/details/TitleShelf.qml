import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details

// Related titles: a grid that takes the height of its content (for a scrolling page). Tiles at
// most 150 px times the poster scale wide, 12 px apart, 2:3; each opens its item.
Flow {
    id: shelf
    // [{key, name, poster}]
    property var items: []
    signal open(var item)

    readonly property real maxTile: DetailKit.tileWidth(SettingsState.posterSize)
    readonly property int perLine: Math.max(1, Math.ceil((width + 12) / (maxTile + 12)))
    readonly property real tileWidth: Math.min(maxTile, (width - (perLine - 1) * 12) / perLine)
    spacing: 12

    // The delegates read the entries of a variant list (no compiled bindings for them).
    // qmllint disable compiler unqualified
    Repeater {
        model: shelf.items
        delegate: FocusSurface {
            id: tile
            required property var modelData
            required property int index
            objectName: "relatedTile" + index
            width: shelf.tileWidth
            height: shelf.tileWidth * 1.5
            radius: 10
            semanticsLabel: modelData.name ?? ""
            onTapped: shelf.open(tile.modelData)
            PosterBlock {
                anchors.fill: parent
                radius: tile.innerRadius
                source: tile.modelData.poster ?? ""
                title: ""
                showTitle: false
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: name.implicitHeight + 20
                radius: tile.innerRadius
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.87) }
                }
                Text {
                    id: name
                    x: 6
                    y: 14
                    width: parent.width - 12
                    text: tile.modelData.name ?? ""
                    color: "white"
                    font.family: Theme.textFont
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }
}
