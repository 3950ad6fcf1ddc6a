pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Mosaic

// The tray under the mosaic's grid: "TILE" and the sound tile's slot, then every live channel in a
// scrolling row; choosing one puts it into the sound tile. The channel the sound tile shows is
// filled with the accent.
Item {
    id: tray

    required property MosaicHomeModel model

    implicitHeight: 54

    Text {
        id: label
        objectName: "mosaicTrayLabel"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: tray.model.trayLabel
        color: Theme.accent
        font.family: Theme.monoFont
        font.pixelSize: 14
        font.weight: Font.Bold
    }

    ListView {
        id: list
        objectName: "mosaicTrayList"
        anchors.left: label.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        orientation: ListView.Horizontal
        spacing: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        model: tray.model.tray

        delegate: FocusSurface {
            id: entry
            required property int index
            required property string name
            readonly property bool chosen: index === tray.model.soundIndex
            objectName: "mosaicTray" + index
            height: 40
            y: (list.height - height) / 2
            width: caption.implicitWidth + 24 + 2 * ringWidth
            radius: 4
            semanticsLabel: tray.model.trayLabelFor(name)
            fill: chosen ? Theme.accent : Theme.surface
            onTapped: tray.model.put(index)

            Rectangle {
                anchors.fill: parent
                radius: entry.innerRadius
                color: entry.fill
            }
            Text {
                id: caption
                anchors.centerIn: parent
                text: tray.model.trayText(entry.index, entry.name)
                color: entry.chosen ? Theme.onAccent : Theme.text
                font.family: Theme.textFont
                font.pixelSize: 14
                font.weight: entry.chosen ? Font.Bold : Font.Medium
            }
        }
    }
}
