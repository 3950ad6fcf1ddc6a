import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// "Custom User-Agent": one line, starting with the agent in force unless it is a named player's.
// "Save" stores the text trimmed (empty: back to the default); "Cancel" or dismissing keeps all.
Sheet {
    id: dialog
    objectName: "userAgentDialog"
    required property NetworkPageModel model
    readonly property bool tv: TvScope.tv
    readonly property alias field: field
    panelWidth: 520

    Component.onCompleted: field.text = dialog.model.customAgentStart

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            width: parent.width
            text: Tr.tr("Custom User-Agent")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        TvTextField {
            id: field
            objectName: "userAgentField"
            width: parent.width
            hint: "e.g. MyPlayer/1.0"
            autofocus: true
            inputMethodHints: Qt.ImhNoAutoUppercase
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TvButton {
                objectName: "cancelButton"
                text: Tr.tr("Cancel")
                onTapped: dialog.close(false)
            }
            TvButton {
                objectName: "saveButton"
                kind: "filled"
                text: Tr.tr("Save")
                onTapped: {
                    dialog.model.saveCustomAgent(field.text)
                    dialog.close(true)
                }
            }
        }
    }
}
