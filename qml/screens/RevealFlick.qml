import QtQuick
import QtQuick.Window

// A vertical scroll area that keeps the focused control inside it in view, so that the remote's
// arrows never move the focus out of sight.
Flickable {
    id: flick
    property real revealMargin: 24

    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    function reveal(item: Item) {
        if (!item || !flick.contentItem)
            return
        let p = item.parent
        while (p && p !== flick.contentItem)
            p = p.parent
        if (!p)
            return
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - flick.revealMargin < flick.contentY)
            flick.contentY = Math.max(0, top - flick.revealMargin)
        else if (bottom + flick.revealMargin > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height,
                                                  bottom + flick.revealMargin - flick.height))
    }

    Connections {
        target: flick.Window.window
        function onActiveFocusItemChanged() {
            flick.reveal(flick.Window.activeFocusItem)
        }
    }
}
