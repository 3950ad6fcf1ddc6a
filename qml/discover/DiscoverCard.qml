pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// One title of a Discover row, 132 pixels wide with 4 on either side: the poster (at 45 % when the
// library lacks the title) with the "In your library" badge when it has it, and the title below.
Item {
    id: card

    required property int index
    required property string title
    required property string poster
    required property bool owned
    property int rowIndex: 0
    // The cards in the row: the arrows stop at its ends instead of leaving it sideways.
    property int count: 0
    readonly property alias surface: surface

    signal chosen(int index)
    signal step(int to)

    // Room around the picture for it to grow while focused (12 % in TV mode, 6 % otherwise) and for its ring, so
    // that it covers neither the row's title nor its own.
    readonly property real room: surface.tv ? 16 : 6

    width: 140
    height: 190 + 2 * room + 22

    FocusCard {
        id: surface
        objectName: "card" + card.rowIndex + "_" + card.index
        x: 4
        y: card.room
        width: 132
        height: 190
        radius: 10
        semanticsLabel: card.title
        onTapped: card.chosen(card.index)
        Nav.ownKeys: card.index === 0 || card.index === card.count - 1 ? Nav.Horizontal : Nav.NoKeys
        Keys.onLeftPressed: event => {
            event.accepted = true
            if (card.index > 0)
                card.step(card.index - 1)
        }
        Keys.onRightPressed: event => {
            event.accepted = true
            if (card.index < card.count - 1)
                card.step(card.index + 1)
        }

        Rectangle {
            anchors.fill: parent
            color: Theme.surfaceHi
        }
        NetImage {
            objectName: "cardPoster"
            anchors.fill: parent
            visible: card.poster.length > 0
            url: card.poster
            cacheWidth: 150
            opacity: card.owned ? 1 : 0.45
        }
        Rectangle {
            objectName: "ownedBadge"
            visible: card.owned
            x: 6
            y: 6
            width: badgeRow.implicitWidth + 10
            height: badgeRow.implicitHeight + 6
            radius: 5
            color: Theme.accent
            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 3
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    size: 12
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.tr("In your library")
                    color: "white"
                    font.family: Theme.textFont
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }
    }

    Text {
        objectName: "cardTitle"
        x: 4
        y: surface.y + surface.height + card.room
        width: 132
        text: card.title
        color: card.owned ? Theme.text : Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
