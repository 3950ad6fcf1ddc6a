pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Controls

// The focus frame of poster and channel cards: while it holds the focus it grows (1.12 in TV mode,
// 1.06 otherwise, over 120 ms) and may overlap its neighbours without pushing them; its ring is 4
// pixels wide in TV mode, 3 otherwise; in TV mode it glows. Taps, clicks and activation keys run
// `tapped`, a press-and-hold `longPressed`; a card has no long-press keys.
Item {
    id: card

    property real radius: 8
    property bool autofocus: false
    property string semanticsLabel: ""
    readonly property bool focused: activeFocus
    readonly property bool tv: TvScope.tv
    readonly property real ringWidth: tv ? 4 : 3
    default property alias content: face.data

    signal tapped
    signal longPressed
    signal focusChange(bool focused)

    z: focused ? 1 : 0
    scale: focused ? (tv ? 1.12 : 1.06) : 1.0
    Behavior on scale {
        NumberAnimation {
            duration: 120
            easing.type: Easing.OutCubic
        }
    }
    activeFocusOnTab: enabled
    Nav.focusable: enabled
    Accessible.role: Accessible.Button
    Accessible.name: semanticsLabel
    Accessible.ignored: semanticsLabel.length === 0

    onActiveFocusChanged: card.focusChange(activeFocus)
    Component.onCompleted: if (autofocus) card.forceActiveFocus()

    Keys.onPressed: event => {
        if (RemoteKeys.isActivate(event.key)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                card.tapped()
        }
    }

    Glow {
        anchors.fill: parent
        anchors.margins: -(24 + 2 + card.ringWidth)
        visible: card.tv && card.focused
        z: -1
        radius: card.radius + 3
        blur: 24
        spread: 2
        color: Theme.alpha(Theme.accent, 0.55)
    }

    // The content, cut to the card's rounded corners (a rectangle would show its corners inside
    // the rounded ring). Without shader effects (the software scene graph) it is clipped to the
    // rectangle instead.
    readonly property bool roundedFace: card.radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
    Item {
        id: face
        anchors.fill: parent
        clip: !card.roundedFace
        layer.enabled: card.roundedFace
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: faceShape
        }
    }
    Rectangle {
        id: faceShape
        anchors.fill: parent
        radius: card.radius
        visible: false
    }

    FocusRing {
        id: ring
        anchors.fill: parent
        anchors.margins: -card.ringWidth
        focused: card.focused
        tv: card.tv
        radius: card.radius + 3
        strokeWidth: card.ringWidth
        duration: 120
    }

    MouseArea {
        anchors.fill: parent
        enabled: card.enabled
        onClicked: {
            card.forceActiveFocus(Qt.MouseFocusReason)
            card.tapped()
        }
        onPressAndHold: {
            card.forceActiveFocus(Qt.MouseFocusReason)
            card.longPressed()
        }
    }
}
