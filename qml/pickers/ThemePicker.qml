pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pickers

// The theme picker: the accent (eight swatches, the layout's own, or a hue from the slider) and
// the background (seven chips), written to the settings at once; the theme follows, this picker
// included. It keeps nothing: everything is read from the settings. `reveal` tells which control
// took the focus, for the page that scrolls it.
Item {
    id: picker

    readonly property alias model: vm
    signal reveal(Item item)

    implicitHeight: content.implicitHeight + 16

    ThemePickerModel {
        id: vm
    }

    Column {
        id: content
        x: 16
        y: 8
        width: picker.width - 32
        spacing: 12

        Text {
            text: Tr.tr("Accent color")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 14
            font.bold: true
        }
        Flow {
            objectName: "swatches"
            width: parent.width
            spacing: 10

            Repeater {
                model: vm.swatchCount

                FocusSurface {
                    id: swatch
                    required property int index
                    readonly property bool selected: vm.selectedSwatch === index
                    objectName: "swatch" + index
                    width: 44 + 2 * ringWidth
                    height: width
                    radius: 22 + ringWidth
                    semanticsLabel: index === 0 ? Tr.tr(vm.swatchLabel(0)) : vm.swatchLabel(index)
                    onTapped: vm.chooseSwatch(index)
                    onFocusChange: on => {
                        if (on)
                            picker.reveal(swatch)
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: 44
                        height: 44
                        radius: 22
                        color: swatch.index === 0 ? Theme.alpha(Theme.text, 0.14) : vm.swatchColor(swatch.index)
                        border.width: swatch.selected ? 3 : 0
                        border.color: Theme.text
                        Icon {
                            anchors.centerIn: parent
                            visible: swatch.index === 0
                            name: "auto_awesome"
                            size: 20
                            color: Theme.text
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: swatch.index > 0 && swatch.selected
                            name: "check"
                            size: 22
                            color: vm.checkColor(swatch.index)
                        }
                    }
                }
            }
        }
        Row {
            width: parent.width
            spacing: 10
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "palette"
                size: 22
                color: Theme.muted
            }
            TvSlider {
                id: hueSlider
                objectName: "hue"
                width: Math.min(420, parent.width - 32)
                min: 0
                max: 360
                divisions: 72
                value: vm.hue
                label: Tr.tr("Hue")
                activeColor: Theme.accent
                Accessible.name: Tr.tr("Hue")
                onChanged: v => vm.setHue(v)
                onActiveFocusChanged: {
                    if (activeFocus)
                        picker.reveal(hueSlider)
                }
            }
        }
        Text {
            topPadding: 6
            text: Tr.tr("Background")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 14
            font.bold: true
        }
        Flow {
            objectName: "backgrounds"
            width: parent.width
            spacing: 10

            Repeater {
                model: vm.backgroundKeys

                FocusSurface {
                    id: chip
                    required property string modelData
                    readonly property bool selected: vm.background === modelData
                    readonly property bool own: modelData === "layout"
                    objectName: "background-" + modelData
                    width: 108 + 2 * ringWidth
                    height: tile.height + 2 * ringWidth
                    radius: 14
                    semanticsLabel: Tr.tr(vm.backgroundLabel(modelData)) + " background"
                    onTapped: vm.chooseBackground(modelData)
                    onFocusChange: on => {
                        if (on)
                            picker.reveal(chip)
                    }

                    Rectangle {
                        id: tile
                        width: 108
                        height: tileColumn.implicitHeight + 16
                        radius: chip.innerRadius
                        color: Theme.alpha(Theme.text, chip.selected ? 0.18 : 0.08)
                        Column {
                            id: tileColumn
                            x: 8
                            y: 8
                            width: parent.width - 16
                            spacing: 6
                            Rectangle {
                                width: parent.width
                                height: 44
                                radius: 8
                                color: chip.own ? vm.layoutBg : vm.presetBg(chip.modelData)
                                border.width: chip.selected ? 2.5 : 1
                                border.color: chip.selected ? Theme.accent : Theme.alpha(Theme.text, 0.2)
                                Rectangle {
                                    x: 6
                                    y: parent.height - height - 6
                                    width: 46
                                    height: 14
                                    radius: 4
                                    color: chip.own ? vm.layoutSurface : vm.presetSurface(chip.modelData)
                                    Rectangle {
                                        x: 5
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 24
                                        height: 3
                                        radius: 1.5
                                        color: chip.own ? vm.layoutText : vm.presetText(chip.modelData)
                                    }
                                }
                            }
                            Text {
                                width: parent.width
                                text: Tr.tr(vm.backgroundLabel(chip.modelData))
                                color: Theme.text
                                elide: Text.ElideRight
                                font.family: Theme.textFont
                                font.pixelSize: 12
                                font.weight: chip.selected ? Font.ExtraBold : Font.Medium
                            }
                        }
                    }
                }
            }
        }
        Text {
            objectName: "note"
            visible: vm.ownBackdrop
            width: parent.width
            text: Tr.trf("{layout} paints its own backdrop, so only the accent changes there.", [Tr.tr(vm.layoutLabel)])
            color: Theme.muted
            wrapMode: Text.WordWrap
            font.family: Theme.textFont
            font.pixelSize: 13
        }
    }
}
