import QtQuick
import Kestrovane.Theme

// How far the user got: a 3 px bar filled to the fraction in the accent over a faint wash.
Rectangle {
    id: stripe
    property real fraction: 0
    implicitHeight: 3
    height: 3
    radius: 2
    color: Theme.alpha(Theme.washColor, 0.15)
    Rectangle {
        width: parent.width * Math.max(0, Math.min(1, stripe.fraction))
        height: parent.height
        radius: 2
        color: Theme.accent
    }
}
