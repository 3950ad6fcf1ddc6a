import QtQuick
import Kestrovane.State

// Starts a quiet sync when the application comes back to the front and when it goes to the
// background.
Item {
    id: host
    property int lastState: Application.state

    Connections {
        target: Application
        function onStateChanged() {
            const now = Application.state
            const resumed = now === Qt.ApplicationActive && host.lastState !== Qt.ApplicationActive
            const paused = (now === Qt.ApplicationSuspended || now === Qt.ApplicationHidden)
                           && host.lastState === Qt.ApplicationActive
            host.lastState = now
            if (resumed || paused)
                SyncState.lifecycle()
        }
    }
}
