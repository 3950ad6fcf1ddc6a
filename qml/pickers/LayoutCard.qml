import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One card of the layout picker: the layout's miniature (in its own palette), its label with a
// check for the current layout, and its blurb. Activating it chooses the layout.
FocusSurface {
    id: card

    property string layout
    // The layout's English label and blurb (translated here).
    property string label
    property string blurb
    property bool current: false
    signal chosen

    radius: 16
    implicitHeight: body.implicitHeight + 2 * ringWidth
    semanticsLabel: label + (current ? ", selected" : "")
    onTapped: card.chosen()

    Rectangle {
        id: body
        anchors.fill: parent
        implicitHeight: column.implicitHeight + 24
        radius: 14
        color: Theme.surface
        border.width: 2
        border.color: card.current ? Theme.accent : "transparent"

        Column {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8

            Wireframe {
                objectName: "wireframe"
                width: parent.width
                height: width * 9 / 16
                layout: card.layout
                backdrop: Theme.surface
            }
            Row {
                width: parent.width
                spacing: 6
                Text {
                    id: label
                    width: Math.min(implicitWidth, parent.width - (check.visible ? check.width + 6 : 0))
                    text: Tr.tr(card.label)
                    color: Theme.text
                    elide: Text.ElideRight
                    font.family: Theme.textFont
                    font.pixelSize: 17
                    font.weight: Font.ExtraBold
                }
                Icon {
                    id: check
                    visible: card.current
                    anchors.verticalCenter: label.verticalCenter
                    name: "check_circle"
                    size: 20
                    color: Theme.accent
                }
            }
            Text {
                width: parent.width
                text: Tr.tr(card.blurb)
                color: Theme.muted
                wrapMode: Text.WordWrap
                lineHeight: 1.3
                font.family: Theme.textFont
                font.pixelSize: 13
            }
        }
    }
}
