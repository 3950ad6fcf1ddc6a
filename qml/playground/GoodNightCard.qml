import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// Shown in place of everything at bedtime: a moon, "All done for today" and the good-night line,
// centred on ink.
Rectangle {
    id: card

    property bool wide: true

    radius: 24
    color: "#2B2350"
    implicitHeight: texts.implicitHeight + (wide ? 96 : 64)

    Column {
        id: texts
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "bedtime"
            size: 56
            color: "#FFD23F"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.tr("All done for today")
            color: "white"
            font.family: Theme.textFont
            font.pixelSize: card.wide ? 34 : 26
            font.bold: true
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.tr("It is bedtime. See you tomorrow!")
            color: Qt.rgba(1, 1, 1, 0.8)
            font.family: Theme.textFont
            font.pixelSize: card.wide ? 20 : 17
            wrapMode: Text.Wrap
        }
    }
}
