import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A row of six remote-style soft keys that jump to a main tab: each calls `key` with its tab.
Item {
    id: keys
    signal key(int tab)

    readonly property var entries: [
        { text: "GUIDE", tab: 2 }, { text: "CHANNELS", tab: 1 }, { text: "MOVIES", tab: 3 },
        { text: "SERIES", tab: 4 }, { text: "SEARCH", tab: 5 }, { text: "SETTINGS", tab: 6 }
    ]

    implicitHeight: row.implicitHeight
    implicitWidth: 640

    Row {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 6

        Repeater {
            model: keys.entries
            delegate: FocusSurface {
                id: softKey
                required property var modelData
                readonly property string label: Tr.tr(modelData.text)
                width: (row.width - row.spacing * (keys.entries.length - 1)) / keys.entries.length
                height: caption.implicitHeight + 18 + 2 * ringWidth
                radius: 3
                semanticsLabel: label
                onTapped: keys.key(modelData.tab)

                Rectangle {
                    anchors.fill: parent
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.line
                    radius: 1
                }
                Text {
                    id: caption
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    text: softKey.label
                    color: Theme.accent
                    font.family: Theme.monoFont
                    font.pixelSize: 14
                    font.letterSpacing: 1.4
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
}
