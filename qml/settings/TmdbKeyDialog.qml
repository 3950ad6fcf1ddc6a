import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// "TMDB API key (v3)": one line with the key in force. "Save" stores the text trimmed (empty
// removes the key; it is not tried here); "Cancel" or dismissing keeps the key.
Sheet {
    id: dialog
    objectName: "tmdbKeyDialog"
    required property NetworkPageModel model
    readonly property bool tv: TvScope.tv
    readonly property alias field: field
    panelWidth: 520

    Component.onCompleted: field.text = dialog.model.tmdbKey

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            width: parent.width
            text: Tr.tr("TMDB API key (v3)")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        TvTextField {
            id: field
            objectName: "tmdbKeyField"
            width: parent.width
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
                    dialog.model.saveTmdbKey(field.text)
                    dialog.close(true)
                }
            }
        }
    }
}
