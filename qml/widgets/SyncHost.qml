import QtQuick
import Kestrovane.State

// Starts a quiet sync when the application comes back to the front and when it goes to the
// background.
Item {
    property int lastState: Qt.application.state

    Connections {
        target: Qt.application
        function onStateChanged() {
            const now = Qt.application.state
            const resumed = now === Qt.ApplicationActive && lastState !== Qt.ApplicationActive
            const paused = (now === Qt.ApplicationSuspended || now === Qt.ApplicationHidden)
                           && lastState === Qt.ApplicationActive
            lastState = now
            if (resumed || paused)
                SyncState.lifecycle()
        }
    }
}
