import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// The new name of a profile: one field, started with the present name (words capitalised, at most
// 20 characters). "Save" or submitting closes it with the text trimmed; "Cancel" or dismissing
// closes it with nothing.
Sheet {
    id: dialog
    objectName: "profileNameDialog"
    required property ProfilesPageModel model
    property string name
    readonly property bool tv: TvScope.tv
    panelWidth: 520

    function save() {
        dialog.close(field.text.trim())
    }

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            width: parent.width
            text: Tr.tr("Rename profile")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        TvTextField {
            id: field
            objectName: "profileRenameField"
            width: parent.width
            autofocus: true
            maximumLength: dialog.model.maxNameLength
            text: dialog.name
            onEdited: text => {
                const shown = dialog.model.capitaliseWords(text)
                if (shown !== text) {
                    const at = field.input.cursorPosition
                    field.text = shown
                    field.input.cursorPosition = at
                }
            }
            onSubmitted: dialog.save()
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
                objectName: "saveButton"
                kind: "filled"
                text: Tr.tr("Save")
                onTapped: dialog.save()
            }
        }
    }
}
