pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Filters
import Kestrovane.Sheets
import Kestrovane.Shellnav
import Kestrovane.Anime

// The Anime tab: the anime series, films and channels of the library, one kind at a time by the
// kind chips (shown when two or more kinds have anime), under the film and series filter bar of
// the view "anime" and the chips of the kind's anime categories (shown when there are two or
// more), in a grid of tiles made around the visible part. A tile opens its title (channels with
// the channels shown as the queue); press and hold (or the menu keys) opens its menu. Without any
// anime the page says so and offers the Series tab. Given the focus with nothing inside holding
// it, the page puts it on the current kind's chip, else the category chip, else the first tile.
FocusScope {
    id: screen
    objectName: "animeScreen"
    focus: true

    readonly property alias model: vm
    readonly property alias grid: grid
    readonly property bool tv: TvScope.tv

    AnimeModel {
        id: vm
        // Another list (another kind, category, filter or library) shows from its start.
        onReplaced: {
            grid.currentIndex = 0
            grid.positionViewAtBeginning()
        }
    }

    onActiveFocusChanged: {
        if (activeFocus)
            focusSoon.restart()
    }
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: {
            if (screen.Window.activeFocusItem === screen)
                screen.focusFirst()
        }
    }
    // The first control: the current kind's chip, else the chosen category's chip, else the first
    // tile, else the filter bar; on the empty page "Browse series".
    function focusFirst() {
        if (vm.nothing) {
            if (browseSeries.visible)
                browseSeries.forceActiveFocus()
            return
        }
        const chip = kinds.visible ? kinds.chipAt(vm.kindChip)
                                   : categories.visible ? categories.chipAt(vm.categoryChip) : null
        if (chip !== null) {
            chip.forceActiveFocus()
            return
        }
        const tile = screen.firstTile()
        if (tile !== null)
            tile.forceActiveFocus()
        else
            Navigator.focusFirst(filterBar)
    }
    function firstTile(): Item {
        if (vm.count === 0)
            return null
        grid.currentIndex = 0
        grid.positionViewAtBeginning()
        grid.forceLayout()
        return grid.itemAtIndex(0)
    }

    // A row of chips, 56 pixels high with the chips in the middle.
    component Chips: Item {
        id: band
        property alias labels: chipRow.labels
        property alias selected: chipRow.selected
        signal select(int index)

        width: parent.width
        height: 56
        ChipRow {
            id: chipRow
            y: 8
            width: band.width
            height: 40
            leftMargin: 12
            rightMargin: 12
            onSelect: index => band.select(index)
        }
        // The chip at `index`, made first when it is out of view; null when there is none.
        function chipAt(index: int): Item {
            if (index < 0 || index >= chipRow.count)
                return null
            if (chipRow.itemAtIndex(index) === null) {
                chipRow.positionViewAtIndex(index, ListView.Contain)
                chipRow.forceLayout()
            }
            return chipRow.itemAtIndex(index)
        }
    }

    // No anime at all.
    Column {
        id: empty
        objectName: "noAnime"
        visible: vm.nothing
        anchors.centerIn: parent
        width: Math.min(560, parent.width - 64)
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "auto_awesome"
            size: 56
            color: Theme.muted
        }
        Item {
            width: 1
            height: 14
        }
        Text {
            width: parent.width
            text: Tr.tr("No anime found")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 24
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            width: 1
            height: 8
        }
        Text {
            width: parent.width
            text: Tr.tr("This page lists the categories whose names say anime, manga, donghua, shonen and similar, and titles marked (Anime). Your library has none. Anime in a category named something else is still under Series and Movies.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
            lineHeight: 1.4
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item {
            width: 1
            height: 16
        }
        TvButton {
            id: browseSeries
            objectName: "browseSeriesButton"
            // It leads to the shell's Series tab: without a shell above, there is nowhere to go.
            visible: ShellNav.present
            anchors.horizontalCenter: parent.horizontalCenter
            kind: "filled"
            text: Tr.tr("Browse series")
            onTapped: ShellNav.select(4)
        }
    }

    Column {
        id: head
        visible: !vm.nothing
        width: parent.width

        Chips {
            id: kinds
            objectName: "kindChips"
            visible: vm.kindChips.length > 0
            labels: vm.kindChips
            selected: vm.kindChip
            onSelect: index => vm.chooseKind(index)
        }
        VodFilterBar {
            id: filterBar
            objectName: "vodFilterBar"
            width: parent.width
            viewKey: "anime"
            noun: "anime"
            count: vm.count
        }
        Chips {
            id: categories
            objectName: "categoryChips"
            visible: vm.categoryChips.length > 0
            labels: vm.categoryChips
            selected: vm.categoryChip
            onSelect: index => vm.chooseCategory(index)
        }
    }

    Text {
        objectName: "noMatchNote"
        visible: !vm.nothing && vm.count === 0
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 24
        text: Tr.tr("No anime matches the filters.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: screen.tv ? 20 : 16
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    TileGrid {
        id: grid
        objectName: "animeGrid"
        visible: !vm.nothing && vm.count > 0
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        model: vm
        live: vm.live
        onChosen: index => vm.open(index)
        onMenuAsked: key => Sheets.itemMenu(key)
    }
}
