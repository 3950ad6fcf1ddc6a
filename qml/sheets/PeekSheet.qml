import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details
import Kestrovane.Sheets

// The quick look of a film or series: poster, title, facts, genres, plot and progress, then
// Play/Resume or Episodes, Full details, My list and Watched. Film data fills in while it is open.
BottomSheet {
    id: sheet
    property string itemKey
    // An item by its stored form instead of its key (see PeekSheetModel.setItemData).
    property var itemData: null
    readonly property alias model: vm
    maxWidth: 760
    maxHeightRatio: 0.85
    property string focusedName: ""

    PeekSheetModel {
        id: vm
        itemKey: sheet.itemKey
        onCloseRequested: sheet.close(undefined)
    }
    Component.onCompleted: {
        if (sheet.itemData)
            vm.setItemData(sheet.itemData)
    }
    Component.onDestruction: vm.close()

    Item {
        width: parent.width
        height: top.height + 20
        Row {
            id: top
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 16
            PosterBlock {
                id: poster
                width: 110
                height: 165
                radius: 8
                visible: vm.poster.length > 0
                source: vm.poster
                imageSource: vm.posterSource
                title: vm.name
            }
            Column {
                width: top.width - (poster.visible ? poster.width + top.spacing : 0)
                spacing: 8
                Text {
                    width: parent.width
                    text: vm.name
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                MetaChips {
                    width: parent.width
                    visible: vm.facts.length > 0
                    texts: vm.facts
                }
                Text {
                    width: parent.width
                    visible: vm.genres.length > 0
                    text: vm.genres
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "plot"
                    width: parent.width
                    text: vm.plot
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    lineHeight: 1.4
                    wrapMode: Text.Wrap
                    maximumLineCount: 6
                    elide: Text.ElideRight
                }
                ProgressStripe {
                    width: parent.width
                    visible: vm.progress >= 0
                    fraction: Math.max(0, vm.progress)
                }
            }
        }
    }
    Flow {
        x: 12
        width: parent.width - 24
        spacing: 10
        bottomPadding: 12
        // The delegates read the entries of a variant list (no compiled bindings for them).
        // qmllint disable compiler unqualified
        Repeater {
            model: vm.buttons
            delegate: TvButton {
                required property var modelData
                objectName: "button_" + modelData.id
                kind: modelData.id === "play" || modelData.id === "episodes" ? "filled" : "outlined"
                icon: modelData.icon
                text: modelData.title
                autofocus: sheet.focusedName === "" && modelData.focus
                onActiveFocusChanged: {
                    if (activeFocus)
                        sheet.focusedName = objectName
                }
                onTapped: vm.act(modelData.id)
            }
            // Redrawn buttons keep the focus where it was.
            onItemAdded: (index, item) => {
                if (sheet.visible && item.objectName === sheet.focusedName)
                    item.forceActiveFocus()
            }
        }
    }
}
