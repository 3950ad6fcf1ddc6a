import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Watch

// The watch page (to be filled in).
Rectangle {
    id: page
    objectName: "watchScreen"
    required property WatchSession session
    required property WatchPanes panes
    Nav.trap: true
    color: Theme.bg
    focus: true
    Column {
        width: page.width
        WatchTopBar { width: parent.width; session: page.session; panes: page.panes }
        WatchMain { width: parent.width; session: page.session; panes: page.panes }
        WatchSide { width: parent.width; session: page.session; panes: page.panes }
        LiveMain { width: parent.width; session: page.session; panes: page.panes }
        LiveSide { width: parent.width; session: page.session; panes: page.panes }
    }
}
