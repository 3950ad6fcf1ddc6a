import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One of the easy home's three big buttons: filled with its colour, a 3-pixel border in the text
// colour, its symbol and title (and, when wide, its subtitle) in the content colour. Wide: centred,
// the symbol over the title and the subtitle; narrow: one line with the symbol and the title.
FocusSurface {
    id: button

    property string title
    property string subtitle
    property string icon
    property color fillColor
    property color contentColor
    property bool wide: true

    radius: 28
    fill: fillColor
    semanticsLabel: Tr.tr(title)
    implicitHeight: wide ? 260 : 110

    Rectangle {
        anchors.fill: parent
        radius: button.innerRadius
        color: button.fillColor
        border.width: 3
        border.color: Theme.text
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        visible: button.wide
        spacing: 6
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: button.icon
            size: 84
            color: button.contentColor
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.tr(button.title)
            color: button.contentColor
            font.family: Theme.textFont
            font.pixelSize: 40
            font.weight: Font.Black
            lineHeight: 1.1
            wrapMode: Text.Wrap
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.tr(button.subtitle)
            color: button.contentColor
            opacity: 0.85
            font.family: Theme.textFont
            font.pixelSize: 22
            wrapMode: Text.Wrap
        }
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 28
        width: parent.width - 56
        visible: !button.wide
        spacing: 18
        Icon {
            id: lineIcon
            anchors.verticalCenter: parent.verticalCenter
            name: button.icon
            size: 52
            color: button.contentColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: button.width - 56 - lineIcon.width - 18
            text: Tr.tr(button.title)
            color: button.contentColor
            font.family: Theme.textFont
            font.pixelSize: 28
            font.weight: Font.Black
            elide: Text.ElideRight
        }
    }
}
