pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Settings

// The Settings tab: the list of the settings sections and the page of the chosen one, side by
// side when at least 860 logical pixels are available, else one at a time (a tile pushes its page
// full-screen with a title bar). While a Kids profile is current and a family PIN is set, the
// locked view stands in place of the list until the PIN is entered.
FocusScope {
    id: screen
    objectName: "settingsScreen"
    focus: true
    readonly property bool tv: TvScope.tv
    readonly property alias model: hub

    // The page of each section this build has, by key (a section without one is not listed), and
    // the properties a page is made with.
    readonly property var pages: ({
        "source": "qrc:/qt/qml/Kestrovane/Settings/SourcePage.qml",
        "playback": "qrc:/qt/qml/Kestrovane/Settings/PlaybackPage.qml",
        "subtitles": "qrc:/qt/qml/Kestrovane/Settings/SubtitlesPage.qml",
        "appearance": "qrc:/qt/qml/Kestrovane/Settings/AppearancePage.qml",
        "library": "qrc:/qt/qml/Kestrovane/Settings/LibraryPage.qml",
        "sync": "qrc:/qt/qml/Kestrovane/Sync/SyncScreen.qml",
        "reminders": "qrc:/qt/qml/Kestrovane/Settings/RemindersPage.qml",
        "profiles": "qrc:/qt/qml/Kestrovane/Settings/ProfilesPage.qml",
        "network": "qrc:/qt/qml/Kestrovane/Settings/NetworkPage.qml",
        "data": "qrc:/qt/qml/Kestrovane/Settings/DataPage.qml",
        "about": "qrc:/qt/qml/Kestrovane/Settings/AboutPage.qml"
    })
    readonly property var pageProperties: ({
        "sync": { "embedded": true }
    })

    SettingsScreenModel {
        id: hub
        profiles: ProfilesState
        available: Object.keys(screen.pages) // qmllint disable compiler
        width: screen.width
    }

    // qmllint disable compiler
    function pageOf(key: string): string {
        return screen.pages[key] ?? ""
    }
    function propertiesOf(key: string): var {
        return screen.pageProperties[key] ?? {}
    }
    // qmllint enable compiler

    // A tap on a tile: wide, it becomes the selected section; narrow, its page opens over the tab.
    function open(index: int, key: string, title: string) {
        if (hub.wide) {
            hub.select(index)
        } else {
            hub.select(index)
            Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/SettingsPageFrame.qml",
                           { key: key, title: title, page: screen.pageOf(key), pageProperties: screen.propertiesOf(key) })
        }
    }

    SettingsLockedView {
        anchors.fill: parent
        visible: hub.locked
        focus: hub.locked
        onUnlocked: listArea.forceActiveFocus()
    }

    TvSafe {
        anchors.fill: parent
        visible: !hub.locked

        FocusScope {
            id: listArea
            objectName: "settingsList"
            width: hub.wide ? 320 : parent.width
            height: parent.height
            focus: !hub.locked

            Flickable {
                id: flick
                anchors.fill: parent
                contentWidth: width
                contentHeight: list.implicitHeight + 24
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                // Coming back from the page lands on the tile last focused (the selected one).
                Column {
                    id: list
                    Nav.group: true
                    x: 12
                    width: flick.width - 24
                    topPadding: 16
                    spacing: 4

                    Text {
                        objectName: "settingsHeading"
                        x: 8
                        width: parent.width - 16
                        bottomPadding: 8
                        text: Tr.tr("Settings")
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: screen.tv ? 32 : 28
                        font.weight: Font.ExtraBold
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "ownSettingsNote"
                        visible: hub.note.length > 0
                        x: 8
                        width: parent.width - 16
                        bottomPadding: 8
                        text: hub.note
                        color: Theme.accent2
                        wrapMode: Text.Wrap
                        font.family: Theme.textFont
                        font.pixelSize: 13
                    }
                    Repeater {
                        model: hub.sections
                        delegate: SectionTile {
                            id: tile
                            required property var modelData
                            required property int index
                            // qmllint disable compiler
                            key: String(tile.modelData.key)
                            icon: String(tile.modelData.icon)
                            title: String(tile.modelData.title)
                            subtitle: String(tile.modelData.subtitle)
                            // qmllint enable compiler
                            width: list.width
                            selected: hub.wide && tile.index === hub.selectedIndex
                            chevron: !hub.wide
                            focus: tile.index === hub.selectedIndex
                            onTapped: screen.open(tile.index, tile.key, tile.title)
                            onFocusChange: focused => {
                                if (focused)
                                    hub.focusSelect(tile.index)
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "settingsDivider"
            visible: hub.wide
            x: listArea.width
            width: 1
            height: parent.height
            color: Theme.line
        }

        // Wide: the selected section's page, made anew for each section.
        FocusScope {
            id: pageArea
            objectName: "settingsPageArea"
            visible: hub.wide
            x: listArea.width + 1
            width: parent.width - x
            height: parent.height

            Loader {
                id: pageLoader
                objectName: "settingsPage"
                anchors.fill: parent
                focus: true
                readonly property string key: hub.wide && !hub.locked ? hub.selectedKey : ""
                onKeyChanged: {
                    if (pageLoader.key.length > 0)
                        pageLoader.setSource(screen.pageOf(pageLoader.key), screen.propertiesOf(pageLoader.key))
                    else
                        pageLoader.source = ""
                }
                Component.onCompleted: {
                    if (pageLoader.key.length > 0)
                        pageLoader.setSource(screen.pageOf(pageLoader.key), screen.propertiesOf(pageLoader.key))
                }
            }
        }
    }
}
