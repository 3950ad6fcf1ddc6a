import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sync

// Deleting the account for good, confirmed by its password. Success closes the dialog (the device
// is signed out by then); an error stays shown in it.
AccountFormDialog {
    id: dialog
    objectName: "syncDeleteDialog"
    action: SyncAccountForm.DeleteAccount
    retryField: password
    onSubmitted: dialog.form.deleteAccount(password.text)

    fields: [
        Text {
            width: parent.width
            text: Tr.tr("Your account and everything the server keeps for it are deleted for good. Your devices keep their own data. Type your password to confirm.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 18 : 15
            wrapMode: Text.Wrap
            lineHeight: 1.2
        },
        TvTextField {
            id: password
            objectName: "deletePasswordField"
            width: parent.width
            label: "Password"
            obscured: true
            autofocus: true
            onSubmitted: dialog.submit()
        }
    ]
}
