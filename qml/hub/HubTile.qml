pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Hub

// One tile of the hub's board: a focusable frame filled with the tile's diagonal gradient, white
// symbol and texts. Big (Live TV): the symbol at the top, the title, the subtitle and the extra
// line in a dark pill at the bottom. Compact: the symbol over the title, scaled down to fit.
// Normal: the symbol at the left, the title and the subtitle beside it. In TV mode the focused
// tile grows to 103 %.
FocusSurface {
    id: tile

    property hubTile info
    property bool narrow: false
    readonly property string form: info.form
    readonly property string subtitle: info.subtitleTr ? Tr.tr(info.subtitle) : info.subtitle

    radius: 20
    semanticsLabel: Tr.tr(info.title)
    scale: tile.tv && tile.focused ? 1.03 : 1
    z: tile.focused ? 1 : 0

    Behavior on scale {
        enabled: Theme.animated
        NumberAnimation {
            duration: 100
        }
    }

    // The gradient from the top left corner to the bottom right one: a vertical gradient on a
    // square as wide as the diagonal, turned along it.
    Item {
        id: fill
        anchors.fill: parent
        clip: true
        readonly property real diagonal: Math.sqrt(width * width + height * height)
        Rectangle {
            anchors.centerIn: parent
            width: fill.diagonal
            height: fill.diagonal
            rotation: -Math.atan2(fill.width, fill.height) * 180 / Math.PI
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: tile.info.from
                }
                GradientStop {
                    position: 1
                    color: tile.info.to
                }
            }
        }
    }

    // Big: symbol at the top, texts at the bottom.
    Item {
        anchors.fill: parent
        anchors.margins: tile.narrow ? 16 : 22
        visible: tile.form === "big"

        Icon {
            name: tile.info.icon
            size: tile.narrow ? 34 : 48
            color: "white"
        }
        Column {
            id: bigTexts
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            spacing: 4

            Text {
                width: parent.width
                text: Tr.tr(tile.info.title)
                color: "white"
                font.family: Theme.textFont
                font.pixelSize: tile.narrow ? 24 : 32
                font.weight: Font.Black
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: tile.subtitle
                color: Qt.rgba(1, 1, 1, 0.7)
                font.family: Theme.textFont
                font.pixelSize: tile.narrow ? 14 : 16
                elide: Text.ElideRight
            }
            Item {
                width: 1
                height: 4
                visible: extra.visible
            }
            Rectangle {
                id: extra
                objectName: "hubExtra"
                visible: tile.info.extra.length > 0
                width: Math.min(parent.width, pillRow.implicitWidth + 20)
                height: pillRow.implicitHeight + 10
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.35)

                Row {
                    id: pillRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 7
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: "#ffff5b5b"
                    }
                    Text {
                        width: Math.min(implicitWidth, bigTexts.width - 35)
                        text: tile.info.extra
                        color: "white"
                        font.family: Theme.textFont
                        font.pixelSize: tile.narrow ? 12 : 14
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    // Compact: the symbol over the title, scaled down to fit the tile.
    Item {
        id: compactBox
        anchors.fill: parent
        anchors.margins: 8
        visible: tile.form === "compact"
        Column {
            id: compact
            anchors.centerIn: parent
            spacing: 4
            scale: Math.min(1, compactBox.width / Math.max(1, implicitWidth),
                            compactBox.height / Math.max(1, implicitHeight))
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: tile.info.icon
                size: tile.narrow ? 24 : 30
                color: "white"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Tr.tr(tile.info.title)
                color: "white"
                font.family: Theme.textFont
                font.pixelSize: tile.narrow ? 14 : 16
                font.weight: Font.Bold
            }
        }
    }

    // Normal: the symbol at the left, the title and the subtitle beside it.
    Item {
        anchors.fill: parent
        anchors.leftMargin: tile.narrow ? 14 : 20
        anchors.rightMargin: tile.narrow ? 12 : 16
        visible: tile.form === "normal"

        Icon {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            name: tile.info.icon
            size: tile.narrow ? 28 : 38
            color: "white"
        }
        Column {
            anchors.left: symbol.right
            anchors.leftMargin: tile.narrow ? 10 : 14
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: Tr.tr(tile.info.title)
                color: "white"
                font.family: Theme.textFont
                font.pixelSize: tile.narrow ? 18 : 22
                font.weight: Font.Black
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                visible: text.length > 0
                text: tile.subtitle
                color: Qt.rgba(1, 1, 1, 0.7)
                font.family: Theme.textFont
                font.pixelSize: tile.narrow ? 13 : 14
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
