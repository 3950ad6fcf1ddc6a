import QtQuick
import Kestrovane.Watch

// Drawn by the watch page's panes (to be filled in).
Item {
    id: pane
    required property WatchSession session
    required property WatchPanes panes
    implicitHeight: 48
}
