import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Gallery

// The one window of the player. It owns no state: the first screen and the wrappers around every
// route follow the state objects.
Window {
    id: root
    objectName: "mainWindow"
    width: 1280
    height: 720
    visible: true
    title: "Kestrovane"
    color: Theme.bg

    // The screen the state objects call for: "onboarding", "profilePicker", "setup" or "shell".
    readonly property string screen: RootView.firstScreen
    // The gallery of the interface kit replaces the first screen (pictures and tests only).
    property bool gallery: false

    TvCanvas {
        id: canvas
        objectName: "tvCanvas"
        anchors.fill: parent
        tv: SettingsState.isTv
        logicalWidth: SettingsState.tvWidth

        TvScope {
            objectName: "tvScope"
            anchors.fill: parent
            tv: SettingsState.isTv

            IdleScreensaver {
                objectName: "screensaver"
                anchors.fill: parent
                idleMinutes: SettingsState.screensaverMinutes
                use24h: SettingsState.use24h

                Item {
                    id: stack
                    anchors.fill: parent

                    Loader {
                        id: route
                        objectName: "route"
                        anchors.fill: parent
                        sourceComponent: {
                            if (root.gallery)
                                return galleryScreen
                            switch (root.screen) {
                            case "onboarding": return onboarding
                            case "profilePicker": return profilePicker
                            case "setup": return setup
                            case "shell": return shell
                            }
                            return null
                        }
                    }
                    // Sheets and dialogs open above the route, below the hosts.
                    SheetHost {
                        objectName: "sheetHost"
                        anchors.fill: parent
                    }
                    Binding {
                        target: route.item
                        property: "textScale"
                        value: SettingsState.uiScale
                        when: route.item !== null
                    }

                    RefreshLine {
                        objectName: "refreshLine"
                        anchors.top: parent.top
                        anchors.left: parent.left
                        anchors.right: parent.right
                        visible: RootView.refreshing
                    }
                    ReminderHost {
                        objectName: "reminderHost"
                        anchors.fill: parent
                    }
                    SyncHost {
                        objectName: "syncHost"
                    }
                    MiniPlayerOverlay {
                        objectName: "miniPlayer"
                        anchors.fill: parent
                    }
                }
            }
        }
    }

    Component {
        id: onboarding
        OnboardingScreen {
            onDone: RootView.finishOnboarding()
            onTryDemo: RootView.tryDemo()
        }
    }
    Component {
        id: profilePicker
        ProfilePickerScreen {}
    }
    Component {
        id: setup
        SetupScreen {}
    }
    Component {
        id: shell
        Shell {}
    }
    Component {
        id: galleryScreen
        Gallery {}
    }
}
