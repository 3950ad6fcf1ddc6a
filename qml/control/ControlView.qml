pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters
import Kestrovane.Control

// The control room: the browse view of a library kind. Wide (TV mode, or a window 800 pixels wide
// or wider): the category column, the filter bar above the channel rows or poster grid, and the
// preview pane of the item under the focus. Narrow: the filter bar, the category chips and the
// content. A kind without items shows only "Nothing here yet.".
FocusScope {
    id: view
    objectName: "controlView"
    focus: true

    // "live", "movie" or "series".
    property string kind: "live"
    readonly property alias model: room
    readonly property bool tv: TvScope.tv
    readonly property bool wide: room.isWide(tv, view.Window.width > 0 ? view.Window.width : view.width)
    readonly property bool live: room.live
    // The list or grid shown now.
    readonly property Item content: live ? channels : posters

    ControlViewModel {
        id: room
        kind: view.kind
        previewShown: pane.visible
        // Another list (a category, a filter, a library) shows from its start.
        onReplaced: {
            channels.currentIndex = 0
            channels.positionViewAtBeginning()
            posters.currentIndex = 0
            posters.positionViewAtBeginning()
        }
    }

    // Arriving with nothing to show in the list: the first control (the category column or the
    // filter bar) takes the focus.
    onActiveFocusChanged: {
        if (activeFocus && room.count === 0 && !room.nothing)
            Navigator.focusFirst(body)
    }

    component Note: Text {
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: view.tv ? 20 : 16
    }

    Note {
        objectName: "nothingNote"
        anchors.fill: parent
        anchors.margins: 24
        visible: room.nothing
        text: Tr.tr("Nothing here yet.")
    }

    Item {
        id: body
        anchors.fill: parent
        visible: !room.nothing

        CategoryColumn {
            id: column
            visible: view.wide
            width: 210
            height: parent.height
            room: room
        }
        Rectangle {
            visible: view.wide
            x: column.width
            width: 1
            height: parent.height
            color: Theme.line
        }

        Item {
            id: middle
            x: view.wide ? column.width + 1 : 0
            width: parent.width - x - (view.wide ? pane.width + 1 : 0)
            height: parent.height

            Item {
                id: bar
                width: parent.width
                height: view.live ? channelBar.implicitHeight : vodBar.implicitHeight
                ChannelFilterBar {
                    id: channelBar
                    objectName: "channelFilterBar"
                    visible: view.live
                    width: parent.width
                    count: room.count
                }
                VodFilterBar {
                    id: vodBar
                    objectName: "vodFilterBar"
                    visible: !view.live
                    width: parent.width
                    viewKey: view.live ? "movie" : room.kind
                    noun: view.live ? "movies" : room.noun
                    count: room.count
                }
            }

            ChipRow {
                id: chips
                objectName: "categoryChips"
                visible: !view.wide
                anchors.top: bar.bottom
                width: parent.width
                height: visible ? 56 : 0
                leftMargin: 12
                rightMargin: 12
                topMargin: 8
                bottomMargin: 8
                labels: room.chips
                selected: room.chip
                onSelect: index => room.chooseCategory(index)
            }

            Item {
                id: area
                anchors.top: chips.bottom
                anchors.bottom: parent.bottom
                width: parent.width

                Note {
                    objectName: "noMatchNote"
                    anchors.fill: parent
                    anchors.margins: 24
                    visible: room.noMatch
                    text: view.live ? Tr.tr("No channels match the filters.") : Tr.tr("No titles match the filters.")
                }
                ChannelList {
                    id: channels
                    anchors.fill: parent
                    visible: view.live && room.count > 0
                    focus: view.live
                    room: room
                    compact: !view.wide
                    paneAtRight: pane.visible
                    onRightOut: pane.enter()
                }
                PosterGrid {
                    id: posters
                    anchors.fill: parent
                    visible: !view.live
                    focus: !view.live
                    room: room
                    paneAtRight: pane.visible
                    onRightOut: pane.enter()
                }
            }
        }

        Rectangle {
            visible: view.wide
            x: pane.x - 1
            width: 1
            height: parent.height
            color: Theme.line
        }
        PreviewPane {
            id: pane
            visible: view.wide && room.count > 0
            x: parent.width - width
            width: 340
            height: parent.height
            room: room
        }
    }
}
