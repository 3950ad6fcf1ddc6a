pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets

// The bottom sheet of one saved title: its name, then its entries ({id, title, icon}); choosing
// one closes the sheet with the entry's id.
BottomSheet {
    id: sheet
    property string title
    property var entries: []
    maxWidth: 560

    Text {
        objectName: "titleMenuName"
        x: 16
        width: parent.width - 32
        topPadding: 8
        bottomPadding: 8
        text: sheet.title
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 20
        font.weight: Font.ExtraBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    // The delegates read the entries of a variant list (no compiled bindings for them).
    // qmllint disable compiler unqualified
    Repeater {
        model: sheet.entries
        delegate: ActionRow {
            id: row
            required property var modelData
            required property int index
            objectName: "entry_" + modelData.id
            width: parent ? parent.width : 0
            actionable: true
            icon: modelData.icon
            title: modelData.title
            iconColor: Theme.accent
            autofocus: index === 0
            onTapped: sheet.close(row.modelData.id)
        }
    }
    // qmllint enable compiler unqualified
}
