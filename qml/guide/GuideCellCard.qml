pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A programme cell of the time grid: a focus card (the ring, the glow in TV mode, taps, clicks and
// the activation keys run `tapped`, a press-and-hold `longPressed`) drawn without a layer of its
// own, since a grid holds hundreds of them: the rounded fill is a plain rectangle and the texts
// stay inside it by their own elision.
Item {
    id: card

    property string title
    property string times
    property bool airing: false
    readonly property bool focused: activeFocus
    readonly property bool tv: TvScope.tv

    signal tapped
    signal longPressed

    activeFocusOnTab: true
    Nav.focusable: true
    Nav.ownKeys: Nav.AllArrows
    Accessible.role: Accessible.Button
    Accessible.name: title

    Keys.onPressed: event => {
        if (RemoteKeys.isActivate(event.key)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                card.tapped()
        } else if (RemoteKeys.isLongPress(event.key)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                card.longPressed()
        }
    }

    // The glow and the ring only while focused: a grid holds hundreds of cards.
    Repeater {
        model: card.tv && card.focused ? 1 : 0
        delegate: Glow {
            x: -20
            y: -20
            z: -1
            width: card.width + 40
            height: card.height + 40
            radius: 11
            blur: 18
            spread: 1
            color: Theme.alpha(Theme.accent, 0.5)
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: card.airing ? Theme.alpha(Theme.accent, 0.35) : Theme.surfaceHi
    }
    Text {
        id: titleText
        x: 8
        y: 4
        width: Math.max(0, card.width - 16)
        text: card.title
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
    Text {
        x: 8
        anchors.top: titleText.bottom
        anchors.topMargin: 2
        width: Math.max(0, card.width - 16)
        height: Math.max(0, card.height - 4 - y)
        clip: true
        text: card.times
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 10
    }
    Repeater {
        model: card.focused ? 1 : 0
        delegate: FocusRing {
            x: -3
            y: -3
            width: card.width + 6
            height: card.height + 6
            focused: true
            radius: 11
            strokeWidth: card.tv ? 4 : 3
            animated: false
        }
    }
    MouseArea {
        anchors.fill: parent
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
