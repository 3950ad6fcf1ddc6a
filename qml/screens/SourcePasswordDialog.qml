import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// Asks for the password of a saved source that has none on this device (passwords are never
// synced); closes with the text typed ("Save") or undefined ("Cancel", Back).
Sheet {
    id: dialog
    property string sourceName
    readonly property bool tv: TvScope.tv
    panelWidth: 480

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            objectName: "sourcePasswordTitle"
            width: parent.width
            text: Tr.trf("Password for \"{name}\"", [dialog.sourceName])
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: Tr.tr("Passwords are not synced. Enter this source's password to use it on this device.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 17 : 14
            wrapMode: Text.Wrap
        }
        TvTextField {
            id: field
            objectName: "sourcePasswordField"
            width: parent.width
            label: "Password"
            obscured: true
            autofocus: true
            onSubmitted: text => {
                if (text.length > 0)
                    dialog.close(text)
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TvButton {
                kind: "text"
                text: Tr.tr("Cancel")
                onTapped: dialog.close(undefined)
            }
            TvButton {
                objectName: "saveButton"
                kind: "filled"
                enabled: field.text.length > 0
                text: Tr.tr("Save")
                onTapped: dialog.close(field.text)
            }
        }
    }
}
