pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pickers

// The layout picker: the way-back bar (after a change), then the four groups of layouts, each a
// heading and its cards at one, two or three columns for the width. Choosing a card writes the
// setting "layout" at once; the bar offers the layout in use before the first change of this
// visit. Its height follows its content; a page scrolls it (`reveal` tells which item took the
// focus).
Item {
    id: picker

    readonly property real contentWidth: width - 32
    readonly property int columns: vm.columnsFor(contentWidth)
    readonly property alias model: vm
    signal reveal(Item item)

    implicitHeight: content.implicitHeight + 16

    LayoutPickerModel {
        id: vm
    }

    Column {
        id: content
        x: 16
        y: 8
        width: picker.contentWidth
        spacing: 18

        FocusSurface {
            id: wayBack
            objectName: "wayBack"
            visible: vm.wayBack
            width: parent.width
            height: 52
            radius: 12
            semanticsLabel: Tr.trf("Go back to {name}", [Tr.tr(vm.previousLabel)])
            onTapped: vm.goBack()
            onFocusChange: on => {
                if (on)
                    picker.reveal(wayBack)
            }

            Rectangle {
                anchors.fill: parent
                radius: wayBack.innerRadius
                color: Theme.surfaceHi
            }
            Row {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Icon {
                    name: "undo"
                    size: 22
                    color: Theme.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.trf("Not for you? Go back to {name}", [Tr.tr(vm.previousLabel)])
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    font.bold: true
                }
            }
        }

        Repeater {
            model: vm.groups

            Column {
                id: group
                required property string modelData
                objectName: "group-" + modelData
                width: content.width
                spacing: 10

                Column {
                    width: parent.width
                    spacing: 2
                    Text {
                        width: parent.width
                        text: Tr.tr(vm.groupLabel(group.modelData))
                        color: Theme.accent
                        font.family: Theme.textFont
                        font.pixelSize: 15
                        font.weight: Font.ExtraBold
                    }
                    Text {
                        width: parent.width
                        text: Tr.tr(vm.groupBlurb(group.modelData))
                        color: Theme.muted
                        wrapMode: Text.WordWrap
                        font.family: Theme.textFont
                        font.pixelSize: 13
                    }
                }

                Column {
                    width: parent.width
                    spacing: picker.columns > 1 ? 12 : 10

                    Repeater {
                        model: vm.cardsFor(group.modelData, picker.contentWidth)

                        Row {
                            id: cardRow
                            required property var modelData
                            width: parent.width
                            spacing: 12

                            Repeater {
                                model: cardRow.modelData

                                Item {
                                    id: cell
                                    required property string modelData
                                    width: (cardRow.width - (picker.columns - 1) * cardRow.spacing) / picker.columns
                                    height: card.visible ? card.implicitHeight : 0

                                    LayoutCard {
                                        id: card
                                        objectName: "card-" + cell.modelData
                                        visible: cell.modelData.length > 0
                                        width: parent.width
                                        height: implicitHeight
                                        layout: cell.modelData
                                        label: vm.labelOf(cell.modelData)
                                        blurb: vm.blurbOf(cell.modelData)
                                        current: vm.current === cell.modelData
                                        onChosen: vm.pick(cell.modelData)
                                        onFocusChange: on => {
                                            if (on)
                                                picker.reveal(card)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
