import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The yes/no question: `title`, `message`, "Cancel" (which holds the focus when it opens) and the
// main button `confirm` (shown unchanged). Closes with true only from the main button.
Sheet {
    id: dialog
    property string title
    property string message
    property string confirm
    panelWidth: 520

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            width: parent.width
            visible: dialog.title.length > 0
            text: dialog.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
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
                autofocus: true
                onTapped: dialog.close(false)
            }
            TvButton {
                objectName: "confirmButton"
                kind: "filled"
                text: dialog.confirm
                onTapped: dialog.close(true)
            }
        }
    }
    readonly property bool tv: TvScope.tv
}
