import QtQuick
import QtQuick.Window
import Kestrovane.Routing

// Shows the pages of the navigation stack (Pages) over the first screen, the top one in front and
// focused. A page that leaves Escape (or the platform's Back) unhandled is closed; the focus goes
// back to where it was before the page opened.
Item {
    id: host
    visible: Pages.depth > 0

    // The item that held the focus before each page opened, by page id.
    property var returnFocus: ({})

    Repeater {
        model: Pages
        delegate: Loader {
            id: page
            required property int index
            required property int pageId
            required property url pageSource
            required property var pageProperties

            anchors.fill: parent
            visible: index === Pages.depth - 1
            focus: visible
            Component.onCompleted: {
                host.returnFocus[pageId] = host.Window.activeFocusItem
                page.setSource(pageSource, pageProperties)
            }
            onLoaded: {
                if (page.visible && item)
                    item.forceActiveFocus()
            }
            onVisibleChanged: {
                if (page.visible && item)
                    item.forceActiveFocus()
            }
            Component.onDestruction: {
                var before = host.returnFocus[pageId]
                delete host.returnFocus[pageId]
                if (before && Pages.depth === page.index)
                    before.forceActiveFocus()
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
