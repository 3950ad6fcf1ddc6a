import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// A new profile: its name (words capitalised, at most 20 characters) and whether it is a kids
// profile. Closes with {name, kids} from "Add"; "Cancel" or dismissing closes it with nothing.
Sheet {
    id: dialog
    objectName: "profileAddDialog"
    required property ProfilesPageModel model
    readonly property bool tv: TvScope.tv
    panelWidth: 520

    property bool kids: false

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            width: parent.width
            text: Tr.tr("New profile")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        TvTextField {
            id: name
            objectName: "profileNameField"
            width: parent.width
            label: "Name"
            autofocus: true
            maximumLength: dialog.model.maxNameLength
            onEdited: text => {
                const shown = dialog.model.capitaliseWords(text)
                if (shown !== text) {
                    const at = name.input.cursorPosition
                    name.text = shown
                    name.input.cursorPosition = at
                }
            }
            onSubmitted: dialog.close({ name: name.text, kids: dialog.kids })
        }
        SwitchRow {
            objectName: "profileKidsSwitch"
            width: parent.width
            title: Tr.tr("Kids profile")
            subtitle: Tr.tr("Only child-friendly categories")
            value: dialog.kids
            onChanged: on => dialog.kids = on
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Nav.group: true
            TvButton {
                objectName: "cancelButton"
                kind: "text"
                text: Tr.tr("Cancel")
                onTapped: dialog.close(undefined)
            }
            TvButton {
                objectName: "addButton"
                kind: "filled"
                text: Tr.tr("Add")
                onTapped: dialog.close({ name: name.text, kids: dialog.kids })
            }
        }
    }
}
