pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects as Effects

// Its children cut to a rounded rectangle of `radius` (without shader effects, to the rectangle).
Item {
    id: shape

    property real radius: 20
    default property alias content: face.data
    readonly property bool rounded: GraphicsInfo.api !== GraphicsInfo.Software

    Item {
        id: face
        anchors.fill: parent
        clip: !shape.rounded
        layer.enabled: shape.rounded
        layer.smooth: true
        layer.effect: Effects.OpacityMask {
            maskSource: mask
        }
    }
    Rectangle {
        id: mask
        anchors.fill: face
        radius: shape.radius
        visible: false
    }
}
