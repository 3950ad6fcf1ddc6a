import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sync

// Changing the account's password: the current one and the new one. Success closes the dialog
// and says "Password changed"; an error stays shown in it.
AccountFormDialog {
    id: dialog
    objectName: "syncPasswordDialog"
    action: SyncAccountForm.ChangePassword
    retryField: current
    onSubmitted: dialog.form.changePassword(current.text, next.text)
    onSucceeded: Kit.toast(Tr.tr("Password changed"))

    fields: [
        TvTextField {
            id: current
            objectName: "currentPasswordField"
            width: parent.width
            label: "Current password"
            obscured: true
            autofocus: true
        },
        Column {
            width: parent.width
            spacing: 4
            TvTextField {
                id: next
                objectName: "newPasswordField"
                width: parent.width
                label: "New password"
                obscured: true
                onSubmitted: dialog.submit()
            }
            Text {
                text: Tr.tr("At least 8 characters")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 13
            }
        }
    ]
}
