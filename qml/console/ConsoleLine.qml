pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Console

// One line of the console's list: a command suggestion, or a result row (the first of a group under
// the group's heading and count), or a lone heading of a group without items. A row's OK or tap
// runs the command or opens the item; press and hold (or the menu keys) on a result opens the
// item's menu; a result taking the focus becomes the previewed item.
Item {
    id: row

    required property int index
    required property string line
    required property string command
    required property string description
    required property string heading
    required property int groupCount
    required property string key
    required property string name
    required property string number
    required property string sub
    required property bool favorite

    property ConsoleHomeModel model: null
    property bool wide: true
    property real textScale: 1

    readonly property bool isCommand: row.line === "command"
    readonly property bool hasRow: row.line !== "heading"
    readonly property real headingHeight: row.heading.length > 0 ? 34 * row.textScale + (row.index > 0 ? 10 : 0) : 0
    readonly property real rowHeight: 34 * row.textScale + 2 * surface.ringWidth

    height: row.headingHeight + (row.hasRow ? row.rowHeight : 0)
    // A line kept aside for reuse (it shows nothing) is out of the arrows' reach.
    visible: row.index >= 0

    // The group's heading: its title and, 10 pixels further, its size, over a rule.
    Item {
        objectName: "consoleHeading"
        visible: row.heading.length > 0
        width: parent.width
        height: row.headingHeight
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            spacing: 10
            Text {
                text: row.heading
                color: Theme.accent
                font.family: "monospace"
                font.pixelSize: 13 * row.textScale
                font.bold: true
                font.letterSpacing: 2
            }
            Text {
                text: row.groupCount
                color: Theme.muted
                font.family: "monospace"
                font.pixelSize: 13 * row.textScale
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.line
        }
    }

    FocusSurface {
        id: surface
        objectName: row.isCommand ? "consoleCommand" + row.index : "consoleRow" + row.index
        visible: row.hasRow
        y: row.headingHeight
        width: parent.width
        height: row.rowHeight
        radius: 4
        semanticsLabel: row.isCommand ? row.command : row.name
        longPressable: !row.isCommand
        fill: surface.focused ? Theme.accent : "transparent"
        onTapped: {
            if (row.model === null)
                return
            if (row.isCommand)
                row.model.chooseCommand(row.index)
            else
                row.model.openLine(row.index)
        }
        onLongPressed: Sheets.itemMenu(row.key)
        onFocusChange: focused => {
            if (focused && !row.isCommand && row.model !== null)
                row.model.focusLine(row.index)
        }

        Rectangle {
            anchors.fill: parent
            radius: surface.innerRadius
            color: surface.focused ? Theme.accent : "transparent"
        }

        // A command and what it does.
        RowLayout {
            visible: row.isCommand
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 0
            Text {
                Layout.preferredWidth: row.wide ? 120 : 90
                text: row.command
                color: surface.focused ? Theme.bg : Theme.accent
                font.family: "monospace"
                font.pixelSize: 15 * row.textScale
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: row.description
                color: surface.focused ? Theme.bg : Theme.muted
                font.family: "monospace"
                font.pixelSize: 15 * row.textScale
                elide: Text.ElideRight
            }
        }

        // A result: its number, name, heart and sub-text.
        RowLayout {
            visible: !row.isCommand
            anchors.fill: parent
            anchors.rightMargin: 10
            spacing: 8
            Text {
                Layout.preferredWidth: row.wide ? 44 : 30
                horizontalAlignment: Text.AlignRight
                text: row.number
                color: surface.focused ? Theme.bg : Theme.muted
                font.family: "monospace"
                font.pixelSize: 14 * row.textScale
            }
            Text {
                Layout.fillWidth: true
                text: row.name
                color: surface.focused ? Theme.bg : Theme.text
                font.family: "monospace"
                font.pixelSize: 15 * row.textScale
                font.bold: surface.focused
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                visible: row.favorite
                text: "♥ "
                color: surface.focused ? Theme.bg : Theme.accent
                font.family: "monospace"
                font.pixelSize: 15 * row.textScale
            }
            Text {
                visible: row.sub.length > 0
                Layout.maximumWidth: row.wide ? 220 : 110
                text: row.sub
                color: surface.focused ? Theme.bg : Theme.muted
                font.family: "monospace"
                font.pixelSize: 13 * row.textScale
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
