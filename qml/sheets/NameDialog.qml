import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details

// Asks for one short name: a one-line field of at most 30 characters. Closes with the trimmed
// text (Save or Enter), or with nothing (Cancel, Back, a tap outside).
Sheet {
    id: dialog
    property string title: "New collection"
    property string initial: ""
    readonly property bool tv: TvScope.tv
    readonly property alias field: field
    panelWidth: 520

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16
        Text {
            width: parent.width
            text: dialog.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        TvTextField {
            id: field
            objectName: "nameField"
            width: parent.width
            text: dialog.initial
            hint: Tr.tr("Friday movie night")
            maximumLength: 30
            autofocus: true
            inputMethodHints: Qt.ImhNoPredictiveText
            onSubmitted: text => dialog.close(DetailKit.submittedName(text))
        }
        Row {
            anchors.right: parent.right
            spacing: 8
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
                onTapped: dialog.close(DetailKit.submittedName(field.text))
            }
        }
    }
}
