pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Cable

// The banner under the picture: what is on now (title, times, minutes left) with its progress,
// what comes next, and in the wide form the channels beside the current one as tiles (the current
// one opens, another becomes current).
Item {
    id: banner

    required property CableHomeModel model
    property bool wide: true
    readonly property alias tiles: tiles

    implicitHeight: box.implicitHeight

    // After a tile moved the view, the focus follows to the tile of the new current channel.
    function focusCurrent() {
        for (var i = 0; i < tiles.count; ++i) {
            var tile = tiles.itemAt(i) as FocusSurface
            if (tile !== null && tile.objectName === "cableNeighbourCurrent") {
                tile.forceActiveFocus()
                return
            }
        }
    }

    Rectangle {
        id: box
        objectName: "cableBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        implicitHeight: lines.implicitHeight + 28
        color: Theme.alpha(Theme.bg, 0.85)
        border.width: 1.2
        border.color: Theme.line

        Column {
            id: lines
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 14
            spacing: 8

            component Label: Text {
                width: 62
                color: Theme.accent2
                font.family: Theme.monoFont
                font.pixelSize: 13
                font.bold: true
                font.letterSpacing: 1.6
                verticalAlignment: Text.AlignVCenter
            }
            component Programme: Text {
                color: Theme.text
                font.family: Theme.monoFont
                font.pixelSize: 15
                maximumLineCount: 1
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }

            Row {
                width: parent.width
                spacing: 0
                Label {
                    height: nowLine.height
                    text: Tr.tr("NOW")
                }
                Programme {
                    id: nowLine
                    objectName: "cableNow"
                    width: parent.width - 62 - (left.visible ? left.width + 12 : 0)
                    text: banner.model.nowText
                }
                Item {
                    width: left.visible ? 12 : 0
                    height: 1
                }
                Text {
                    id: left
                    objectName: "cableLeft"
                    height: nowLine.height
                    visible: text.length > 0
                    text: banner.model.leftText
                    color: Theme.muted
                    font.family: Theme.monoFont
                    font.pixelSize: 14
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Rectangle {
                objectName: "cableProgress"
                width: parent.width
                height: 6
                color: Theme.alpha(Theme.accent, 0.22)
                Rectangle {
                    width: parent.width * banner.model.progress
                    height: parent.height
                    color: Theme.accent
                }
            }
            Row {
                width: parent.width
                Label {
                    height: nextLine.height
                    text: Tr.tr("NEXT")
                }
                Programme {
                    id: nextLine
                    objectName: "cableNext"
                    width: parent.width - 62
                    text: banner.model.nextText
                }
            }
            Item {
                width: 1
                height: 2
                visible: banner.wide
            }
            Row {
                id: tileRow
                objectName: "cableNeighbours"
                width: parent.width
                spacing: 6
                visible: banner.wide

                Repeater {
                    id: tiles
                    model: banner.wide ? banner.model.neighbours : null
                    delegate: FocusSurface {
                        id: tile
                        required property int position
                        required property int number
                        required property string name
                        required property bool current
                        objectName: tile.current ? "cableNeighbourCurrent" : "cableNeighbour" + tile.number
                        width: (tileRow.width - tileRow.spacing * (tiles.count - 1)) / Math.max(1, tiles.count)
                        height: 38
                        radius: 3
                        fill: tile.current ? Theme.accent : "transparent"
                        semanticsLabel: "Channel " + tile.number + " " + tile.name
                        onTapped: {
                            var focused = tile.activeFocus
                            banner.model.pickNeighbour(tile.position)
                            if (focused)
                                banner.focusCurrent()
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: tile.innerRadius
                            color: tile.current ? Theme.accent : "transparent"
                            border.width: tile.current ? 0 : 1
                            border.color: Theme.line
                        }
                        Row {
                            id: tileFace
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 8
                            Text {
                                id: tileNumber
                                height: tileFace.height
                                text: String(tile.number)
                                color: tile.current ? Theme.onAccent : Theme.accent
                                font.family: Theme.monoFont
                                font.pixelSize: 14
                                font.bold: true
                                verticalAlignment: Text.AlignVCenter
                            }
                            Text {
                                width: tileFace.width - tileNumber.width - tileFace.spacing
                                height: tileFace.height
                                text: tile.name
                                color: tile.current ? Theme.onAccent : Theme.text
                                font.family: Theme.monoFont
                                font.pixelSize: 14
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
            }
        }
    }
}
