import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sync

// Deleting the account for good, confirmed by its password. Success closes the dialog (the device
// is signed out by then); an error stays shown in it.
Sheet {
    id: dialog
    objectName: "syncDeleteDialog"
    readonly property bool tv: TvScope.tv
    readonly property alias form: form
    panelWidth: 520

    SyncAccountForm {
        id: form
        sync: SyncState
        action: SyncAccountForm.DeleteAccount
        onChanged: dialog.answered()
        onFinished: dialog.close(true)
    }
    Component.onDestruction: form.dismiss()

    // An answer came while the dialog waited: after an error the field to correct takes the focus
    // (the buttons that held it were disabled meanwhile).
    property bool waiting: false
    function submit() {
        if (form.working)
            return
        dialog.waiting = true
        form.deleteAccount(password.text)
    }
    function answered() {
        if (!dialog.waiting || form.working)
            return
        dialog.waiting = false
        if (form.error.length > 0)
            (password.tv ? password.display : password.input).forceActiveFocus()
    }

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 14

        Text {
            width: parent.width
            text: form.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: Tr.tr("Your account and everything the server keeps for it are deleted for good. Your devices keep their own data. Type your password to confirm.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 18 : 15
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }
        TvTextField {
            id: password
            objectName: "deletePasswordField"
            width: parent.width
            label: "Password"
            obscured: true
            autofocus: true
            onSubmitted: dialog.submit()
        }
        Text {
            objectName: "syncDialogError"
            width: parent.width
            visible: form.error.length > 0
            text: form.error
            color: Theme.accent
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 17 : 15
            wrapMode: Text.Wrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            TvButton {
                objectName: "cancelButton"
                kind: "text"
                enabled: !form.working
                text: Tr.tr("Cancel")
                onTapped: dialog.close(undefined)
            }
            TvButton {
                objectName: "submitButton"
                kind: "filled"
                enabled: !form.working
                text: form.submitLabel
                onTapped: dialog.submit()
            }
        }
    }
}
