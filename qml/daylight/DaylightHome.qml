pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Home
import Kestrovane.Shellnav
import Kestrovane.Daylight

// The Home tab of the daylight layout, on its light palette: one vertical scrolling list of, when
// narrow, the product name and the search pill, then the feature card, the live-now strip and the
// shelves (Continue watching, My list, the personal shelves, Movies, Series). Wide: TV mode or a
// window at least 800 wide. The arrows move by the navigator; the first control takes the focus
// when the home gets it.
FocusScope {
    id: home
    objectName: "daylightHome"
    focus: true

    readonly property bool tv: TvScope.tv
    readonly property bool wide: tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property alias shelves: shelfModel
    readonly property alias flick: flick
    readonly property alias liveNow: liveNow

    DaylightHomeModel {
        id: vm
        wide: home.wide
    }
    HomeModel {
        id: shelfModel
        home: "daylight"
    }

    // The first control: the search pill when narrow, else Play, else the first live card, else
    // the first tile of the shelves.
    function focusFirst() {
        flick.contentY = 0
        if (search.visible)
            search.forceActiveFocus(Qt.TabFocusReason)
        else if (feature.visible)
            feature.focusFirst()
        else if (liveNow.visible)
            liveNow.focusFirst()
        else
            Navigator.focusFirst(shelfColumn)
    }
    // The focus on the home itself, or on nothing that shows any more: the first control.
    function refocus() {
        var focused = home.Window.activeFocusItem
        if ((home.activeFocus && (focused === home || focused === flick)) || (home.visible && (focused === null || !focused.visible)))
            home.focusFirst()
    }
    onActiveFocusChanged: if (activeFocus) focusSoon.restart()
    Timer {
        id: focusSoon
        interval: 0
        onTriggered: home.refocus()
    }
    onWideChanged: focusSoon.restart()
    Connections {
        target: vm
        function onFeatureChanged() {
            focusSoon.restart()
        }
    }
    Connections {
        target: vm.live
        function onCountChanged() {
            focusSoon.restart()
        }
    }

    Flickable {
        id: flick
        objectName: "daylightList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        // Each part is placed under the one before by anchors (at once, not on the next layout
        // pass), so that the first control in reading order is right as soon as the home shows.
        Item {
            id: content
            y: 12
            width: flick.width
            height: shelfColumn.y + shelfColumn.height

            Text {
                id: brand
                objectName: "daylightBrand"
                x: 16
                width: parent.width - 32
                height: visible ? 40 : 0
                visible: !home.wide
                verticalAlignment: Text.AlignVCenter
                text: "Kestrovane"
                color: Theme.text
                font.family: Theme.textFont
                font.weight: Font.Black
                font.pixelSize: 30
                elide: Text.ElideRight
            }
            DaylightSearchPill {
                id: search
                anchors.top: brand.bottom
                anchors.topMargin: visible && brand.visible ? 12 : 0
                x: 16
                width: parent.width - 32
                height: visible ? (home.tv ? 60 : 52) : 0
                visible: !home.wide && ShellNav.present
                // The first control: the list shows from its top (with the name above).
                onFocusChange: focused => {
                    if (focused)
                        flick.contentY = 0
                }
            }
            DaylightFeature {
                id: feature
                objectName: "daylightFeature"
                anchors.top: search.bottom
                anchors.topMargin: visible && (brand.visible || search.visible) ? 16 : 0
                width: parent.width
                visible: vm.hasFeature
                model: vm
                wide: home.wide
                // The card's buttons show the card whole, from the top of the list.
                onReached: flick.contentY = 0
            }
            DaylightLiveNow {
                id: liveNow
                objectName: "daylightLiveNow"
                anchors.top: feature.bottom
                anchors.topMargin: visible && (brand.visible || search.visible || feature.visible) ? 20 : 0
                width: parent.width
                model: vm.live
                inView: liveNow.y + content.y + liveNow.height > flick.contentY
                        && liveNow.y + content.y < flick.contentY + flick.height
            }

            Column {
                id: shelfColumn
                anchors.top: liveNow.bottom
                anchors.topMargin: brand.visible || feature.visible || liveNow.visible ? 16 : 0
                width: parent.width
                Repeater {
                    model: shelfModel
                    delegate: Item {
                        id: row
                        required property string rowId
                        required property bool fixedTitle
                        required property string title
                        required property ShelfModel tiles
                        width: shelfColumn.width
                        height: shelf.height
                        Shelf {
                            id: shelf
                            objectName: "daylightShelf-" + row.rowId
                            width: row.width
                            title: row.fixedTitle ? Tr.tr(row.title) : row.title
                            tiles: row.tiles
                        }
                    }
                }
            }
        }
    }
}
