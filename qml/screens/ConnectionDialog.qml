import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens

// "Connection to <host>": runs the connection report of the address and shows it as selectable
// monospaced text; "Close" holds the focus. Nothing is saved.
Sheet {
    id: dialog
    property string address
    property string host
    readonly property bool tv: TvScope.tv
    readonly property alias check: check
    panelWidth: 640

    ConnectionCheck {
        id: check
    }
    Component.onCompleted: check.start(dialog.address)

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            width: parent.width
            text: Tr.trf("Connection to {host}", [dialog.host])
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Row {
            visible: check.running
            spacing: 12
            T.BusyIndicator {
                width: 28
                height: 28
                running: check.running
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("Checking...")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 15
            }
        }
        Flickable {
            visible: !check.running
            width: parent.width
            height: Math.min(report.implicitHeight, dialog.height - 260)
            contentWidth: width
            contentHeight: report.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            TextEdit {
                id: report
                objectName: "reportText"
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: check.failure.length > 0 ? Tr.tr("The check failed: ") + check.failure : check.report
                color: Theme.text
                selectionColor: Theme.accent
                selectedTextColor: Theme.onAccent
                font.family: Theme.monoFont
                font.pixelSize: 13
            }
        }
        TvButton {
            objectName: "closeButton"
            anchors.right: parent.right
            kind: "filled"
            autofocus: true
            text: Tr.tr("Close")
            onTapped: dialog.close(undefined)
        }
    }
}
