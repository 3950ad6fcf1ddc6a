pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters

// The filter sheet of a bar: a bottom sheet (at most 680 wide and 85 % of the height, scrolling)
// with its title, "Clear all", the sections of choice chips and "Done". Every choice is stored at
// once through the bar's model; the sheet reads the filter afresh on each change.
Sheet {
    id: sheet
    objectName: "filterSheet"

    required property FilterBarModel model

    panelWidth: 680

    Component.onCompleted: {
        panel.anchors.centerIn = undefined
        panel.anchors.horizontalCenter = sheet.horizontalCenter
        panel.anchors.bottom = sheet.bottom
    }
    // The first chip takes the focus once the sheet is built.
    Timer {
        interval: 0
        running: true
        onTriggered: sheet.focusFirstChip()
    }

    Flickable {
        id: flick
        width: sheet.panel.width
        height: Math.min(sheetColumn.implicitHeight, sheet.height * 0.85 - 24)
        contentHeight: sheetColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: sheetColumn
            width: flick.width
            bottomPadding: 12

            Item {
                width: parent.width
                height: 64
                Text {
                    x: 20
                    y: 18
                    width: parent.width - 40 - clearAll.width
                    text: sheet.model.hint
                    color: Theme.text
                    elide: Text.ElideRight
                    font.family: Theme.textFont
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                }
                TvButton {
                    id: clearAll
                    objectName: "clearAll"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    y: 12
                    text: Tr.tr("Clear all")
                    enabled: sheet.model.active
                    onTapped: sheet.model.clear()
                }
            }

            Repeater {
                model: sheet.model.sections

                Column {
                    id: sectionView
                    required property var modelData
                    // qmllint disable compiler
                    readonly property string sectionId: modelData.id
                    readonly property string title: modelData.title
                    readonly property var chips: modelData.chips
                    // qmllint enable compiler
                    width: sheetColumn.width
                    objectName: "section-" + sectionId

                    Text {
                        x: 20
                        topPadding: 16
                        bottomPadding: 6
                        text: sectionView.title
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: 13
                        font.weight: Font.ExtraBold
                        font.letterSpacing: 1
                    }
                    Flow {
                        x: 16
                        width: parent.width - 32
                        spacing: 8
                        Repeater {
                            model: sectionView.chips
                            FilterChip {
                                id: chip
                                required property var modelData
                                required property int index
                                objectName: sectionView.sectionId + "-" + index
                                // qmllint disable compiler
                                text: modelData.label
                                selected: modelData.selected
                                // qmllint enable compiler
                                onTapped: sheet.model.choose(sectionView.sectionId, index)
                                onFocusChange: on => {
                                    if (on) {
                                        sheet.lastChip = chip.objectName
                                        sheet.reveal(chip)
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Item {
                width: parent.width
                height: 72
                TvButton {
                    objectName: "done"
                    anchors.centerIn: parent
                    kind: "filled"
                    text: Tr.tr("Done")
                    onTapped: sheet.close(undefined)
                }
            }
        }
    }

    // The chip that last had the focus: a choice remakes the chips, and the focus goes back to the
    // chip of the same place.
    property string lastChip: ""
    Connections {
        target: sheet.model
        function onChanged() {
            refocus.restart()
        }
    }
    Timer {
        id: refocus
        interval: 0
        onTriggered: sheet.focusLastChip()
    }

    // Scrolls the sheet so that the focused chip shows.
    function reveal(item: Item) {
        const top = item.mapToItem(sheetColumn, 0, 0).y
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top - 40)
        else if (top + item.height > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, top + item.height + 20 - flick.height)
    }

    // qmllint disable compiler
    function focusFirstChip() {
        const first = sheet.findChip(sheetColumn)
        if (first)
            first.forceActiveFocus()
    }
    function focusLastChip() {
        const focused = sheet.Window.activeFocusItem
        if (!sheet.visible || sheet.lastChip.length === 0 || (focused && focused.objectName.length > 0))
            return
        const chip = sheet.findNamed(sheetColumn, sheet.lastChip)
        if (chip)
            chip.forceActiveFocus()
    }
    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = sheet.findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function findChip(item) {
        if (item.objectName === "quality-0" || item.objectName === "rating-0")
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = sheet.findChip(item.children[i])
            if (found)
                return found
        }
        return null
    }
    // qmllint enable compiler
}
