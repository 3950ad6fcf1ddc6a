import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A question whose main answer holds the focus when it opens: `title`, `message`, "Cancel" and the
// main button `confirm` (shown unchanged). Closes with true only from the main button.
Sheet {
    id: dialog
    property string title
    property string message
    property string confirm
    readonly property bool tv: TvScope.tv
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
        Text {
            objectName: "questionText"
            width: parent.width
            text: dialog.message
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 18 : 15
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TvButton {
                objectName: "cancelButton"
                kind: "text"
                text: Tr.tr("Cancel")
                onTapped: dialog.close(false)
            }
            TvButton {
                objectName: "confirmButton"
                kind: "filled"
                text: dialog.confirm
                autofocus: true
                onTapped: dialog.close(true)
            }
        }
    }
}
