import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A message of the companion tab, centred: an icon in the accent, a title, a muted text and, when
// `buttonText` is given, a filled button that runs `activated`.
Item {
    id: card

    property string icon
    property string title
    property string text
    property string buttonText: ""
    property string buttonIcon: ""
    readonly property alias button: button
    readonly property bool tv: TvScope.tv

    signal activated

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(420, card.width - 48)
        spacing: 0

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: card.icon
            size: 44
            color: Theme.accent
        }
        Item {
            width: 1
            height: 14
        }
        Text {
            objectName: "cardTitle"
            width: parent.width
            text: card.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item {
            width: 1
            height: 8
        }
        Text {
            objectName: "cardText"
            width: parent.width
            text: card.text
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: card.tv ? 17 : 14
            lineHeight: 1.4
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item {
            width: 1
            height: 18
            visible: button.visible
        }
        TvButton {
            id: button
            objectName: card.objectName + "Button"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: card.buttonText.length > 0
            kind: "filled"
            text: card.buttonText
            icon: card.buttonIcon
            onTapped: card.activated()
        }
    }
}
