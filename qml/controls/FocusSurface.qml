pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Controls

// The flat focusable frame through which buttons, chips, cards and rows draw themselves: a 3-pixel
// ring (transparent until focused, so nothing moves when the focus arrives), in TV mode a glow in
// the accent, a tap, click or activation key runs `tapped`, and with `longPressable` the
// context-menu, info and yellow keys (on key-down, once) and a press-and-hold run `longPressed`.
// The face is the children; they read `focused` from the surface.
Item {
    id: surface

    property real radius: 8
    property bool autofocus: false
    // Accessibility: when given, the surface is one button with this name.
    property string semanticsLabel: ""
    property bool longPressable: false
    // Off: the activation keys are left to the face's own key handler (a tap still runs `tapped`).
    property bool keyActivation: true
    // The ring's width (FocusCard draws a wider one).
    property real ringWidth: 3
    // The colour the face is filled with along the ring (a selected chip's accent): the ring sets
    // itself off from a fill it would not stand out from. Transparent when the face is not filled.
    property color fill: "transparent"
    readonly property alias ring: ring
    readonly property bool focused: activeFocus
    readonly property bool tv: TvScope.tv
    readonly property bool hovered: mouse.containsMouse
    readonly property bool pressed: mouse.pressed
    // The corner radius inside the ring, never below 0.
    readonly property real innerRadius: Math.max(0, radius - 2)
    default property alias content: face.data

    signal tapped
    signal longPressed
    // Told each time the surface gains or loses the focus, after `focused` changed.
    signal focusChange(bool focused)

    implicitWidth: face.childrenRect.width + 2 * ringWidth
    implicitHeight: face.childrenRect.height + 2 * ringWidth
    activeFocusOnTab: enabled
    Nav.focusable: enabled
    Accessible.role: Accessible.Button
    Accessible.name: semanticsLabel
    Accessible.ignored: semanticsLabel.length === 0
    Accessible.onPressAction: surface.tapped()

    onActiveFocusChanged: surface.focusChange(activeFocus)
    // The ring fades only once the surface is shown: a surface made with the focus (a sheet's
    // initial focus) draws its ring at once.
    property bool ringSettled: false
    Component.onCompleted: {
        if (autofocus)
            surface.forceActiveFocus()
        ringSettled = true
    }

    Keys.onPressed: event => {
        if (surface.keyActivation && RemoteKeys.isActivate(event.key)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                surface.tapped()
        } else if (surface.longPressable && RemoteKeys.isLongPress(event.key) && !event.isAutoRepeat) {
            event.accepted = true
            surface.longPressed()
        }
    }

    // The glow: one soft shadow in the accent while focused in TV mode.
    Glow {
        anchors.fill: parent
        anchors.margins: -18
        visible: surface.tv && surface.focused
        z: -1
        radius: surface.radius
        blur: 18
        spread: 0
        color: Theme.alpha(Theme.accent, 0.35)
    }

    // The face, cut to the corners inside the ring (a rectangle would show its corners inside the
    // rounded ring). Without shader effects (the software scene graph) it is clipped to the
    // rectangle instead.
    readonly property bool roundedFace: surface.innerRadius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
    Item {
        id: face
        anchors.fill: parent
        anchors.margins: surface.ringWidth
        clip: !surface.roundedFace
        layer.enabled: surface.roundedFace
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: faceShape
        }
    }
    Rectangle {
        id: faceShape
        anchors.fill: face
        radius: surface.innerRadius
        visible: false
    }

    FocusRing {
        id: ring
        anchors.fill: parent
        focused: surface.focused
        tv: surface.tv
        radius: surface.radius
        strokeWidth: surface.ringWidth
        fill: surface.fill
        animated: surface.ringSettled && Theme.animated
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: surface.enabled
        onClicked: {
            surface.forceActiveFocus(Qt.MouseFocusReason)
            surface.tapped()
        }
        onPressAndHold: {
            if (surface.longPressable) {
                surface.forceActiveFocus(Qt.MouseFocusReason)
                surface.longPressed()
            }
        }
    }
}
