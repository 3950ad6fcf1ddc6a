import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// What the player did last time: the log as selectable monospaced text that scrolls (the arrows
// scroll it while it has the focus), or "Nothing has been played yet.". "Copy" (only with a log)
// copies it whole; "Close" holds the focus when it opens.
Sheet {
    id: dialog
    objectName: "playbackLogDialog"
    property string log
    property AboutPageModel model: null
    readonly property bool empty: log.trim().length === 0
    readonly property bool tv: TvScope.tv
    panelWidth: 640 + 48

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 12

        Text {
            width: parent.width
            text: Tr.tr("Playback log")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
        }
        Text {
            objectName: "playbackLogEmpty"
            width: parent.width
            visible: dialog.empty
            text: Tr.tr("Nothing has been played yet.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 18 : 15
            wrapMode: Text.Wrap
        }
        FocusSurface {
            id: logArea
            objectName: "playbackLogArea"
            visible: !dialog.empty
            width: parent.width
            height: Math.max(80, Math.min(logText.implicitHeight + 2 * ringWidth + 16,
                                          dialog.height - 48 - 24 - 140))
            radius: 12
            keyActivation: false
            Nav.ownKeys: Nav.Vertical
            Keys.onPressed: event => {
                var step = dialog.tv ? 72 : 60
                if (event.key === Qt.Key_Down) {
                    event.accepted = true
                    if (view.contentY < view.contentHeight - view.height - 0.5)
                        view.contentY = Math.min(view.contentHeight - view.height, view.contentY + step)
                    else
                        Navigator.move(logArea, Navigator.Down)
                } else if (event.key === Qt.Key_Up) {
                    event.accepted = true
                    if (view.contentY > 0.5)
                        view.contentY = Math.max(0, view.contentY - step)
                    else
                        Navigator.move(logArea, Navigator.Up)
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: logArea.innerRadius
                color: Theme.alpha(Theme.text, 0.05)
            }
            Flickable {
                id: view
                objectName: "playbackLogView"
                anchors.fill: parent
                anchors.margins: 8
                contentWidth: width
                contentHeight: logText.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                TextEdit {
                    id: logText
                    objectName: "playbackLogText"
                    width: view.width - 8
                    text: dialog.log
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnPress: false
                    wrapMode: TextEdit.WrapAnywhere
                    color: Theme.text
                    selectionColor: Theme.accent
                    selectedTextColor: Theme.onAccent
                    font.family: Theme.monoFont
                    font.pointSize: 11
                    Component.onCompleted: {
                        if (dialog.model)
                            dialog.model.spaceLines(logText.textDocument, 1.35)
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Nav.group: true
            TvButton {
                objectName: "copyButton"
                visible: !dialog.empty
                kind: "text"
                text: Tr.tr("Copy")
                onTapped: {
                    if (dialog.model)
                        dialog.model.copyText(dialog.log)
                    Kit.toast(Tr.tr("Copied"))
                }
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
