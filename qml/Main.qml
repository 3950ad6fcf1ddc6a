import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Screens
import Kestrovane.Widgets
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Gallery
import Kestrovane.Sheets
import Kestrovane.Pickers
import Kestrovane.Filters
import Kestrovane.Tiles
import Kestrovane.Shellnav
import Kestrovane.Pinpad
import Kestrovane.Routing
import Kestrovane.Home
import Kestrovane.Shell
import Kestrovane.Pairing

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

    // The screen the state objects call for.
    readonly property int screen: RootView.screen
    // The gallery of the interface kit replaces the first screen (pictures and tests only).
    property bool gallery: false
    // A picker page ("layout" or "theme"), the filter bars ("filters"), a page of tiles ("tiles"),
    // of the navigation bars ("nav") or the home of the chosen layout ("home") replace the first
    // screen (pictures and tests only).
    property string pickerPage: ""

    // Items open as on a TV (live channels straight to the player) while TV mode is on.
    Binding {
        target: ItemRouter
        property: "tvMode"
        value: SettingsState.isTv
    }

    // Pictures only: opens a sheet by name over the current screen (Sheets.openByName).
    function openSheet(kind: string, key: string, extra: var): bool {
        return Sheets.openByName(kind, key, extra)
    }
    // Pictures only: opens the PIN pad for a new PIN (Pin.askNewPin) over the window.
    function openPinPad(): bool {
        Pin.askNewPin(root.contentItem, "")
        return true
    }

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
                            if (root.pickerPage === "filters")
                                return filterScreen
                            if (root.pickerPage === "layout")
                                return layoutPickerScreen
                            if (root.pickerPage === "theme")
                                return themePickerScreen
                            if (root.pickerPage === "tiles")
                                return tilesScreen
                            if (root.pickerPage === "nav")
                                return navScreen
                            if (root.pickerPage === "home")
                                return homeScreen
                            switch (root.screen) {
                            case RootView.Onboarding: return onboarding
                            case RootView.ProfilePicker: return profilePicker
                            case RootView.Setup: return setup
                            case RootView.Shell: return shell
                            }
                            return null
                        }
                    }
                    // The pages that routing opens (the player, ...) over the screen.
                    PageHost {
                        objectName: "pageHost"
                        anchors.fill: parent
                        fallback: route
                    }
                    // Sheets and dialogs open above the route, below the hosts.
                    SheetHost {
                        objectName: "sheetHost"
                        anchors.fill: parent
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
            textScale: SettingsState.uiScale
            onDone: RootView.finishOnboarding()
        }
    }
    Component {
        id: profilePicker
        ProfilePickerScreen {
            textScale: SettingsState.uiScale
        }
    }
    Component {
        id: setup
        SetupScreen {
            textScale: SettingsState.uiScale
            phoneSetup: Component { PairingDialog {} }
            syncSignIn: Qt.createComponent("qrc:/qt/qml/Kestrovane/Sync/AccountDialog.qml")
        }
    }
    Component {
        id: shell
        Shell {
            textScale: SettingsState.uiScale
        }
    }
    Component {
        id: galleryScreen
        Gallery {}
    }
    Component {
        id: layoutPickerScreen
        PickerPage {
            which: "layout"
        }
    }
    Component {
        id: themePickerScreen
        PickerPage {
            which: "theme"
        }
    }
    Component {
        id: filterScreen
        FilterPage {}
    }
    Component {
        id: tilesScreen
        TilesPage {}
    }
    Component {
        id: homeScreen
        Rectangle {
            color: Theme.bg
            LayoutHome {
                objectName: "layoutHome"
                anchors.fill: parent
                focus: true
                Component.onCompleted: forceActiveFocus()
            }
        }
    }
    Component {
        id: navScreen
        NavPage {
            layout: SettingsState.layout
        }
    }
}
