pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Lounge

// The lounge's preview panel: the current channel playing muted over a placeholder, a shade at
// the bottom and the caption. One focusable surface: OK or a tap opens the current channel with
// the strip as its queue (nothing without a channel).
FocusSurface {
    id: panel

    required property LoungeHomeModel model
    property bool wide: true

    // Sized by its place; its content has no size of its own.
    implicitWidth: 0
    implicitHeight: 0
    radius: panel.wide ? 18 : 14
    semanticsLabel: panel.model.label
    onTapped: panel.model.open()

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceHi
        Icon {
            anchors.centerIn: parent
            name: "play_circle_outlined"
            size: panel.wide ? 96 : 64
            color: Theme.muted
        }
    }
    // One preview per channel: another channel makes a new one.
    Repeater {
        model: panel.model.tile.valid ? [panel.model.currentKey] : []
        delegate: LivePreview {
            width: panel.width - 2 * panel.ringWidth
            height: panel.height - 2 * panel.ringWidth
            item: panel.model.tile
            audible: false
            delay: 600
        }
    }
    // The shade that keeps the caption readable.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.45; color: "#00000000" }
            GradientStop { position: 1; color: "#B3000000" }
        }
    }
    LoungeCaption {
        objectName: "loungeCaption"
        visible: panel.model.tile.valid
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: panel.wide ? 28 : 16
        anchors.rightMargin: panel.wide ? 28 : 16
        anchors.bottomMargin: panel.wide ? 22 : 12
        model: panel.model
        wide: panel.wide
    }
}
