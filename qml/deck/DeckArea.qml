pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Deck

// The card area: the deck's cards placed by the view-model (the area on show tells it its size),
// not clipped. A tap plays the top card; a horizontal swipe is handed to the model with the speed it
// ended at (pixels per second, negative to the left), which decides.
Item {
    id: area

    required property DeckHomeModel model

    Binding {
        target: area.model
        property: "areaWidth"
        value: area.width
        when: area.visible
    }
    Binding {
        target: area.model
        property: "areaHeight"
        value: area.height
        when: area.visible
    }

    Repeater {
        // Only the card area on show holds the cards (the wide and narrow forms each have one).
        model: area.visible ? area.model.cards : null
        delegate: DeckCard {}
    }

    MouseArea {
        id: pointer
        objectName: "deckPointer"
        anchors.fill: parent
        enabled: area.model.hasTop

        // Where the press began, and the last two samples of the move (x, time in ms).
        property real startX: 0
        property real startY: 0
        property real lastX: 0
        property real lastT: 0
        property real prevX: 0
        property real prevT: 0
        property bool dragged: false

        onPressed: mouse => {
            startX = mouse.x
            startY = mouse.y
            lastX = prevX = mouse.x
            lastT = prevT = Date.now()
            dragged = false
        }
        onPositionChanged: mouse => {
            if (Math.abs(mouse.x - startX) > 12 || Math.abs(mouse.y - startY) > 12)
                dragged = true
            prevX = lastX
            prevT = lastT
            lastX = mouse.x
            lastT = Date.now()
        }
        onReleased: mouse => {
            if (!dragged) {
                area.model.play()
                return
            }
            const now = Date.now()
            // The speed over the last stretch of the move (a finger that stopped before letting
            // go has no speed left).
            const dt = Math.max(1, now - prevT)
            area.model.swipe(now - lastT > 100 ? 0 : (mouse.x - prevX) * 1000 / dt)
        }
    }
}
