import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A programme cell of the time grid, kept small since a grid holds hundreds of them: a rounded
// fill and two lines of text. It takes the focus like a focus card (the activation keys run
// `tapped`, the long-press keys `longPressed`); the grid draws one focus ring (and in TV mode one
// glow) over the focused cell, and its rows turn clicks into taps of the cell under the pointer.
Rectangle {
    id: card

    property string title
    property string times
    property bool airing: false
    // The programme's place in its channel's list.
    property int programme: -1

    signal tapped
    signal longPressed

    radius: 8
    color: airing ? Theme.alpha(Theme.accent, 0.35) : Theme.surfaceHi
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

    Text {
        id: titleText
        x: 8
        y: 4
        width: Math.max(0, card.width - 16)
        text: card.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
    Text {
        x: 8
        y: titleText.y + titleText.height + 2
        width: Math.max(0, card.width - 16)
        height: Math.max(0, card.height - 4 - y)
        clip: true
        text: card.times
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 10
    }
}
