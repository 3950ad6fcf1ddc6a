pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.NowNext
import Kestrovane.Bento

// The guide tile's content: the heading, then at the bottom one cell per guide channel, side by
// side at equal widths, with the channel's name over the programme on now ("Live" without one);
// "No guide yet" without channels.
ColumnLayout {
    id: content

    required property BentoHomeModel model

    spacing: 0

    BentoLabel {
        Layout.fillWidth: true
        text: Tr.tr("On now")
    }
    Item {
        Layout.fillHeight: true
    }
    Text {
        objectName: "bentoNoGuide"
        Layout.fillWidth: true
        visible: cells.count === 0
        text: Tr.tr("No guide yet")
        color: "#17141F"
        font.family: Theme.textFont
        font.pixelSize: 20
        font.weight: Font.Bold
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    Item {
        id: row
        Layout.fillWidth: true
        Layout.preferredHeight: row.childrenRect.height
        visible: cells.count > 0

        Repeater {
            id: cells
            model: content.model.guide
            delegate: Item {
                id: cell
                required property int index
                required property tileItem tile
                objectName: "bentoGuideCell" + index
                // Equal widths, each followed by 12 pixels.
                width: Math.max(0, row.width / cells.count - 12)
                height: column.implicitHeight
                x: index * (width + 12)

                NowNext {
                    id: guide
                    item: cell.tile
                }
                Column {
                    id: column
                    width: parent.width
                    Text {
                        width: parent.width
                        text: cell.tile.name
                        color: "#17141F"
                        font.family: Theme.textFont
                        font.pixelSize: 17
                        font.weight: Font.ExtraBold
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "bentoGuideNow" + cell.index
                        width: parent.width
                        text: guide.hasNow ? guide.nowTitle : Tr.tr("Live")
                        color: "#17141F"
                        font.family: Theme.textFont
                        font.pixelSize: 15
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
