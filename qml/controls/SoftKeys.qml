pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A row of six remote-style soft keys that jump to a main tab: each calls `key` with its tab.
Item {
    id: keys
    signal key(int tab)

    ListModel {
        id: entries
        ListElement { text: "GUIDE"; tab: 2 }
        ListElement { text: "CHANNELS"; tab: 1 }
        ListElement { text: "MOVIES"; tab: 3 }
        ListElement { text: "SERIES"; tab: 4 }
        ListElement { text: "SEARCH"; tab: 5 }
        ListElement { text: "SETTINGS"; tab: 6 }
    }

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
            model: entries
            delegate: FocusSurface {
                id: softKey
                required property string text
                required property int tab
                readonly property string label: Tr.tr(text)
                width: (row.width - row.spacing * (entries.count - 1)) / entries.count
                height: caption.implicitHeight + 18 + 2 * ringWidth
                radius: 3
                semanticsLabel: label
                onTapped: keys.key(tab)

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
