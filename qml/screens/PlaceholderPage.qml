pragma ComponentBehavior: Bound

import QtQuick

// The frame of a screen that is still to come: its name and the facts it works from.
Rectangle {
    id: page
    property real textScale: 1
    property string title
    property var facts: []
    default property alias actions: actionRow.data

    color: "#0b0d12"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 900)
        spacing: 14 * page.textScale

        Text {
            objectName: "screenTitle"
            text: page.title
            color: "#e8ebf2"
            font.pixelSize: 40 * page.textScale
            font.weight: Font.DemiBold
        }
        Repeater {
            model: page.facts
            Text {
                required property string modelData
                width: parent.width
                text: modelData
                color: "#aeb6c7"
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
