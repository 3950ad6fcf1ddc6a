pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav
import Kestrovane.Console

// The home of the console layout, a command line in a monospaced face: the prompt searches the
// library as the user types (or lists the commands after "/"), the kind chips narrow the search,
// the results stand in groups with the previewed one beside them (wide), and a status line tells
// the library's size, the sources, the profile and the time. Enter runs the prompt; the arrows move
// between the prompt, the chips and the rows; Up where nothing is above leaves the home.
FocusScope {
    id: home
    objectName: "consoleHome"
    focus: true

    signal exitUp

    readonly property bool tv: TvScope.tv
    readonly property bool wide: home.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property real textScale: home.wide ? 1 : 0.85
    readonly property real side: home.wide ? 24 : 12
    readonly property font promptFont: Qt.font({ family: "monospace", pixelSize: Math.round(18 * home.textScale) })
    readonly property alias model: vm
    readonly property alias prompt: prompt
    readonly property alias list: list

    ConsoleHomeModel {
        id: vm
        onTabAsked: tab => home.selectTab(tab)
    }

    // Through the shell above the home (nothing without one).
    function selectTab(tab: int) {
        ShellNav.select(tab)
    }

    Keys.onPressed: event => {
        if (RemoteKeys.actionOf(event.key) === RemoteKeys.MoveUp) {
            event.accepted = true
            if (!event.isAutoRepeat)
                home.exitUp()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: home.wide ? 20 : 12
        spacing: home.wide ? 14 : 10

        // The prompt box.
        Item {
            Layout.fillWidth: true
            Layout.leftMargin: home.side
            Layout.rightMargin: home.side
            Layout.preferredHeight: 54 * home.textScale

            Glow {
                anchors.fill: parent
                anchors.margins: -16
                radius: 10
                blur: 16
                color: Theme.alpha(Theme.accent, 0.18)
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Theme.bg
                border.width: 2
                border.color: Theme.accent
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                Text {
                    text: "›"
                    color: Theme.accent
                    font.family: "monospace"
                    font.pixelSize: 24 * home.textScale
                    font.bold: true
                }
                TvTextField {
                    id: prompt
                    objectName: "consolePrompt"
                    Layout.fillWidth: true
                    fieldHeight: 44 * home.textScale
                    // The box's own colour: no fill to see, and in TV mode the focused display keeps
                    // its hint readable.
                    fill: Theme.bg
                    outlined: false
                    hint: "find something, or type /"
                    // Only a home that shows takes the focus: one built behind another tab (a look
                    // chosen in Settings) leaves it where it is, and the shell gives it on arrival.
                    autofocus: home.visible
                    text: vm.query
                    inputMethodHints: Qt.ImhNoAutoUppercase + Qt.ImhNoPredictiveText
                    onEdited: text => vm.query = text
                    onSubmitted: vm.run()
                }
                Text {
                    objectName: "consoleCount"
                    visible: vm.searching
                    text: vm.resultText
                    color: Theme.muted
                    font.family: "monospace"
                    font.pixelSize: 14 * home.textScale
                }
            }
            // The field in the console's face, with a block cursor.
            Binding {
                target: prompt.input
                property: "font"
                value: home.promptFont
            }
            Binding {
                target: prompt.input
                property: "cursorDelegate"
                value: blockCursor
            }
            // As on a terminal, the character under the block (the hint's first while the field is
            // empty) shows through it in the background colour.
            Component {
                id: blockCursor
                Rectangle {
                    width: 10
                    color: Theme.accent
                    visible: prompt.input.activeFocus
                    Text {
                        anchors.centerIn: parent
                        text: (prompt.text.length > 0 ? prompt.text : Tr.tr(prompt.hint)).charAt(prompt.cursorPosition)
                        color: Theme.bg
                        font: home.promptFont
                    }
                }
            }
        }

        // The kind chips.
        ListView {
            id: chips
            objectName: "consoleChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 38 * home.textScale
            orientation: ListView.Horizontal
            leftMargin: home.side
            rightMargin: home.side
            spacing: 8
            clip: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            // Always the four kinds: only their labels change as the user types, so the chips stay.
            model: 4
            delegate: ConsoleChip {
                required property int index
                objectName: "consoleChip" + index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                text: vm.chips[index] ?? ""
                selected: index === vm.kind
                textScale: home.textScale
                onTapped: vm.kind = index
            }
        }

        // The body: the list and, wide, the preview pane beside it (58 to 36).
        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property real room: width - 2 * home.side - 24

            ListView {
                id: list
                objectName: "consoleList"
                reuseItems: true
                x: home.side
                width: home.wide ? Math.floor(body.room * 58 / 94) : body.width - 2 * home.side
                height: parent.height
                clip: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                bottomMargin: 12
                model: vm
                delegate: ConsoleLine {
                    width: list.width
                    model: vm
                    wide: home.wide
                    textScale: home.textScale
                }
            }

            // Neither a suggestion nor a group: the message and the remembered searches.
            Column {
                objectName: "consoleMessage"
                x: home.side + 6
                y: 8
                width: list.width - 12
                spacing: 14
                visible: vm.message.length > 0
                Text {
                    objectName: "consoleMessageText"
                    width: parent.width
                    text: vm.message
                    color: Theme.muted
                    font.family: "monospace"
                    font.pixelSize: 15 * home.textScale
                    lineHeight: 1.6
                    wrapMode: Text.Wrap
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: vm.remembered
                        delegate: ConsoleChip {
                            required property int index
                            required property string modelData
                            objectName: "consoleSearch" + index
                            text: modelData
                            semanticsLabel: "Search " + modelData
                            textScale: home.textScale
                            onTapped: vm.chooseSearch(modelData)
                        }
                    }
                }
            }

            ConsolePreview {
                objectName: "consolePreview"
                x: list.x + list.width + 24
                width: body.room - list.width
                visible: home.wide && vm.preview.valid
                model: vm
                textScale: home.textScale
            }
        }

        // The status line.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 30 * home.textScale
            color: Theme.surface
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: home.side
                anchors.rightMargin: home.side
                spacing: 16
                Text {
                    objectName: "consoleStatus"
                    Layout.fillWidth: true
                    text: vm.status
                    color: Theme.muted
                    font.family: "monospace"
                    font.pixelSize: 13 * home.textScale
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "consoleKeyHint"
                    visible: home.wide
                    text: Tr.tr("↑↓ move   OK open   hold OK save")
                    color: Theme.muted
                    font.family: "monospace"
                    font.pixelSize: 13 * home.textScale
                }
            }
        }
    }
}
