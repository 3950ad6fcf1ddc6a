import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// "OpenSubtitles": the API key, the user name and the password, filled with what is stored; the
// fields scroll when the window is short. "Save" stores the key and the name trimmed and the
// password as typed (in the keychain), without checking anything with the service.
Sheet {
    id: dialog
    objectName: "openSubtitlesDialog"
    required property NetworkPageModel model
    readonly property bool tv: TvScope.tv
    readonly property alias keyField: keyField
    readonly property alias userField: userField
    readonly property alias passwordField: passwordField
    panelWidth: 520

    Component.onCompleted: {
        keyField.text = dialog.model.osKey
        userField.text = dialog.model.osUser
        passwordField.text = dialog.model.osPass
    }

    Column {
        id: content
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            id: heading
            width: parent.width
            text: Tr.tr("OpenSubtitles")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Flickable {
            id: fieldsFlick
            objectName: "openSubtitlesFields"
            width: parent.width
            // What the window leaves under the heading and above the buttons.
            height: Math.min(fields.implicitHeight,
                             Math.max(80, dialog.height - 48 - 48 - heading.height - buttons.height - 2 * content.spacing))
            contentWidth: width
            contentHeight: fields.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: fields
                width: fieldsFlick.width
                spacing: 14
                TvTextField {
                    id: keyField
                    objectName: "osKeyField"
                    width: parent.width
                    label: "API key"
                    autofocus: true
                    inputMethodHints: Qt.ImhNoAutoUppercase
                }
                TvTextField {
                    id: userField
                    objectName: "osUserField"
                    width: parent.width
                    label: "Username (needed to download)"
                    inputMethodHints: Qt.ImhNoAutoUppercase
                }
                TvTextField {
                    id: passwordField
                    objectName: "osPasswordField"
                    width: parent.width
                    label: "Password"
                    obscured: true
                    inputMethodHints: Qt.ImhSensitiveData
                }
            }
        }
        Row {
            id: buttons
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
                    dialog.model.saveOsLogin(keyField.text, userField.text, passwordField.text)
                    dialog.close(true)
                }
            }
        }
    }
}
