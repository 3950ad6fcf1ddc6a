import QtQuick
import Kestrovane.Theme

// The panes' card: the surface colour, a thin line and round corners, 14 inside; its height
// follows the column of its children.
Rectangle {
    id: card
    default property alias content: column.data
    property real spacing: 0
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    radius: 14
    implicitHeight: column.implicitHeight + 28
    Column {
        id: column
        x: 14
        y: 14
        width: card.width - 28
        spacing: card.spacing
    }
}
