pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav
import Kestrovane.Easy

// The home of the easy layout, one vertical scrolling list in plain words: the greeting, "Pick one.
// Press OK.", three huge buttons (Watch TV opens the last channel, Movies and shows, Find), the
// card to keep watching the last film or series when there is one, and a small Settings button at
// the right. Wide (TV mode or a window at least 800 wide): the buttons side by side; narrow:
// stacked, without their subtitles. The arrows move between the buttons and down to the card and
// Settings; OK acts.
FocusScope {
    id: home
    objectName: "easyHome"
    focus: true

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property real pad: wide ? 40 : 16

    EasyHomeModel {
        id: vm
        wide: home.wide
    }

    function watchTv() {
        const tab = vm.watchTv()
        if (tab >= 0)
            ShellNav.select(tab)
    }

    // Given the focus with nothing inside holding it: the first control.
    onActiveFocusChanged: {
        if (activeFocus)
            focusSoon.restart()
    }
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: {
            if (home.activeFocus && home.Window.activeFocusItem === home)
                Navigator.focusFirst(home)
        }
    }

    Flickable {
        id: page
        objectName: "easyPage"
        anchors.fill: parent
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: home.pad
            width: page.width - 2 * home.pad
            topPadding: home.wide ? 36 : 20
            bottomPadding: 24
            spacing: home.wide ? 24 : 16

            Column {
                width: parent.width
                spacing: 6
                Text {
                    objectName: "easyGreeting"
                    width: parent.width
                    text: Tr.tr(vm.greeting)
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: home.wide ? 48 : 36
                    font.weight: Font.Black
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    text: Tr.tr("Pick one. Press OK.")
                    color: Theme.accent
                    font.family: Theme.textFont
                    font.pixelSize: home.wide ? 26 : 20
                    wrapMode: Text.Wrap
                }
            }

            Grid {
                id: buttons
                objectName: "easyButtons"
                width: parent.width
                columns: home.wide ? 3 : 1
                columnSpacing: 24
                rowSpacing: 14
                readonly property real cell: home.wide ? (width - 2 * columnSpacing) / 3 : width
                readonly property real tallest: Math.max(watch.implicitHeight, shows.implicitHeight, find.implicitHeight)

                EasyButton {
                    id: watch
                    objectName: "easyWatch"
                    width: buttons.cell
                    height: buttons.tallest
                    wide: home.wide
                    // The home's first control: it has the focus whenever the home is given it.
                    focus: true
                    title: "Watch TV"
                    subtitle: "Opens your last channel"
                    icon: "tv"
                    fillColor: Theme.accent
                    contentColor: "black"
                    onTapped: home.watchTv()
                }
                EasyButton {
                    id: shows
                    objectName: "easyShows"
                    width: buttons.cell
                    height: buttons.tallest
                    wide: home.wide
                    title: "Movies and shows"
                    subtitle: "Pick something to watch"
                    icon: "movie"
                    fillColor: Theme.text
                    contentColor: "black"
                    onTapped: ShellNav.select(3)
                }
                EasyButton {
                    id: find
                    objectName: "easyFind"
                    width: buttons.cell
                    height: buttons.tallest
                    wide: home.wide
                    title: "Find"
                    subtitle: "Type a name"
                    icon: "search"
                    fillColor: Theme.bg
                    contentColor: Theme.text
                    onTapped: ShellNav.select(5)
                }
            }

            // The last film or series, to keep watching.
            FocusSurface {
                id: keep
                objectName: "easyKeepWatching"
                visible: vm.hasKeepWatching
                width: parent.width
                height: Math.max(home.wide ? 96 : 76, keepRow.implicitHeight + 28)
                radius: 20
                fill: Theme.surface
                semanticsLabel: "Keep watching " + vm.keepWatching.name
                onTapped: vm.openKeepWatching()

                Rectangle {
                    anchors.fill: parent
                    radius: keep.innerRadius
                    color: Theme.surface
                    border.width: 2
                    border.color: Theme.text
                }
                Row {
                    id: keepRow
                    x: 22
                    width: parent.width - 44
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    Icon {
                        id: play
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play_circle_outlined"
                        size: home.wide ? 44 : 34
                        color: Theme.accent
                    }
                    Text {
                        objectName: "easyKeepText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: keepRow.width - play.width - keepRow.spacing
                        text: Tr.trf("Keep watching: {name}", [vm.keepWatching.name])
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: home.wide ? 28 : 20
                        font.bold: true
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }

            // Settings, small, at the right.
            Item {
                width: parent.width
                height: settings.height
                FocusSurface {
                    id: settings
                    objectName: "easySettings"
                    anchors.right: parent.right
                    width: settingsRow.implicitWidth + 36
                    height: settingsRow.implicitHeight + 24
                    radius: 16
                    semanticsLabel: Tr.tr("Settings")
                    onTapped: ShellNav.select(6)

                    Row {
                        id: settingsRow
                        anchors.centerIn: parent
                        spacing: 10
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "settings_outlined"
                            size: 26
                            color: Theme.muted
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Tr.tr("Settings")
                            color: Theme.muted
                            font.family: Theme.textFont
                            font.pixelSize: 20
                        }
                    }
                }
            }
        }
    }
}
