import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A saved provider on the setup screen: a server icon, its name, a second line (its type, or that
// it needs a password here) and a delete button. Choosing the row tells `chosen`, the button
// `removed`, each with the source's name.
Item {
    id: row
    required property var modelData
    // qmllint disable compiler
    readonly property string name: String(modelData.name)
    readonly property string detail: String(modelData.detail)
    // qmllint enable compiler
    readonly property bool tv: TvScope.tv
    signal chosen(string name)
    signal removed(string name)

    objectName: "source_" + name
    implicitHeight: Math.max(surface.implicitHeight, remove.height)

    FocusSurface {
        id: surface
        objectName: "sourceRow"
        anchors.left: parent.left
        anchors.right: remove.left
        anchors.rightMargin: 4
        implicitHeight: (row.tv ? 72 : 64)
        radius: 12
        semanticsLabel: row.name
        onTapped: row.chosen(row.name)

        Rectangle {
            anchors.fill: parent
            radius: surface.innerRadius
            color: surface.hovered ? Theme.hoverColor : "transparent"
        }
        Icon {
            id: glyph
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "dns"
            color: Theme.muted
        }
        Column {
            anchors.left: glyph.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.name
                color: Theme.text
                elide: Text.ElideRight
                font.family: Theme.textFont
                font.pixelSize: row.tv ? 18 : 16
            }
            Text {
                objectName: "sourceDetail"
                width: parent.width
                text: row.detail
                color: Theme.muted
                elide: Text.ElideRight
                font.family: Theme.textFont
                font.pixelSize: row.tv ? 15 : 13
            }
        }
    }
    TvButton {
        id: remove
        objectName: "deleteSource"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon: "delete"
        semanticsLabel: Tr.tr("Delete")
        onTapped: row.removed(row.name)
    }
}
