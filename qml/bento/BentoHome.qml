pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Shellnav
import Kestrovane.Bento

// The home of the bento layout: a board of coloured tiles, close together. Continue (play what was
// last played, or a first film), the live channel to go back to with its programme now and next,
// search, the size of the library, my list and what is on now. Each tile is one focusable target:
// it plays, opens a page or switches tab. Wide (TV mode or a window at least 800 wide): the board
// fills the view; narrow: the tiles scroll in one column. The arrows move between the tiles, OK
// runs the one focused, Back belongs to the shell.
FocusScope {
    id: home
    objectName: "bentoHome"
    focus: true

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property alias board: board

    BentoHomeModel {
        id: vm
        wide: home.wide
    }

    // Runs a tile's action: the model opens items itself and tells which tab or page to show.
    function run(tile: string) {
        const action = vm.tap(tile)
        if (action === BentoHomeModel.OpenLists)
            Pages.pushPage("qrc:/qt/qml/Kestrovane/Lists/MyListsScreen.qml")
        else if (action >= 0)
            ShellNav.select(action)
    }

    // The board's measures: 2 pixels of margin around it and between the tiles.
    readonly property real gap: 2
    readonly property real innerW: Math.max(0, board.width - 2 * gap)
    // Wide: a top band (7 parts of the height) over the guide tile (3 parts); in the band the
    // continue tile (6 parts of the width), the live tile over search (4 parts) and the library
    // over my list (3 parts), each column split 3 : 2.
    readonly property real bandH: Math.max(0, (board.height - 3 * gap) * 0.7)
    readonly property real unitW: Math.max(0, (innerW - 2 * gap) / 13)
    readonly property real upperH: Math.max(0, (bandH - gap) * 0.6)
    readonly property real lowerH: Math.max(0, bandH - gap - upperH)
    // Narrow: one column, continue 230 high, live 160, library and my list side by side 190, the
    // guide 150, search 72.
    readonly property real halfW: Math.max(0, (innerW - gap) / 2)
    readonly property real narrowH: gap + 230 + gap + 160 + gap + 190 + gap + 150 + gap + 72 + gap

    Flickable {
        id: board
        objectName: "bentoBoard"
        anchors.fill: parent
        clip: true
        interactive: !home.wide
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: home.wide ? height : home.narrowH

        BentoTile {
            id: continueTile
            objectName: "bentoContinue"
            focus: true
            x: home.gap
            y: home.gap
            width: home.wide ? home.unitW * 6 : home.innerW
            height: home.wide ? home.bandH : 230
            color: Theme.accent
            label: Tr.tr("Continue")
            onTapped: home.run("continue")

            BentoContinue {
                anchors.fill: parent
                model: vm
                wide: home.wide
            }
        }
        BentoTile {
            id: liveTile
            objectName: "bentoLive"
            x: home.wide ? continueTile.x + continueTile.width + home.gap : home.gap
            y: home.wide ? home.gap : continueTile.y + continueTile.height + home.gap
            width: home.wide ? home.unitW * 4 : home.innerW
            height: home.wide ? home.upperH : 160
            color: Theme.accent2
            label: Tr.tr("Live now")
            onTapped: home.run("live")

            BentoLive {
                anchors.fill: parent
                model: vm
                wide: home.wide
            }
        }
        BentoTile {
            id: searchTile
            objectName: "bentoSearch"
            x: home.wide ? liveTile.x : home.gap
            y: home.wide ? liveTile.y + liveTile.height + home.gap : guideTile.y + guideTile.height + home.gap
            width: home.wide ? liveTile.width : home.innerW
            height: home.wide ? home.lowerH : 72
            color: "#F6F4F1"
            label: Tr.tr("Search")
            onTapped: home.run("search")

            BentoSearch {
                width: parent.width
            }
        }
        BentoTile {
            id: libraryTile
            objectName: "bentoLibrary"
            x: home.wide ? liveTile.x + liveTile.width + home.gap : home.gap
            y: home.wide ? home.gap : liveTile.y + liveTile.height + home.gap
            width: home.wide ? Math.max(0, home.board.width - home.gap - x) : home.halfW
            height: home.wide ? home.upperH : 190
            color: "#5FD36F"
            label: Tr.tr("In your library")
            onTapped: home.run("library")

            BentoLibrary {
                anchors.fill: parent
                model: vm
            }
        }
        BentoTile {
            id: myListTile
            objectName: "bentoMyList"
            x: home.wide ? libraryTile.x : libraryTile.x + libraryTile.width + home.gap
            y: home.wide ? libraryTile.y + libraryTile.height + home.gap : libraryTile.y
            width: home.wide ? libraryTile.width : home.halfW
            height: home.wide ? home.lowerH : 190
            color: "#FFA3D1"
            label: Tr.tr("My list")
            onTapped: home.run("mylist")

            BentoMyList {
                anchors.fill: parent
                model: vm
            }
        }
        BentoTile {
            id: guideTile
            objectName: "bentoGuide"
            x: home.gap
            y: home.wide ? continueTile.y + continueTile.height + home.gap : libraryTile.y + libraryTile.height + home.gap
            width: home.innerW
            height: home.wide ? Math.max(0, home.board.height - home.gap - y) : 150
            color: "#62B6FF"
            label: Tr.tr("On now, open the guide")
            onTapped: home.run("guide")

            BentoGuideStrip {
                anchors.fill: parent
                model: vm
            }
        }
    }
}
