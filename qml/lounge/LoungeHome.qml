pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters
import Kestrovane.Sheets
import Kestrovane.Lounge

// The home of the lounge layout: a large muted preview of the current channel with its number,
// name and programme on now, then the live filter bar, the category chips and a strip of channel
// tiles. Moving along the strip in TV mode changes the previewed channel; elsewhere a tap on a
// tile does. OK on the preview or on the current tile opens the channel with the strip as the
// zapping queue. Back belongs to the shell.
FocusScope {
    id: home
    objectName: "loungeHome"
    focus: true

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property alias strip: strip
    readonly property real side: home.wide ? 24 : 12

    LoungeHomeModel {
        id: vm
        wide: home.wide
        // Another list starts at its first tile.
        onReplaced: strip.positionViewAtBeginning()
        // The strip's own current item follows the current channel, so that the arrows enter
        // the strip on its tile.
        onChanged: home.follow()
    }

    function follow() {
        if (vm.currentIndex < 0 || vm.currentIndex === strip.currentIndex)
            return
        strip.currentIndex = vm.currentIndex
        strip.positionViewAtIndex(vm.currentIndex, ListView.Contain)
    }
    Component.onCompleted: home.follow()

    Text {
        objectName: "loungeEmpty"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: vm.empty
        text: Tr.tr("No live channels in this source.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: home.wide ? 16 : 8
        anchors.bottomMargin: home.wide ? 16 : 8
        visible: !vm.empty
        spacing: 8

        LoungePreview {
            id: preview
            objectName: "loungePreview"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: home.side
            Layout.rightMargin: home.side
            focus: true
            model: vm
            wide: home.wide
        }
        ChannelFilterBar {
            objectName: "loungeFilterBar"
            Layout.fillWidth: true
            Layout.leftMargin: home.side
            Layout.rightMargin: home.side
            count: vm.count
        }
        ChipRow {
            id: chips
            objectName: "loungeChips"
            Layout.fillWidth: true
            Layout.leftMargin: home.side
            Layout.rightMargin: home.side
            labels: vm.chips
            selected: vm.chip
            onSelect: index => vm.pickChip(index)
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: home.wide ? 96 : 84

            Text {
                objectName: "loungeNoMatch"
                anchors.centerIn: parent
                visible: vm.count === 0
                text: Tr.tr("No channels match the filter.")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 16
            }
            ListView {
                id: strip
                objectName: "loungeStrip"
                anchors.fill: parent
                visible: vm.count > 0
                orientation: ListView.Horizontal
                leftMargin: home.side
                rightMargin: home.side
                spacing: 10
                clip: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                model: vm
                delegate: LoungeTile {
                    id: tile
                    required property int index
                    required property string key
                    required name
                    required number
                    required current
                    required logo
                    objectName: "loungeTile" + index
                    width: home.wide ? 190 : 140
                    height: strip.height
                    wide: home.wide
                    onFocusChange: focused => {
                        if (focused && TvScope.tv)
                            vm.focusRow(tile.index)
                    }
                    onTapped: vm.activate(tile.index)
                    onLongPressed: Sheets.itemMenu(tile.key)
                    // Up goes to the chips right above (the nearest control by geometry may be
                    // the wider filter bar); Down leaves as everywhere.
                    Nav.ownKeys: Nav.Vertical
                    Keys.onUpPressed: event => {
                        event.accepted = Navigator.focusFirst(chips)
                    }
                    Keys.onDownPressed: event => {
                        event.accepted = Navigator.move(tile, Navigator.Down)
                    }
                }
            }
        }
    }
}
