import QtQuick
import Kestrovane.Controls

// A button of a screen that is still to come: the kit's button, reached by the remote's arrows.
TvButton {
    id: button
    property real textScale: 1
    signal clicked

    kind: "filled"
    onTapped: button.clicked()
}
