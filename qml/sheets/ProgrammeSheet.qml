import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets

// One programme of a channel's guide: title, channel, day and times, length, on now, the
// description, then the reminder, catch-up and live rows (state fixed when the sheet opens).
BottomSheet {
    id: sheet
    property string channelKey
    property string title
    property double start
    property double stop
    property string desc: ""
    property var queueKeys: []
    readonly property alias model: vm
    maxWidth: 640
    maxHeightRatio: 0.85

    ProgrammeSheetModel {
        id: vm
        onCloseRequested: sheet.close(undefined)
    }
    Component.onCompleted: vm.openFor(sheet.channelKey, sheet.title, sheet.start, sheet.stop, sheet.desc, sheet.queueKeys)

    Column {
        x: 16
        width: parent.width - 32
        spacing: 6
        topPadding: 8
        bottomPadding: 8
        Text {
            width: parent.width
            text: vm.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 22
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "infoLine"
            width: parent.width
            text: vm.infoLine
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            text: vm.description
            color: vm.hasDescription ? Theme.text : Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
            lineHeight: 1.4
            wrapMode: Text.Wrap
        }
    }
    // The delegates read the entries of a variant list (no compiled bindings for them).
    // qmllint disable compiler unqualified
    Repeater {
        model: vm.rows
        delegate: ActionRow {
            required property var modelData
            objectName: "row_" + modelData.id
            width: parent ? parent.width : 0
            actionable: true
            icon: modelData.icon
            title: modelData.title
            subtitle: modelData.subtitle
            iconColor: Theme.accent
            autofocus: modelData.focus
            onTapped: vm.act(modelData.id)
        }
    }
}
