import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets

// Every collection with a tick for the item, and "New collection", which makes one holding it.
BottomSheet {
    id: sheet
    property string itemKey
    readonly property alias model: vm
    maxWidth: 560
    maxHeightRatio: 0.8
    property string focusedName: ""

    CollectionsSheetModel {
        id: vm
        itemKey: sheet.itemKey
    }

    function createNew() {
        // qmllint disable compiler
        Sheets.askCollectionName("", "New collection").then(name => {
            if (name === undefined || name.length === 0)
                return
            const refused = vm.create(name)
            if (refused.length > 0 && !sheet.done)
                Kit.toast(refused)
        })
        // qmllint enable compiler
    }

    Text {
        x: 16
        width: parent.width - 32
        topPadding: 8
        bottomPadding: 8
        text: vm.heading
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 18
        font.weight: Font.ExtraBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    // The delegates read the entries of a variant list (no compiled bindings for them).
    // qmllint disable compiler unqualified
    Repeater {
        model: vm.rows
        delegate: SettingsRow {
            id: row
            required property var modelData
            required property int index
            objectName: "collection_" + index
            width: parent ? parent.width : 0
            icon: modelData.ticked ? "check_box" : "check_box_outline_blank"
            iconColor: Theme.accent
            title: modelData.name
            subtitle: modelData.subtitle
            autofocus: sheet.focusedName === "" && index === 0
            onActiveFocusChanged: {
                if (activeFocus)
                    sheet.focusedName = objectName
            }
            onTapped: vm.toggle(row.modelData.name)
        }
        // Redrawn rows keep the focus where it was.
        onItemAdded: (index, item) => {
            if (sheet.visible && item.objectName === sheet.focusedName)
                item.forceActiveFocus()
        }
    }
    SettingsRow {
        objectName: "newCollection"
        width: parent.width
        icon: "add"
        iconColor: Theme.accent
        title: Tr.tr("New collection")
        autofocus: vm.rows.length === 0
        onActiveFocusChanged: {
            if (activeFocus)
                sheet.focusedName = objectName
        }
        onTapped: sheet.createNew()
    }
}
