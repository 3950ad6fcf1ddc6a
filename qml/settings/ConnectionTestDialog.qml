import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// "Connection test": a spinner while the report of the current provider is made, then the report
// as selectable monospaced text. "Copy" puts it on the clipboard (once it is ready) and says so;
// "Close" holds the focus. Closing does not stop the test; its report is then dropped.
Sheet {
    id: dialog
    objectName: "connectionTestDialog"
    required property ConnectionTest test
    readonly property bool tv: TvScope.tv
    panelWidth: 520 + 48

    Component.onDestruction: dialog.test.release()

    Connections {
        target: dialog.test
        function onCopied() {
            Kit.toast(Tr.tr("Copied"))
        }
    }

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Text {
            id: heading
            width: parent.width
            text: Tr.tr("Connection test")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Row {
            objectName: "testingLine"
            visible: !dialog.test.ready
            spacing: 12
            T.BusyIndicator {
                width: 28
                height: 28
                running: !dialog.test.ready
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("Testing…")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 15
            }
        }
        Flickable {
            id: reportFlick
            visible: dialog.test.ready
            width: parent.width
            height: Math.min(report.implicitHeight, Math.max(60, dialog.height - 48 - 48 - heading.height - buttons.height - 32))
            contentWidth: width
            contentHeight: report.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            TextEdit {
                id: report
                objectName: "reportText"
                width: reportFlick.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: dialog.test.report
                color: Theme.text
                selectionColor: Theme.accent
                selectedTextColor: Theme.onAccent
                font.family: Theme.monoFont
                font.pixelSize: 12
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 8
            TvButton {
                objectName: "copyButton"
                text: Tr.tr("Copy")
                onTapped: dialog.test.copy()
            }
            TvButton {
                objectName: "closeButton"
                kind: "filled"
                autofocus: true
                text: Tr.tr("Close")
                onTapped: dialog.close(undefined)
            }
        }
    }
}
