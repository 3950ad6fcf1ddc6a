pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav
import Kestrovane.Index

// The home of the index layout: the library as a short list of very large words, one per
// destination, each with its count. Up and Down move between the words (and up to the Search
// button), the word with the focus is the selection, OK opens it. Wide (TV mode or a window at
// least 800 wide): the selection's preview panel beside the list, and in TV mode a key hint below.
// Narrow: "Continue" unfolds the last titles under it, and a resume bar closes the list.
FocusScope {
    id: home
    objectName: "indexHome"
    focus: true

    readonly property real windowWidth: home.Window.width > 0 ? home.Window.width : home.width
    readonly property bool wide: TvScope.tv || home.windowWidth >= 800
    readonly property bool tv: TvScope.tv
    readonly property real pad: home.wide ? 32 : 0
    readonly property alias model: vm

    IndexHomeModel {
        id: vm
        wide: home.wide
        windowWidth: home.windowWidth
    }

    // Runs word i: its tab through the shell, or its own work here.
    function activate(i: int) {
        const tab = vm.activate(i)
        if (tab >= 0)
            ShellNav.select(tab)
    }

    Item {
        id: header
        objectName: "indexHeader"
        x: home.wide ? home.pad : 16
        width: home.width - 2 * x
        height: home.wide ? 64 : 52

        Text {
            objectName: "indexBrand"
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.tr("KESTROVANE")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: home.wide ? 18 : 15
            font.weight: Font.ExtraBold
            font.letterSpacing: 4
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            FocusSurface {
                id: search
                objectName: "indexSearch"
                visible: ShellNav.present
                anchors.verticalCenter: parent.verticalCenter
                radius: 0
                width: searchFace.implicitWidth + 24 + 2 * ringWidth
                height: (home.tv ? 48 : 40) + 2 * ringWidth
                semanticsLabel: Tr.tr("Search")
                onTapped: ShellNav.select(5)

                Row {
                    id: searchFace
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "search"
                        size: home.tv ? 24 : 20
                        color: Theme.text
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.tr("Search")
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: home.tv ? 18 : 15
                        font.weight: Font.DemiBold
                    }
                }
            }
            NavClock {
                objectName: "indexClock"
                visible: home.wide
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // The words; narrow, also the inline titles and the resume bar.
    Flickable {
        id: list
        objectName: "indexList"
        x: home.pad
        y: header.height
        width: home.wide ? Math.floor((home.width - 2 * home.pad - 24) * 6 / 11) : home.width
        height: home.height - y - (hint.visible ? hint.height + 28 : 0)
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: list.width

            Repeater {
                id: rows
                model: vm
                delegate: Column {
                    id: entry
                    required property int index
                    required property string label
                    required property string word
                    required property string countText
                    required property bool selected
                    width: column.width

                    IndexRow {
                        id: row
                        objectName: "indexRow" + entry.index
                        width: entry.width
                        label: entry.label
                        word: entry.word
                        countText: entry.countText
                        selected: entry.selected
                        wordSize: vm.wordSize
                        countSize: vm.countSize
                        onFocusChange: focused => {
                            if (focused)
                                vm.focusEntry(entry.index)
                        }
                        onTapped: home.activate(entry.index)
                        // The selection takes the focus when the home is shown (and when the
                        // words are made again).
                        Component.onCompleted: {
                            if (entry.index === vm.selection)
                                row.focus = true
                        }
                    }
                    // The recent titles, only under "Continue".
                    Repeater {
                        model: entry.index === vm.continueRow ? 1 : 0
                        delegate: IndexInline {
                            visible: !home.wide && vm.inlineOpen
                            width: entry.width
                            model: vm
                        }
                    }
                }
            }
            Item {
                visible: resume.visible
                width: 1
                height: 16
            }
            IndexResumeBar {
                id: resume
                visible: !home.wide && vm.hasResume
                x: 16
                width: column.width - 32
                model: vm
            }
            Item {
                width: 1
                height: 16
            }
        }
    }

    IndexPanel {
        objectName: "indexPanel"
        visible: home.wide
        x: list.x + list.width + 24
        y: list.y + 8
        width: home.width - home.pad - x
        height: list.height - 8
        model: vm
    }

    Text {
        id: hint
        objectName: "indexHint"
        visible: home.wide && home.tv
        x: home.pad
        y: home.height - height - 16
        width: home.width - 2 * home.pad
        text: Tr.tr("▲▼  Move      OK  Open      ◀  Back")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 16
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
}
