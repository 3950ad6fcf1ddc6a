import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A circular button of the narrow deck: a symbol without text (its label is spoken only); the
// primary one is larger and filled with the accent. Activation keys as on DeckKey.
FocusSurface {
    id: round

    property string symbol
    property string label
    property bool primary: false
    readonly property real size: round.primary ? 68 : 54

    implicitWidth: round.size
    implicitHeight: round.size
    radius: round.size / 2
    keyActivation: false
    // The arrows too are the view's (Left skips, Up saves ...); it hands the others to the traversal.
    Nav.ownKeys: Nav.AllArrows
    semanticsLabel: round.label
    fill: round.primary ? Theme.accent : "transparent"

    Rectangle {
        width: round.size
        height: round.size
        radius: round.size / 2
        color: round.primary ? Theme.accent : Theme.alpha(Theme.text, 0.14)
        border.width: 1
        border.color: round.primary ? Theme.accent : Theme.alpha(Theme.text, 0.5)

        Icon {
            anchors.centerIn: parent
            name: round.symbol
            size: round.primary ? 34 : 26
            color: round.primary ? "#10142E" : Theme.text
        }
    }
}
