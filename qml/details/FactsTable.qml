import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details

// A table of facts: the rows [label, value] whose value is there and not blank, the label muted
// in a 130 px column (12 px of it a gap) and the value as given; "Nothing more is known about this one." without any.
Column {
    id: table
    property var rows: []
    readonly property var shown: DetailKit.shownFacts(table.rows)

    // The delegates read the entries of a variant list (no compiled bindings for them).
    // qmllint disable compiler unqualified
    Text {
        width: table.width
        visible: table.shown.length === 0
        text: Tr.tr("Nothing more is known about this one.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }
    Repeater {
        model: table.shown
        delegate: Item {
            id: line
            required property var modelData
            width: table.width
            height: Math.max(label.implicitHeight, value.implicitHeight) + 18
            Text {
                id: label
                y: 9
                width: 118 // 12 px clear of the values
                text: line.modelData[0]
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                id: value
                x: 130
                y: 9
                width: line.width - 130
                text: line.modelData[1]
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 14
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.line
            }
        }
    }
}
