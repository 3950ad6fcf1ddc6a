pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Discover

// One row of the Discover page: its title and its cards in a list 230 pixels high that scrolls
// sideways, 12 pixels from both ends.
Item {
    id: row

    required property int index
    required property string title
    required property DiscoverCards cards

    // A card the library lacks was chosen: the texts of its about sheet.
    signal about(var texts)

    height: heading.height + 8 + list.height

    // The card at `at` (made first when it is out of view); null when there is none.
    function cardAt(at: int): Item {
        if (at < 0 || at >= list.count)
            return null
        list.currentIndex = at
        list.positionViewAtIndex(at, ListView.Contain)
        list.forceLayout()
        const card = list.itemAtIndex(at) as DiscoverCard
        return card ? card.surface : null
    }

    Text {
        id: heading
        objectName: "rowTitle" + row.index
        x: 16
        width: row.width - 32
        text: row.title
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 18
        font.weight: Font.ExtraBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    ListView {
        id: list
        objectName: "cards" + row.index
        anchors.top: heading.bottom
        anchors.topMargin: 8
        width: row.width
        // 230 pixels, more in TV mode for the focused card to grow.
        height: TvScope.tv ? 260 : 230
        orientation: ListView.Horizontal
        leftMargin: 12
        rightMargin: 12
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: row.cards
        delegate: DiscoverCard {
            rowIndex: row.index
            count: list.count
            // A title of the library opens its page; any other asks for its sheet.
            onChosen: index => {
                if (!row.cards.open(index))
                    row.about(row.cards.about(index))
            }
            onStep: to => {
                const next = row.cardAt(to)
                if (next !== null)
                    next.forceActiveFocus()
            }
        }
    }
}
