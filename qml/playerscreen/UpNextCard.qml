import QtQuick
import Kestrovane.Controls
import Kestrovane.Playerscreen

// The up-next card near the bottom right corner: "UP NEXT · n" counting down, the next episode's
// name, and "Play now" (focused when the card shows) and "Cancel". Left and Right move between the
// two buttons, OK presses the focused one, Back cancels the offer; the mouse presses either.
Rectangle {
    id: card
    required property PlayerSession session
    readonly property alias playNowButton: playNow

    objectName: "playerUpNext"
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 24
    width: 340
    height: column.implicitHeight + 32
    radius: 14
    color: Qt.rgba(0.06, 0.06, 0.09, 0.94)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.16)

    // Gives the focus to "Play now".
    function takeFocus() {
        playNow.forceActiveFocus()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            if (!event.isAutoRepeat)
                card.session.cancelNext()
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            // Between the two buttons only; the video does not seek under the card.
            event.accepted = true
            if (playNow.activeFocus)
                cancel.forceActiveFocus()
            else
                playNow.forceActiveFocus()
        }
    }

    // A clicked card keeps the page's other clicks away.
    MouseArea {
        anchors.fill: parent
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 8

        Text {
            objectName: "playerUpNextCount"
            width: parent.width
            text: Tr.trf("UP NEXT  ·  {n}", [card.session.countdown]).toUpperCase()
            color: "#ffb02e"
            font.pixelSize: 13
            font.weight: Font.Bold
            font.letterSpacing: 1.2
            elide: Text.ElideRight
        }
        Text {
            objectName: "playerUpNextName"
            width: parent.width
            text: card.session.upNextName
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            spacing: 10
            topPadding: 4
            UpNextButton {
                id: playNow
                objectName: "playerPlayNow"
                text: Tr.tr("Play now")
                icon: "play_arrow"
                filled: true
                onActivated: card.session.playNext()
            }
            UpNextButton {
                id: cancel
                objectName: "playerCancelNext"
                text: Tr.tr("Cancel")
                onActivated: card.session.cancelNext()
            }
        }
    }
}
