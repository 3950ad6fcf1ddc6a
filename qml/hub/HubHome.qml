pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Shellnav
import Kestrovane.Home
import Kestrovane.Hub

// The home of the hub layout, one vertical scrolling list: a greeting with the clock, a board of
// big coloured tiles that lead to the other tabs (Favorites opens the page of the lists), and one
// shelf below: what was watched last, else the channels on now. Wide (TV mode or a window at least
// 800 wide): the tiles in one row 250 high of four columns 3 : 2 : 2 : 1; narrow: stacked, without
// Search and Settings. The arrows move between the tiles and down to the shelf; OK opens.
FocusScope {
    id: home
    objectName: "hubHome"
    focus: true

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property real pad: wide ? 24 : 16
    readonly property real gap: 12

    HubHomeModel {
        id: vm
        wide: home.wide
    }

    // A tile's action: its tab through the shell (nothing outside one), or the lists page.
    function activate(tile: hubTile) {
        if (tile.tab >= 0)
            ShellNav.select(tile.tab)
        else
            Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml")
    }

    // Given the focus with nothing inside holding it (the focused shelf tile went): the first tile.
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
        objectName: "hubPage"
        anchors.fill: parent
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: page.width
            topPadding: home.wide ? 28 : 18
            bottomPadding: 16
            spacing: home.wide ? 24 : 18

            // The greeting, the line under it and, when wide, the clock.
            Item {
                x: home.pad
                width: content.width - 2 * home.pad
                height: texts.height

                Column {
                    id: texts
                    anchors.left: parent.left
                    anchors.right: clock.visible ? clock.left : parent.right
                    anchors.rightMargin: clock.visible ? 16 : 0
                    spacing: 4
                    Text {
                        objectName: "hubGreeting"
                        width: parent.width
                        text: Tr.tr(vm.greeting)
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: home.wide ? 40 : 30
                        font.weight: Font.Black
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: Tr.tr("Pick a place, or pick up where you left off.")
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: home.wide ? 18 : 15
                        wrapMode: Text.Wrap
                    }
                }
                NavClock {
                    id: clock
                    objectName: "hubClock"
                    visible: home.wide
                    anchors.right: parent.right
                    anchors.bottom: texts.bottom
                    font.pixelSize: 20
                }
            }

            // The board.
            Item {
                id: board
                objectName: "hubBoard"
                x: home.pad
                width: content.width - 2 * home.pad
                height: home.wide ? 250 : narrowHeight

                readonly property real unit: (width - 3 * home.gap) / 8
                readonly property real halfHeight: (height - home.gap) / 2
                // The last column: Search, Anime (when shown) and Settings, equal shares.
                readonly property int lastCount: vm.animeShown ? 3 : 2
                readonly property real lastHeight: (height - (lastCount - 1) * home.gap) / lastCount
                readonly property real halfWidth: (width - home.gap) / 2
                readonly property real narrowHeight: 176 + 110 + 96 + 2 * home.gap
                                                     + (vm.animeShown ? 84 + home.gap : 0)

                HubTile {
                    objectName: "hubTile-live"
                    info: vm.liveTile
                    narrow: !home.wide
                    // The home's first control: it has the focus whenever the home is given it.
                    focus: true
                    x: 0
                    y: 0
                    width: home.wide ? 3 * board.unit : board.width
                    height: home.wide ? board.height : 176
                    onTapped: home.activate(vm.liveTile)
                }
                HubTile {
                    objectName: "hubTile-movies"
                    info: vm.moviesTile
                    narrow: !home.wide
                    x: home.wide ? 3 * board.unit + home.gap : 0
                    y: home.wide ? 0 : 176 + home.gap
                    width: home.wide ? 2 * board.unit : board.halfWidth
                    height: home.wide ? board.halfHeight : 110
                    onTapped: home.activate(vm.moviesTile)
                }
                HubTile {
                    objectName: "hubTile-series"
                    info: vm.seriesTile
                    narrow: !home.wide
                    x: home.wide ? 3 * board.unit + home.gap : board.halfWidth + home.gap
                    y: home.wide ? board.halfHeight + home.gap : 176 + home.gap
                    width: home.wide ? 2 * board.unit : board.halfWidth
                    height: home.wide ? board.halfHeight : 110
                    onTapped: home.activate(vm.seriesTile)
                }
                HubTile {
                    objectName: "hubTile-guide"
                    info: vm.guideTile
                    narrow: !home.wide
                    x: home.wide ? 5 * board.unit + 2 * home.gap : 0
                    y: home.wide ? 0 : 176 + 110 + 2 * home.gap
                    width: home.wide ? 2 * board.unit : board.halfWidth
                    height: home.wide ? board.halfHeight : 96
                    onTapped: home.activate(vm.guideTile)
                }
                HubTile {
                    objectName: "hubTile-favorites"
                    info: vm.favoritesTile
                    narrow: !home.wide
                    x: home.wide ? 5 * board.unit + 2 * home.gap : board.halfWidth + home.gap
                    y: home.wide ? board.halfHeight + home.gap : 176 + 110 + 2 * home.gap
                    width: home.wide ? 2 * board.unit : board.halfWidth
                    height: home.wide ? board.halfHeight : 96
                    onTapped: home.activate(vm.favoritesTile)
                }
                HubTile {
                    objectName: "hubTile-search"
                    info: vm.searchTile
                    visible: home.wide
                    x: 7 * board.unit + 3 * home.gap
                    y: 0
                    width: board.unit
                    height: board.lastHeight
                    onTapped: home.activate(vm.searchTile)
                }
                HubTile {
                    objectName: "hubTile-anime"
                    info: vm.animeTile
                    narrow: !home.wide
                    visible: vm.animeShown
                    x: home.wide ? 7 * board.unit + 3 * home.gap : 0
                    y: home.wide ? board.lastHeight + home.gap : 176 + 110 + 96 + 3 * home.gap
                    width: home.wide ? board.unit : board.width
                    height: home.wide ? board.lastHeight : 84
                    onTapped: home.activate(vm.animeTile)
                }
                HubTile {
                    objectName: "hubTile-settings"
                    info: vm.settingsTile
                    visible: home.wide
                    x: 7 * board.unit + 3 * home.gap
                    y: board.height - board.lastHeight
                    width: board.unit
                    height: board.lastHeight
                    onTapped: home.activate(vm.settingsTile)
                }
            }

            Shelf {
                objectName: "hubShelf"
                x: home.pad - 16
                width: content.width - 2 * (home.pad - 16)
                title: Tr.tr(vm.shelfTitle)
                tiles: vm.shelf
            }
        }
    }
}
