pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Filters
import Kestrovane.Sheets
import Kestrovane.Shell

// The marquee browse: the live channels, films or series of the library under their filter bar and a
// row of category chips, in a grid of tiles made only around the visible part. A tile opens its
// item with the whole list shown as the queue; press and hold (or the menu keys) opens its menu.
FocusScope {
    id: browse
    objectName: "marqueeBrowse"
    focus: true

    // "live", "movie" or "series".
    property string kind: "live"
    readonly property alias model: list
    readonly property alias grid: grid
    readonly property bool live: kind === "live"

    BrowseModel {
        id: list
        kind: browse.kind
        // Another list (a new filter, category or library) shows from its start.
        onReplaced: {
            grid.currentIndex = 0
            grid.positionViewAtBeginning()
        }
    }

    component Note: Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 48, 560)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: browse.tv ? 20 : 16
    }
    readonly property bool tv: TvScope.tv

    Note {
        objectName: "nothingNote"
        visible: list.nothing
        anchors.verticalCenter: parent.verticalCenter
        text: Tr.tr("Nothing here yet.")
    }

    // The filter bar of the kind.
    Item {
        id: bar
        visible: !list.nothing
        width: parent.width
        height: visible ? (browse.live ? channelBar.implicitHeight : vodBar.implicitHeight) : 0
        ChannelFilterBar {
            id: channelBar
            objectName: "channelFilterBar"
            visible: browse.live
            width: parent.width
            count: list.count
        }
        VodFilterBar {
            id: vodBar
            objectName: "vodFilterBar"
            visible: !browse.live
            width: parent.width
            viewKey: browse.live ? "movie" : browse.kind
            noun: list.noun
            count: list.count
        }
    }

    ChipRow {
        id: chips
        objectName: "categoryChips"
        visible: !list.nothing
        anchors.top: bar.bottom
        width: parent.width
        height: 56
        leftMargin: 12
        rightMargin: 12
        topMargin: 8
        bottomMargin: 8
        labels: list.chips
        selected: list.chip
        onSelect: index => list.chooseChip(index)
    }

    Note {
        objectName: "noMatchNote"
        visible: !list.nothing && list.count === 0
        y: chips.y + chips.height + (browse.height - chips.y - chips.height - height) / 2
        text: browse.live ? Tr.tr("No channels match the filters.") : Tr.tr("No titles match the filters.")
    }

    TileGrid {
        id: grid
        objectName: "browseGrid"
        visible: !list.nothing && list.count > 0
        focus: true
        anchors.top: chips.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        model: list
        live: browse.live
        onChosen: index => list.open(index)
        onMenuAsked: key => Sheets.itemMenu(key)
    }
}
