import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sync

// Signing in to a sync account (or creating one): the server, the e-mail and the password. While
// it works both buttons wait; success closes it, an error stays shown in it. Closed meanwhile, the
// sign-in goes on by itself and its result is not shown.
Sheet {
    id: dialog
    objectName: "syncAccountDialog"
    property bool create: false
    readonly property bool tv: TvScope.tv
    readonly property alias form: form
    property bool showPassword: false
    panelWidth: 520

    SyncAccountForm {
        id: form
        sync: SyncState
        action: dialog.create ? SyncAccountForm.Create : SyncAccountForm.SignIn
        onChanged: dialog.answered()
        onFinished: dialog.close(true)
    }
    // The saved address and e-mail, once: what the user types afterwards stays.
    Component.onCompleted: {
        server.text = form.initialServer
        email.text = form.initialEmail
    }
    Component.onDestruction: form.dismiss()

    // An answer came while the dialog waited: after an error the field to correct takes the focus
    // (the buttons that held it were disabled meanwhile).
    property bool waiting: false
    function submit() {
        if (form.working)
            return
        dialog.waiting = true
        form.signIn(server.text, email.text, password.text)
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
        TvTextField {
            id: server
            objectName: "syncServerField"
            width: parent.width
            label: "Server"
            hint: "sync.example.org"
            inputMethodHints: Qt.ImhUrlCharactersOnly
            autofocus: true
        }
        TvTextField {
            id: email
            objectName: "syncEmailField"
            width: parent.width
            label: "E-mail"
            inputMethodHints: Qt.ImhEmailCharactersOnly
        }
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
