pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Sheets
import Kestrovane.Matchday

// The channels that carry one event, from the bottom: the event's title, then one entry per
// channel; choosing one closes the sheet and opens that channel with the event's channels as the
// queue.
BottomSheet {
    id: sheet
    property MatchdayHomeModel model: null
    maxWidth: 560
    maxHeightRatio: 0.85

    function choose(index: int) {
        const vm = sheet.model
        sheet.close(undefined)
        if (vm)
            vm.openSheetChannel(index)
    }

    Text {
        objectName: "matchdaySheetTitle"
        x: 16
        width: parent.width - 32
        topPadding: 8
        bottomPadding: 8
        text: sheet.model ? sheet.model.sheetTitle : ""
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 18
        font.weight: Font.Black
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Repeater {
        model: sheet.model ? sheet.model.sheetChannels : null
        delegate: ChannelEntry {
            required property int index
            required name
            objectName: "matchdaySheetEntry" + index
            width: parent ? parent.width : 0
            autofocus: index === 0
            onTapped: sheet.choose(index)
        }
    }
    Item {
        width: 1
        height: 8
    }
}
