import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sync

// Signing in to a sync account (or creating one): the server, the e-mail and the password.
// Success closes it, an error stays shown in it.
AccountFormDialog {
    id: dialog
    objectName: "syncAccountDialog"
    property bool create: false
    property bool showPassword: false
    action: dialog.create ? SyncAccountForm.Create : SyncAccountForm.SignIn
    retryField: password
    onSubmitted: dialog.form.signIn(server.text, email.text, password.text)

    // The saved address and e-mail, once: what the user types afterwards stays.
    Component.onCompleted: {
        server.text = dialog.form.initialServer
        email.text = dialog.form.initialEmail
    }

    fields: [
        TvTextField {
            id: server
            objectName: "syncServerField"
            width: parent.width
            label: "Server"
            hint: "sync.example.org"
            inputMethodHints: Qt.ImhUrlCharactersOnly
            autofocus: true
        },
        TvTextField {
            id: email
            objectName: "syncEmailField"
            width: parent.width
            label: "E-mail"
            inputMethodHints: Qt.ImhEmailCharactersOnly
        },
        Column {
            width: parent.width
            spacing: 4
            Row {
                width: parent.width
                spacing: 8
                TvTextField {
                    id: password
                    objectName: "syncPasswordField"
                    width: parent.width - showButton.width - 8
                    label: "Password"
                    obscured: !dialog.showPassword
                    onSubmitted: dialog.submit()
                }
                TvButton {
                    id: showButton
                    objectName: "showPasswordButton"
                    anchors.bottom: parent.bottom
                    icon: dialog.showPassword ? "visibility_off" : "visibility"
                    semanticsLabel: Tr.tr("Show the password")
                    onTapped: dialog.showPassword = !dialog.showPassword
                    T.ToolTip.visible: showButton.hovered
                    T.ToolTip.text: Tr.tr("Show the password")
                }
            }
            Text {
                visible: dialog.create
                text: Tr.tr("At least 8 characters")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 13
            }
        }
    ]
}
