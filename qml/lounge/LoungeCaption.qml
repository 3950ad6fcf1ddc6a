import QtQuick
import Kestrovane.Theme
import Kestrovane.Lounge

// The caption over the preview's lower edge: the channel's number in the accent, then its name
// above what is on now (or "Press OK to watch"), one line each.
Row {
    id: caption

    required property LoungeHomeModel model
    property bool wide: true

    spacing: caption.wide ? 18 : 12

    Text {
        id: number
        objectName: "loungeNumber"
        anchors.bottom: parent.bottom
        text: String(caption.model.number)
        color: Theme.accent
        font.family: Theme.textFont
        font.pixelSize: caption.wide ? 64 : 40
        font.weight: Font.Black
        lineHeight: 0.9
    }
    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: caption.wide ? 6 : 4
        width: Math.max(0, caption.width - number.width - caption.spacing)

        Text {
            objectName: "loungeName"
            width: parent.width
            text: caption.model.name
            color: "white"
            font.family: Theme.textFont
            font.pixelSize: caption.wide ? 30 : 20
            font.weight: Font.Black
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "loungeCaptionLine"
            width: parent.width
            text: caption.model.caption
            color: Qt.rgba(1, 1, 1, 0.85)
            font.family: Theme.textFont
            font.pixelSize: caption.wide ? 18 : 14
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
