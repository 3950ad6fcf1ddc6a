import QtQuick
import Kestrovane.Controls

// The tabs of a detail page: a chip row 16 px from the sides and 8 px above and below.
Item {
    id: tabs
    property var labels: []
    property int selected: 0
    signal select(int index)
    implicitHeight: row.implicitHeight + 16
    ChipRow {
        id: row
        x: 16
        y: 8
        width: tabs.width - 32
        labels: tabs.labels
        selected: tabs.selected
        onSelect: index => tabs.select(index)
    }
}
