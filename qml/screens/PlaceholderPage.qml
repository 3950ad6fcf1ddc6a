pragma ComponentBehavior: Bound

import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The frame of a screen that is still to come: its name and the facts it works from.
Rectangle {
    id: page
    property real textScale: 1
    // English, shown through the translation table.
    property string title
    property var facts: []
    default property alias actions: actionRow.data

    color: Theme.bg

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 900)
        spacing: 14 * page.textScale

        Text {
            objectName: "screenTitle"
            text: Tr.tr(page.title)
            color: Theme.text
            font.pixelSize: 40 * page.textScale
            font.weight: Font.DemiBold
        }
        Repeater {
            model: page.facts
            Text {
                required property string modelData
                width: parent.width
                text: modelData
                color: Theme.muted
                wrapMode: Text.Wrap
                font.pixelSize: 20 * page.textScale
            }
        }
        Row {
            id: actionRow
            spacing: 16
            topPadding: 12
        }
    }
}
