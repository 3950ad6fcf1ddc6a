import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Watch

// The offer of the next episode at the bottom-right of the stage: the countdown, the episode and
// its title, "Play now" and "Cancel".
Rectangle {
    id: card
    objectName: "stageUpNext"
    required property WatchSession session
    property real maxWidth: 300
    width: Math.min(300, card.maxWidth)
    height: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(0.06, 0.06, 0.08, 0.92)

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 6
        Text {
            width: parent.width
            text: Tr.trf("Next episode in {n}", [card.session.countdown])
            color: Qt.rgba(1, 1, 1, 0.65)
            font.family: Theme.textFont
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        Text {
            objectName: "upNextLine"
            width: parent.width
            text: card.session.upNextLine
            color: "white"
            font.family: Theme.textFont
            font.pixelSize: 14
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            spacing: 8
            TvButton {
                objectName: "upNextPlay"
                kind: "filled"
                text: Tr.tr("Play now")
                onTapped: card.session.playUpNext()
            }
            TvButton {
                objectName: "upNextCancel"
                kind: "text"
                text: Tr.tr("Cancel")
                onTapped: card.session.cancelUpNext()
            }
        }
    }
}
