import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets

// The action sheet of one live channel: My list, collections, rename, pins, hide, undo and the
// channel page. Entries change in place as the application state changes.
BottomSheet {
    id: sheet
    property string itemKey
    property bool details: true
    property string focusedId: ""
    readonly property alias model: vm
    maxWidth: 560

    ChannelSheetModel {
        id: vm
        itemKey: sheet.itemKey
        details: sheet.details
        onCloseRequested: sheet.close(undefined)
    }

    function activate(id: string) {
        if (id === "collection") {
            Sheets.showCollectionsSheet(sheet.itemKey)
        } else if (id === "rename") {
            // qmllint disable compiler
            Sheets.askCollectionName(vm.name, Tr.tr("Rename channel")).then(text => {
                if (text === undefined)
                    sheet.close(undefined)
                else
                    vm.rename(text)
            })
            // qmllint enable compiler
        } else {
            vm.act(id)
        }
    }

    Text {
        x: 16
        width: parent.width - 32
        topPadding: 8
        text: vm.name
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 20
        font.weight: Font.ExtraBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        x: 16
        width: parent.width - 32
        visible: vm.providerLine.length > 0
        text: vm.providerLine
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
        elide: Text.ElideRight
    }
    Item {
        width: 1
        height: 8
    }
    // The delegates read the entries of a variant list (no compiled bindings for them).
    // qmllint disable compiler unqualified
    Repeater {
        id: entries
        model: vm.entries
        delegate: ActionRow {
            id: row
            required property var modelData
            required property int index
            readonly property string entryId: modelData.id
            objectName: "entry_" + entryId
            width: parent ? parent.width : 0
            actionable: true
            icon: modelData.icon
            title: modelData.title
            subtitle: modelData.subtitle
            iconColor: Theme.accent
            autofocus: sheet.focusedId === "" && modelData.focus
            onActiveFocusChanged: {
                if (activeFocus)
                    sheet.focusedId = entryId
            }
            onTapped: sheet.activate(entryId)
        }
        // Redrawn entries keep the focus where it was (or on the entry that took its place).
        onItemAdded: (index, item) => {
            if (sheet.focusedId === "" || !sheet.visible)
                return
            const swapped = sheet.focusedId === "pin" ? "unpin" : (sheet.focusedId === "unpin" ? "pin" : "")
            if (item.objectName === "entry_" + sheet.focusedId || item.objectName === "entry_" + swapped)
                item.forceActiveFocus()
        }
    }
}
