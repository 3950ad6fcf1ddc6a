pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A small menu of the panes that opens under the element that asked for it (`opener`), its
// entries ({id, title}) one line each; choosing one closes it with the entry's id, Back or a tap
// outside with nothing. The entry `current` takes the focus first.
Sheet {
    id: menu
    property Item opener: null
    property var entries: []
    property int current: 0
    panelWidth: 240

    // qmllint disable compiler
    Component.onCompleted: {
        menu.panel.anchors.centerIn = undefined
        menu.panel.radius = 12
        var at = menu.opener ? menu.opener.mapToItem(menu, menu.opener.width, menu.opener.height)
                               : Qt.point(menu.width - 16, 64)
        menu.panel.x = Math.max(8, Math.min(at.x, menu.width - 8) - menu.panel.width)
        menu.panel.y = Math.max(8, Math.min(at.y + 4, menu.height - menu.panel.height - 8))
    }
    // qmllint enable compiler

    Column {
        y: 8
        width: menu.panel.width
        // qmllint disable compiler unqualified
        Repeater {
            model: menu.entries
            delegate: FocusSurface {
                id: entry
                required property var modelData
                required property int index
                objectName: "paneMenu_" + index
                x: 4
                width: parent.width - 8
                height: 48
                radius: 8
                autofocus: index === menu.current
                semanticsLabel: modelData.title
                onTapped: menu.close(entry.modelData.id)
                Rectangle {
                    anchors.fill: parent
                    radius: entry.innerRadius
                    color: entry.hovered ? Theme.hoverColor : "transparent"
                }
                Text {
                    x: 16
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.title
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
            }
        }
        // qmllint enable compiler unqualified
    }
}
