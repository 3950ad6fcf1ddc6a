pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Sheets
import Kestrovane.Madlib

// The home of the madlib layout, one vertical scrolling page: "TONIGHT, YOUR WAY", the sentence
// "Tonight I feel like a <kind> that is <mood>, <rating>, from <era>." wrapped and centred, whose
// four words open their pickers, the result line and a strip of the first 30 titles that fit,
// best rated first. The kind word is the first control and takes the focus when the home gets it;
// nothing else takes the focus on its own. Up where nothing is above leaves the home.
FocusScope {
    id: home
    objectName: "madlibHome"
    focus: true

    signal exitUp

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property alias strip: strip
    readonly property real side: home.wide ? 32 : 16
    readonly property real stripHeight: (home.wide ? 250 : 190) + (TvScope.tv ? 20 : 0)
    // Room around the strip's tiles for a focused tile, which grows (more in TV mode).
    readonly property real growRoom: Math.ceil(home.stripHeight * (TvScope.tv ? 0.06 : 0.03)) + 2

    MadlibHomeModel {
        id: vm
        wide: home.wide
        // Other matches start at the first tile.
        onReplaced: strip.contentX = strip.originX - strip.leftMargin
    }

    // The picker open now, if any: it belongs to this home and goes with it.
    property MadlibPicker shownPicker: null

    // The picker of a word (0 kind, 1 mood, 2 rating, 3 era), in the window's sheet layer; null
    // where there is none.
    function openPicker(part: int): MadlibPicker {
        // qmllint disable compiler
        home.shownPicker = Kit.host ? Kit.host.open(picker, { home: vm, part: part }) as MadlibPicker : null
        // qmllint enable compiler
        return home.shownPicker
    }
    Component.onDestruction: {
        if (home.shownPicker !== null)
            home.shownPicker.dismiss()
    }
    Component {
        id: picker
        MadlibPicker {}
    }

    Keys.onPressed: event => {
        if (RemoteKeys.actionOf(event.key) === RemoteKeys.MoveUp) {
            event.accepted = true
            if (!event.isAutoRepeat)
                home.exitUp()
        }
    }

    Flickable {
        id: page
        objectName: "madlibPage"
        anchors.fill: parent
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: home.side
            width: page.width - 2 * home.side
            topPadding: home.wide ? 32 : 20
            bottomPadding: 24
            spacing: home.wide ? 24 : 16

            Text {
                objectName: "madlibHeading"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Tr.tr("TONIGHT, YOUR WAY")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: home.wide ? 16 : 13
                font.weight: Font.Black
                font.letterSpacing: 2.5
                wrapMode: Text.Wrap
            }

            CentredFlow {
                id: sentence
                objectName: "madlibSentence"
                width: parent.width
                height: implicitHeight
                spacing: 8
                lineSpacing: home.wide ? 10 : 6

                MadPiece {
                    wide: home.wide
                    text: Tr.tr("Tonight I feel like a")
                }
                MadWord {
                    id: kind
                    objectName: "madlibKind"
                    // The first control: it has the focus whenever the home is given it.
                    focus: true
                    wide: home.wide
                    face: vm.kindChip
                    onTapped: home.openPicker(0)
                }
                MadPiece {
                    wide: home.wide
                    text: "that is"
                }
                MadWord {
                    objectName: "madlibMood"
                    wide: home.wide
                    face: vm.moodChip
                    onTapped: home.openPicker(1)
                }
                MadPiece {
                    wide: home.wide
                    keepWithPrevious: true
                    text: ","
                }
                MadWord {
                    objectName: "madlibRating"
                    wide: home.wide
                    face: vm.ratingChip
                    onTapped: home.openPicker(2)
                }
                MadPiece {
                    wide: home.wide
                    keepWithPrevious: true
                    text: ", from"
                }
                MadWord {
                    objectName: "madlibEra"
                    wide: home.wide
                    face: vm.eraChip
                    onTapped: home.openPicker(3)
                }
                MadPiece {
                    wide: home.wide
                    keepWithPrevious: true
                    text: "."
                }
            }

            Text {
                objectName: "madlibResult"
                width: parent.width
                text: vm.resultLine
                color: vm.matchCount > 0 ? Theme.accent2 : Theme.muted
                font.family: Theme.textFont
                font.pixelSize: home.wide ? 22 : 16
                font.bold: true
                wrapMode: Text.Wrap
            }

            ListView {
                id: strip
                objectName: "madlibStrip"
                // Out to the page's edges, so that tiles scroll under the margins.
                x: -home.side
                width: content.width + 2 * home.side
                height: home.stripHeight
                visible: vm.count > 0
                orientation: ListView.Horizontal
                leftMargin: home.side
                rightMargin: home.side
                spacing: TvScope.tv ? 22 : 12
                clip: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                model: vm
                delegate: MediaTile {
                    id: cell
                    required property int index
                    required property tileItem tile
                    required property string key
                    required property bool live
                    required property bool favorite

                    objectName: "madlibTile" + index
                    y: home.growRoom
                    height: home.stripHeight - 2 * home.growRoom
                    width: Math.round(height * (live ? 1.6 : 2 / 3))
                    item: cell.tile
                    favorite: cell.favorite
                    dead: false
                    onTapped: vm.activate(cell.index)
                    onLongPressed: Sheets.itemMenu(cell.key)
                    Keys.onPressed: event => {
                        if (RemoteKeys.isLongPress(event.key) && !event.isAutoRepeat) {
                            event.accepted = true
                            Sheets.itemMenu(cell.key)
                        }
                    }
                }
            }
        }
    }
}
