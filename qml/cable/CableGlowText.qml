import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme

// A line in the monospace face with a soft glow of its colour behind it (no glow where the scene
// graph draws without shaders).
Item {
    id: glowing

    property string text
    property color color: Theme.accent
    property int pixelSize: 16
    property real lineHeight: 1
    property real glowOpacity: 0.6
    property real blur: 24
    readonly property alias label: label

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Glow {
        anchors.fill: label
        source: label
        radius: glowing.blur / 2
        samples: glowing.blur + 1
        color: Theme.alpha(glowing.color, glowing.glowOpacity)
        transparentBorder: true
        visible: GraphicsInfo.api !== GraphicsInfo.Software
    }
    Text {
        id: label
        text: glowing.text
        color: glowing.color
        font.family: Theme.monoFont
        font.pixelSize: glowing.pixelSize
        lineHeight: glowing.lineHeight
    }
}
