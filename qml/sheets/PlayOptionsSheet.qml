pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets

// Before a film starts: where to start, which copy, and for this play only the audio, the
// subtitles and the speed, as rows of chips that wrap; then Play (or Resume), which holds the
// focus on opening. Play emits `chosen` with the request (PlayOptionsModel.request) and closes;
// Back, Escape or a tap outside closes without it. The title and the button stay in place while
// the sections scroll.
Sheet {
    id: sheet
    objectName: "playOptionsSheet"
    property string itemKey
    // Below 0: no resume position.
    property real resumeMs: -1
    // The item keys of the other copies, in order.
    property var versionKeys: []
    readonly property alias model: vm
    readonly property bool tv: TvScope.tv

    signal chosen(var request)

    panelWidth: 680

    PlayOptionsModel {
        id: vm
        itemKey: sheet.itemKey
        resumeMs: sheet.resumeMs
        versionKeys: sheet.versionKeys
    }

    Component.onCompleted: {
        sheet.panel.anchors.centerIn = undefined
        sheet.panel.anchors.horizontalCenter = sheet.horizontalCenter
        sheet.panel.anchors.bottom = sheet.bottom
    }

    function play() {
        const request = vm.request()
        sheet.chosen(request)
        sheet.close(request)
    }

    // At most 90 % of the window: what the title and the button leave goes to the sections.
    readonly property real roomForSections: Math.min(sheet.height * 0.9, sheet.height - 48) - 24 - heading.height
                                             - footer.height

    Column {
        id: layout
        width: sheet.panel.width

        Text {
            id: heading
            x: 24
            width: parent.width - 48
            topPadding: 20
            bottomPadding: 4
            text: Tr.tr("Play options")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 22
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
        }

        // A list of the sections, so that the arrows step from section to section, scrolling it,
        // and arrive from the button at the section last used (SPEED, just above it, at first).
        ListView {
            id: sections
            objectName: "playOptionsSections"
            width: parent.width
            height: Math.max(0, Math.min(naturalHeight, sheet.roomForSections))
            // The extent of all the sections (all are made), taken after each layout: measured in
            // the height's own binding, a layout that the new height starts would change it again.
            // Until the first layout, all the room (so that the sections are made). The list's own
            // content height counts only the sections shown (delegates kept for reuse are not).
            property real naturalHeight: sheet.height
            function measure() {
                sections.naturalHeight = sections.contentHeight + sections.topMargin + sections.bottomMargin
            }
            onContentHeightChanged: sections.measure()
            topMargin: 4
            bottomMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: false
            // Opens at the top; the few sections are all made at once.
            highlightFollowsCurrentItem: false
            cacheBuffer: 4000
            // Counts as models: a choice redraws the chips in place (and the focus stays).
            model: vm.sections.length
            onCountChanged: sections.currentIndex = sections.count - 1

            delegate: Column {
                id: section
                required property int index
                // qmllint disable compiler
                readonly property var entry: vm.sections[index] ?? ({ id: "", title: "", chips: [] })
                readonly property string sectionId: entry.id
                // qmllint enable compiler
                x: 24
                width: sections.width - 48
                spacing: 8
                topPadding: 10

                Text {
                    objectName: "header_" + section.sectionId
                    // qmllint disable compiler
                    text: section.entry.title
                    // qmllint enable compiler
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 12
                    font.weight: Font.ExtraBold
                    font.letterSpacing: 1.1
                }
                Flow {
                    width: section.width
                    spacing: 8
                    Repeater {
                        id: chipRepeater
                        // qmllint disable compiler
                        model: section.entry.chips.length
                        // qmllint enable compiler
                        delegate: FocusSurface {
                            id: chip
                            required property int index
                            // qmllint disable compiler
                            readonly property var chipData: section.entry.chips[index] ?? ({ label: "", chosen: false })
                            readonly property string label: chipData.label
                            readonly property bool chosen: chipData.chosen
                            // qmllint enable compiler
                            objectName: "chip_" + section.sectionId + "_" + index
                            radius: 20
                            height: sheet.tv ? 44 : 38
                            width: caption.implicitWidth + (sheet.tv ? 36 : 30) + 2 * ringWidth
                            semanticsLabel: label
                            fill: chosen ? Theme.accent : "transparent"
                            onTapped: vm.choose(section.sectionId, index)
                            // Left and Right go by reading order within the section, from
                            // the end of one line to the start of the next; past its ends
                            // the navigator moves on.
                            Nav.ownKeys: Nav.Horizontal
                            Keys.onLeftPressed: chip.step(-1)
                            Keys.onRightPressed: chip.step(1)
                            function step(by: int) {
                                const next = chipRepeater.itemAt(chip.index + by)
                                if (next) {
                                    next.forceActiveFocus(Qt.TabFocusReason)
                                    Navigator.ensureVisible(next)
                                } else {
                                    Navigator.move(chip, by < 0 ? Navigator.Left : Navigator.Right)
                                }
                            }

                            Rectangle {
                                anchors.fill: parent
                                radius: chip.innerRadius
                                color: chip.chosen ? Theme.accent : (chip.hovered ? Theme.hoverColor : "transparent")
                                border.width: 1
                                border.color: chip.chosen ? Theme.accent : Theme.line
                            }
                            Text {
                                id: caption
                                anchors.centerIn: parent
                                text: chip.label
                                color: chip.chosen ? Theme.onAccent : Theme.text
                                font.family: Theme.textFont
                                font.pixelSize: sheet.tv ? 17 : 14
                                font.weight: chip.chosen ? Font.ExtraBold : Font.Medium
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: footer
            width: parent.width
            height: playButton.height + 28
            TvButton {
                id: playButton
                objectName: "playButton"
                x: 24
                y: 10
                kind: "filled"
                icon: "play_arrow"
                text: vm.playLabel
                autofocus: true
                onTapped: sheet.play()
            }
        }
    }

    // The edges where the sections scroll on fade out, so that no line is cut off sharply.
    Rectangle {
        objectName: "moreAbove"
        x: sections.x
        y: layout.y + sections.y
        width: sections.width
        height: 28
        visible: !sections.atYBeginning
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.surface
            }
            GradientStop {
                position: 1
                color: Theme.alpha(Theme.surface, 0)
            }
        }
    }
    Rectangle {
        objectName: "moreBelow"
        x: sections.x
        y: layout.y + sections.y + sections.height - height
        width: sections.width
        height: 28
        visible: !sections.atYEnd
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Theme.alpha(Theme.surface, 0)
            }
            GradientStop {
                position: 1
                color: Theme.surface
            }
        }
    }
}
