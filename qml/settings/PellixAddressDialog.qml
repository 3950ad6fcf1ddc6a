import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The Pellix address: one line, starting with the stored address (empty while the built-in one
// is in use). "Save" closes with the text trimmed of blank space; "Cancel" or dismissing closes
// with nothing.
Sheet {
    id: dialog
    objectName: "pellixAddressDialog"
    property string text
    readonly property bool tv: TvScope.tv
    readonly property alias field: field
    panelWidth: 520

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 12

        Text {
            width: parent.width
            text: Tr.tr("Pellix address")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        TvTextField {
            id: field
            objectName: "pellixAddressField"
            width: parent.width
            text: dialog.text
            autofocus: true
            hint: "https://"
            inputMethodHints: Qt.ImhUrlCharactersOnly
            onSubmitted: text => dialog.close(text.trim())
        }
        Text {
            width: parent.width
            text: Tr.tr("Leave empty for the project's own. It must start with https://.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            topPadding: 4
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
                onTapped: dialog.close(field.text.trim())
            }
        }
    }
}
