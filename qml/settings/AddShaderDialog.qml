import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls

// "Add custom shader": a name and the shader's source. Closes with {name, source} from "Add",
// with false from "Cancel", undefined when dismissed.
Sheet {
    id: dialog
    objectName: "addShaderDialog"
    panelWidth: 520
    readonly property bool tv: TvScope.tv
    readonly property alias nameField: nameField
    readonly property alias sourceField: sourceField
    readonly property real lineHeight: sourceMetrics.height

    FontMetrics {
        id: sourceMetrics
        font.family: Theme.monoFont
        font.pixelSize: 13
    }

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 14

        Text {
            width: parent.width
            text: Tr.tr("Add custom shader")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
        }
        TvTextField {
            id: nameField
            objectName: "shaderNameField"
            width: parent.width
            label: "Name"
            autofocus: true
            inputMethodHints: Qt.ImhNoAutoUppercase
        }
        Column {
            width: parent.width
            spacing: 4
            Text {
                text: Tr.tr("mpv GLSL hook source")
                color: sourceField.activeFocus ? Theme.accent : Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 13
            }
            Rectangle {
                width: parent.width
                // Six lines at least, twelve at most; longer sources scroll.
                height: Math.min(Math.max(sourceField.contentHeight, 6 * dialog.lineHeight), 12 * dialog.lineHeight) + 20
                radius: Theme.fieldRadius
                color: Theme.fieldFill
                border.width: sourceField.activeFocus ? 2 : 0
                border.color: Theme.accent
                Flickable {
                    id: sourceFlick
                    anchors.fill: parent
                    anchors.margins: 10
                    contentWidth: width
                    contentHeight: sourceField.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    T.TextArea.flickable: T.TextArea {
                        id: sourceField
                        objectName: "shaderSourceField"
                        padding: 0
                        wrapMode: TextEdit.Wrap
                        color: Theme.text
                        placeholderText: Tr.tr("//!HOOK LUMA\n//!BIND HOOKED\nvec4 hook() { ... }")
                        placeholderTextColor: Theme.muted
                        font.family: Theme.monoFont
                        font.pixelSize: 13
                        inputMethodHints: Qt.ImhNoAutoUppercase
                        background: null
                        Nav.focusable: true
                        Nav.ownKeys: Nav.AllArrows
                        // Up on the first line and Down on the last leave the source; Tab too
                        // (it holds no tabs). Escape closes the dialog.
                        Keys.onPressed: event => {
                            var onFirst = sourceField.cursorRectangle.y < dialog.lineHeight / 2
                            var onLast = sourceField.cursorRectangle.y + sourceField.cursorRectangle.height
                                           > sourceField.contentHeight - dialog.lineHeight / 2
                            if (event.key === Qt.Key_Tab || (event.key === Qt.Key_Down && onLast)) {
                                event.accepted = true
                                cancelButton.forceActiveFocus()
                            } else if (event.key === Qt.Key_Up && onFirst) {
                                event.accepted = true
                                (dialog.tv ? nameField.display : nameField.input).forceActiveFocus()
                            }
                        }
                        onCursorRectangleChanged: {
                            var r = sourceField.cursorRectangle
                            if (r.y < sourceFlick.contentY)
                                sourceFlick.contentY = r.y
                            else if (r.y + r.height > sourceFlick.contentY + sourceFlick.height)
                                sourceFlick.contentY = r.y + r.height - sourceFlick.height
                        }
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TvButton {
                id: cancelButton
                objectName: "cancelButton"
                text: Tr.tr("Cancel")
                onTapped: dialog.close(false)
            }
            TvButton {
                objectName: "addButton"
                kind: "filled"
                text: Tr.tr("Add")
                onTapped: dialog.close({ name: nameField.text, source: sourceField.text })
            }
        }
        Item {
            width: 1
            height: 10
        }
    }
}
