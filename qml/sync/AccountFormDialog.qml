import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sync

// The frame of the account dialogs: the form's title, the dialog's own fields, the error and
// Cancel / the form's button. While the form works both buttons wait; success closes the dialog
// (after `succeeded`), an error stays shown and `retryField` takes the focus. Closed meanwhile,
// the work goes on by itself and its result is not shown.
Sheet {
    id: dialog
    readonly property bool tv: TvScope.tv
    readonly property alias form: form
    // What the form does.
    property alias action: form.action
    // The dialog's fields, between the title and the error.
    property alias fields: fieldColumn.data
    // The field to correct after an error.
    property TvTextField retryField: null
    panelWidth: 520

    // The user sent the form: the dialog hands its fields to the form's operation.
    signal submitted
    // The form's operation worked; the dialog closes right after.
    signal succeeded

    SyncAccountForm {
        id: form
        sync: SyncState
        onChanged: dialog.answered()
        onFinished: {
            dialog.succeeded()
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
        dialog.submitted()
    }
    // qmllint disable compiler
    function answered() {
        if (!dialog.waiting || form.working)
            return
        dialog.waiting = false
        const field = dialog.retryField
        if (form.error.length > 0 && field)
            (field.tv ? field.display : field.input).forceActiveFocus()
    }
    // qmllint enable compiler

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
        Column {
            id: fieldColumn
            width: parent.width
            spacing: 14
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
