pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Routing

// Shows the pages of the navigation stack (Pages) over the first screen, the top one in front and
// focused. A page that leaves Escape (or the platform's Back) unhandled is closed; the focus goes
// back to where it was before the page opened.
Item {
    id: host
    visible: Pages.depth > 0

    // Takes the focus when the item that held it before a page opened is gone by the time the
    // page closes (a list that was rebuilt meanwhile).
    property Item fallback: null

    // Gives the focus back to an item kept from before; false when it no longer exists.
    function refocus(before: Item): bool {
        if (!before || !before.visible)
            return false
        before.forceActiveFocus()
        return before.activeFocus
    }

    Repeater {
        model: Pages
        delegate: Loader {
            id: page
            required property int index
            required property int pageId
            required property url pageSource
            required property var pageProperties
            // The stack position, kept: a removed delegate's index is -1 by the time it is destroyed.
            property int position: -1
            // The item that held the focus before the page opened (null once destroyed).
            property Item returnTo: null

            function focusPage() {
                if (page.visible && page.item)
                    page.forceActiveFocus()
            }

            width: host.width
            height: host.height
            visible: page.index === Pages.depth - 1
            focus: true
            Component.onCompleted: {
                page.returnTo = host.Window.activeFocusItem
                page.position = page.index
                page.setSource(page.pageSource, page.pageProperties)
            }
            onLoaded: page.focusPage()
            onVisibleChanged: page.focusPage()
            Component.onDestruction: {
                if (Pages.depth === page.position && !host.refocus(page.returnTo) && host.fallback)
                    host.fallback.forceActiveFocus()
            }
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
                    event.accepted = true
                    Pages.pop()
                }
            }
        }
    }
}
