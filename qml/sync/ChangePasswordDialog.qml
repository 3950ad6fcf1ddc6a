import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sync

// Changing the account's password: the current one and the new one. Success closes the dialog
// and says "Password changed"; an error stays shown in it.
Sheet {
    id: dialog
    objectName: "syncPasswordDialog"
    readonly property bool tv: TvScope.tv
    readonly property alias form: form
    panelWidth: 520

    SyncAccountForm {
        id: form
        sync: SyncState
        action: SyncAccountForm.ChangePassword
        onChanged: dialog.answered()
        onFinished: {
            Kit.toast(Tr.tr("Password changed"))
            dialog.close(true)
        }
    }
    Component.onDestruction: form.dismiss()

    // An answer came while the dialog waited: after an error the field to correct takes the focus
    // (the buttons that held it were disabled meanwhile).
    property bool waiting: false
    function submit() {
        if (form.working)
            return
        dialog.waiting = true
        form.changePassword(current.text, next.text)
    }
    function answered() {
        if (!dialog.waiting || form.working)
            return
        dialog.waiting = false
        if (form.error.length > 0)
            (current.tv ? current.display : current.input).forceActiveFocus()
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
        TvTextField {
            id: current
            objectName: "currentPasswordField"
            width: parent.width
            label: "Current password"
            obscured: true
            autofocus: true
        }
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
