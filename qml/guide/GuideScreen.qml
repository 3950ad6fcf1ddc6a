pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters
import Kestrovane.Guide

// The guide tab: the preview pane of one channel, the live filter bar, the category chips with the
// grid/list switch, and below them the time grid over the loaded guide (while it loads, a spinner;
// when it failed, the error with Retry) or, for sources without a guide, the list of what each
// channel shows now and next. A first pick of another channel shows it in the pane, a second one
// opens it. Embedded in a home (`embedded`), there is no pane: a pick of a channel name or of a
// programme on now opens the channel, another programme opens its sheet, and every programme cell
// of the grid that gains the focus is told (`programmeFocused`).
// The arrows move the focus between the parts; Back belongs to the shell.
FocusScope {
    id: screen
    objectName: "guideScreen"
    focus: true

    property bool embedded: false
    readonly property alias guide: vm
    readonly property bool tv: TvScope.tv
    // The window's logical width decides the pane's wide layout.
    readonly property bool wide: (screen.Window.width > 0 ? screen.Window.width : screen.width) >= 700

    // Embedded: a programme cell of the grid gained the focus (a tileItem and a guideProgramme:
    // the QML of Qt 6.4 takes no value types as signal parameters).
    signal programmeFocused(var channel, var programme)

    GuideModel {
        id: vm
        embedded: screen.embedded
        onProgrammeFocused: (channel, programme) => screen.programmeFocused(channel, programme)
        onMiniPlayerFailed: {
            if (pane.visible)
                Kit.toast(Tr.tr("Could not start the mini player."))
        }
    }

    // The guide is asked for once, after the first frame.
    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            vm.requestGuide()
        }
    }
    Component.onCompleted: if (!screen.Window.window) vm.requestGuide()

    Text {
        objectName: "noLiveChannels"
        visible: vm.nothing
        anchors.centerIn: parent
        text: Tr.tr("No live channels.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: screen.tv ? 20 : 16
    }

    Item {
        id: column
        anchors.fill: parent
        visible: !vm.nothing

        GuidePreview {
            id: pane
            guide: vm
            wide: screen.wide
            visible: !screen.embedded && vm.previewRow >= 0
            x: 12
            y: visible ? 12 : 0
            width: parent.width - 24
            height: visible ? implicitHeight : 0
        }

        ChannelFilterBar {
            id: bar
            objectName: "channelFilterBar"
            anchors.top: pane.bottom
            anchors.topMargin: pane.visible ? 4 : 0
            width: parent.width
            count: vm.count
        }

        Item {
            id: chipRow
            anchors.top: bar.bottom
            width: parent.width
            height: 56

            ChipRow {
                id: chips
                objectName: "categoryChips"
                anchors.left: parent.left
                anchors.right: modeSwitch.visible ? modeSwitch.left : parent.right
                anchors.rightMargin: modeSwitch.visible ? 8 : 0
                height: parent.height
                leftMargin: 12
                rightMargin: 12
                topMargin: 8
                bottomMargin: 8
                labels: vm.chips
                selected: vm.chip
                onSelect: index => vm.chooseChip(index)
            }

            // Grid or list: two icons, the current one filled in the accent.
            Row {
                id: modeSwitch
                objectName: "guideModeSwitch"
                visible: vm.hasGuideSource
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Nav.group: true
                Repeater {
                    model: [true, false]
                    delegate: FocusSurface {
                        id: part
                        required property int index
                        required property bool modelData
                        readonly property bool chosen: vm.gridMode === modelData
                        objectName: modelData ? "guideModeGrid" : "guideModeList"
                        width: 52
                        height: 40
                        radius: 20
                        semanticsLabel: modelData ? Tr.tr("Grid") : Tr.tr("List")
                        fill: chosen ? Theme.accent : Theme.washColor
                        onTapped: vm.gridMode = modelData
                        Rectangle {
                            anchors.fill: parent
                            radius: part.innerRadius
                            color: part.fill
                        }
                        Icon {
                            anchors.centerIn: parent
                            name: part.modelData ? "grid_view" : "view_list"
                            size: 18
                            color: part.chosen ? Theme.onAccent : Theme.text
                        }
                    }
                }
            }
        }

        Item {
            id: body
            anchors.top: chipRow.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            readonly property string state: !vm.gridWanted ? "list"
                                          : vm.guideLoading ? "loading"
                                          : vm.guideError.length > 0 ? "error" : "grid"

            // (made anew each time they come: a new grid computes a new window)
            Repeater {
                model: body.state === "list" ? 1 : 0
                delegate: NowNextList {
                    guide: vm
                    width: body.width
                    height: body.height
                }
            }
            Repeater {
                model: body.state === "grid" ? 1 : 0
                delegate: GuideGrid {
                    guide: vm
                    width: body.width
                    height: body.height
                }
            }
            Column {
                objectName: "guideLoading"
                visible: body.state === "loading"
                anchors.centerIn: parent
                spacing: 12
                T.BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 36
                    height: 36
                    running: parent.visible
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Tr.tr("Loading guide…")
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: screen.tv ? 18 : 14
                }
            }
            Column {
                objectName: "guideFailed"
                visible: body.state === "error"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 560)
                spacing: 12
                Text {
                    objectName: "guideError"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: Tr.trf("Guide failed: {error}", [vm.guideError])
                    color: Theme.accent
                    font.family: Theme.textFont
                    font.pixelSize: screen.tv ? 18 : 14
                }
                TvButton {
                    objectName: "guideRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Tr.tr("Retry")
                    onTapped: vm.retry()
                }
            }
        }
    }
}
