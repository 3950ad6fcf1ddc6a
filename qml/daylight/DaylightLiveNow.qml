pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Daylight

// The live-now strip: "Live now" above a row of live cards. It tells the strip model which cards
// are on screen (none while the strip itself is scrolled out of the home), so that only their
// guides are asked. OK or a tap opens a channel with the strip's channels as the queue; a long
// press opens the item menu.
Item {
    id: strip

    property DaylightLiveStrip model: null
    // The strip lies inside the home's visible part.
    property bool inView: true
    readonly property bool tv: TvScope.tv
    readonly property int count: model ? model.count : 0
    readonly property alias list: cards

    visible: count > 0
    height: count > 0 ? heading.height + 10 + cards.height : 0

    function focusFirst() {
        cards.currentIndex = 0
        cards.positionViewAtBeginning()
        var first = cards.itemAtIndex(0)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    function report() {
        if (!strip.model)
            return
        if (!strip.visible || !strip.inView || cards.count === 0 || cards.width <= 0) {
            strip.model.setCardsOnScreen(0, -1)
            return
        }
        var step = cards.cardWidth + cards.spacing
        var left = cards.contentX - cards.originX - cards.leftMargin
        var first = Math.max(0, Math.floor(left / step))
        var last = Math.min(cards.count - 1, Math.floor((left + cards.width - 1) / step))
        strip.model.setCardsOnScreen(first, last)
    }
    onInViewChanged: report()
    onVisibleChanged: report()
    Component.onDestruction: if (strip.model) strip.model.setCardsOnScreen(0, -1)

    Text {
        id: heading
        x: 16
        width: strip.width - 32
        text: Tr.tr("Live now")
        color: Theme.text
        font.family: Theme.textFont
        font.weight: Font.Black
        font.pixelSize: strip.tv ? 22 : 18
        elide: Text.ElideRight
    }

    ListView {
        id: cards
        objectName: "daylightLiveCards"
        readonly property int cardWidth: strip.tv ? 230 : 190
        anchors.top: heading.bottom
        anchors.topMargin: 10
        width: strip.width
        height: strip.tv ? 128 : 112
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        spacing: 12
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: strip.model
        onContentXChanged: strip.report()
        onWidthChanged: strip.report()
        onCountChanged: strip.report()
        Component.onCompleted: strip.report()

        delegate: DaylightLiveCard {
            id: card
            required property int index
            required property string key
            required name
            required logo
            required nowTitle
            required progress
            objectName: "liveCard-" + key
            width: cards.cardWidth
            height: cards.height
            onTapped: strip.model.open(card.index)
            onLongPressed: Sheets.itemMenu(card.key)
            onFocusChange: focused => {
                if (focused)
                    cards.currentIndex = card.index
            }
        }
    }
}
