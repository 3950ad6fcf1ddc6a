pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Globe

// The home of the globe layout: the live channels by country. A dotted world map with a pin on
// every country; the arrows move the selection to the nearest country in their direction, a tap
// picks the pin under it, OK moves into the channel list and Left there comes back to the map.
// Under the map the shown country's name, its count and its category chips. Wide: the map,
// header and chips on the left, the channels in a panel on the right; narrow: one scrolling
// column. When the channels name fewer than two countries a note stands over the live channel
// browser instead. Back belongs to the shell.
FocusScope {
    id: home
    objectName: "globeHome"
    focus: true
    clip: true

    signal exitUp

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    // The fallback as a property of its own: the focus moves between the map and the browser only
    // when it changes, not on every rebuild.
    readonly property bool fallback: vm.fallback
    readonly property real side: home.wide ? 24 : 12

    GlobeHomeModel {
        id: vm
        wide: home.wide
        onReplaced: home.reveal()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    // --- Fewer than two countries: the note over the live channel browser ---
    ColumnLayout {
        anchors.fill: parent
        visible: vm.fallback
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: note.implicitHeight + 24
            color: Theme.surface
            Text {
                id: note
                objectName: "globeNote"
                anchors.fill: parent
                anchors.margins: 12
                anchors.leftMargin: home.side
                anchors.rightMargin: home.side
                text: Tr.tr("These channels do not name their countries, so there is no map to show. Here is the channel list instead.")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 15
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
            }
        }
        Loader {
            id: browse
            objectName: "globeBrowse"
            Layout.fillWidth: true
            Layout.fillHeight: true
            active: home.fallback
            focus: home.fallback
            source: "qrc:/qt/qml/Kestrovane/Shell/BrowseScreen.qml"
            onLoaded: if (home.activeFocus) (item as Item).forceActiveFocus()
        }
    }

    // --- The map, the header and the chips ---
    Item {
        id: leftColumn
        visible: !vm.fallback
        x: home.side
        y: 16
        width: home.wide ? (home.width - 2 * home.side) * 62 / 100 : 0
        height: home.height - 32
    }

    // On a narrow window the column scrolls with the channel list: it stands in the list's top
    // margin, outside the list, so that the arrows treat the map and the chips as controls of
    // their own and not as rows.
    Column {
        id: top
        objectName: "globeTop"
        visible: !vm.fallback
        z: 1
        x: home.wide ? leftColumn.x : home.side
        y: home.wide ? leftColumn.y : list.y - list.topMargin - list.contentY
        width: home.wide ? leftColumn.width : home.width - 2 * home.side
        spacing: 10

        GlobeMapBox {
            id: map
            objectName: "globeMap"
            model: vm
            compact: !home.wide
            below: chips
            width: top.width
            height: home.wide ? Math.max(120, Math.min(leftColumn.width / 2, leftColumn.height - 140)) : 170
            focus: !home.fallback
            onActiveFocusChanged: if (activeFocus) home.reveal()
            onEnterList: home.enterList()
            onLeave: direction => {
                if (direction === Navigator.Up)
                    home.exitUp()
            }
        }
        Row {
            spacing: 12
            width: top.width
            Text {
                id: country
                objectName: "globeCountry"
                text: vm.countryName
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: home.wide ? 32 : 24
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                width: Math.min(implicitWidth, top.width - count.implicitWidth - 12)
            }
            Text {
                id: count
                objectName: "globeCount"
                anchors.baseline: country.baseline
                text: vm.countText
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 16
            }
        }
        ListView {
            id: chips
            objectName: "globeChips"
            width: top.width
            height: 48
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: vm.chipLabels
            delegate: GlobeChip {
                required property int index
                required property string modelData
                objectName: "globeChip" + index
                label: modelData
                number: vm.chipCounts[index] ?? 0
                current: index === vm.chip
                y: (chips.height - height) / 2
                onActiveFocusChanged: if (activeFocus) home.reveal()
                onTapped: vm.pickChip(index)
                // Up to the map above, Down into the channels (on a narrow window the list lies
                // under the whole column, so the nearest control by geometry is not the one meant).
                Nav.ownKeys: Nav.Vertical
                Keys.onUpPressed: event => {
                    event.accepted = true
                    map.forceActiveFocus()
                }
                Keys.onDownPressed: event => {
                    event.accepted = true
                    home.enterList()
                }
            }
        }
    }

    // --- The channels ---
    Rectangle {
        id: panel
        objectName: "globePanel"
        visible: home.wide && !vm.fallback
        x: leftColumn.x + leftColumn.width + (home.width - 2 * home.side) * 2 / 100
        y: 16
        width: home.width - home.side - x
        height: home.height - 32
        radius: 14
        color: Theme.surface
        border.width: 1
        border.color: Theme.line

        Column {
            id: panelHead
            x: 16
            y: 14
            width: panel.width - 32
            spacing: 2
            Text {
                objectName: "globePanelCountry"
                width: parent.width
                text: vm.countryName
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 20
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Text {
                text: Tr.tr("What is on now")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 14
            }
        }
    }

    ListView {
        id: list
        objectName: "globeList"
        visible: !vm.fallback
        x: home.wide ? panel.x + 8 : 0
        y: home.wide ? panel.y + panelHead.y + panelHead.height + 10 : 0
        width: home.wide ? panel.width - 16 : home.width
        height: home.wide ? panel.y + panel.height - y - 8 : home.height
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        model: vm
        currentIndex: -1
        // Narrow: the room of the map, the header and the chips above the first row.
        topMargin: home.wide ? 0 : top.height + 12
        onTopMarginChanged: home.reveal()
        delegate: GlobeRow {
            id: row
            required property int index
            required property string key
            required name
            required number
            required subtitle
            objectName: "globeRow" + index
            x: home.wide ? 0 : home.side
            width: home.wide ? list.width : list.width - 2 * home.side
            onTapped: vm.activate(row.index)
            onLongPressed: Sheets.itemMenu(row.key)
            Nav.ownKeys: Nav.Horizontal
            Keys.onLeftPressed: event => {
                event.accepted = true
                map.forceActiveFocus()
            }
            Keys.onRightPressed: event => {
                event.accepted = Navigator.move(row, Navigator.Right)
            }
        }

        readonly property real rowStep: 62
        function report() {
            if (!visible || count === 0 || height <= 0) {
                vm.setRowsOnScreen(0, -1)
                return
            }
            const from = contentY - originY
            const first = Math.max(0, Math.floor(from / rowStep))
            const last = Math.min(count - 1, Math.floor((from + height - 1) / rowStep))
            vm.setRowsOnScreen(first, last)
        }
        onContentYChanged: report()
        onHeightChanged: report()
        onCountChanged: report()
        onVisibleChanged: report()
        Component.onCompleted: report()
    }

    // The map or a chip took the focus: on a narrow window the list scrolls back to its top, where
    // they stand.
    function reveal() {
        // (positionViewAtBeginning would stop at the first row, past the top margin)
        list.contentY = list.originY - list.topMargin
    }

    // OK on the map: the focus goes to the first channel on screen.
    function enterList() {
        if (list.count === 0)
            return
        const first = Math.max(0, Math.floor((list.contentY - list.originY) / list.rowStep))
        list.positionViewAtIndex(Math.min(first, list.count - 1), ListView.Contain)
        list.currentIndex = Math.min(first, list.count - 1)
        const item = list.itemAtIndex(list.currentIndex)
        if (item)
            item.forceActiveFocus()
    }
}
