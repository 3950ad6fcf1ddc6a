import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Voice

// The voice dialog: listens and shows the words as they come ("Cancel" and the focused "Done"), or
// the error with only "Close". It cannot be dismissed by tapping outside; Back closes it with
// nothing. `closed(text)` gives the trimmed words, or "" for nothing.
FocusScope {
    id: dialog

    readonly property alias session: session

    signal closed(string text)

    anchors.fill: parent
    focus: true
    z: 2000

    VoiceSession {
        id: session
        onFinished: text => dialog.closed(text)
    }
    Component.onCompleted: session.begin()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            session.close()
        }
    }

    MouseArea {
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)
    }

    Rectangle {
        anchors.centerIn: parent
        width: 420 + 48
        height: content.implicitHeight + 48
        radius: 20
        color: Theme.surface

        Column {
            id: content
            x: 24
            y: 24
            width: 420
            spacing: 16

            Row {
                spacing: 10
                Icon {
                    name: session.hasError ? "mic_off" : "mic"
                    color: session.hasError ? Theme.muted : Theme.accent
                }
                Text {
                    text: session.hasError ? Tr.tr("Voice search") : Tr.tr("Listening…")
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
            }
            Text {
                objectName: "voiceBody"
                width: parent.width
                wrapMode: Text.Wrap
                text: session.hasError ? session.error
                                       : session.words.length > 0 ? session.words : Tr.tr("Say a title or a channel name.")
                color: session.hasError ? Theme.muted : Theme.text
                font.family: Theme.textFont
                font.pixelSize: !session.hasError && session.words.length > 0 ? 22 : 16
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                TvButton {
                    visible: !session.hasError
                    text: Tr.tr("Cancel")
                    onTapped: session.close()
                }
                TvButton {
                    id: doneButton
                    visible: !session.hasError
                    kind: "filled"
                    text: Tr.tr("Done")
                    focus: !session.hasError
                    onTapped: session.pressDone()
                }
                TvButton {
                    visible: session.hasError
                    kind: "filled"
                    text: Tr.tr("Close")
                    focus: session.hasError
                    onTapped: session.close()
                }
            }
        }
    }
}
