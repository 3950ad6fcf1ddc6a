import QtQuick
import Kestrovane.Theme
import Kestrovane.Details

// The cast: 220 px cells in a wrapping layout, 14 px apart; each a round avatar (photo, else
// initials) with the name and, when known, the character.
Flow {
    id: wrap
    // [{name, character, photo}]
    property var people: []
    spacing: 14
    // The delegates read the entries of a variant list (no compiled bindings for them).
    // qmllint disable compiler unqualified
    Repeater {
        model: wrap.people
        delegate: Item {
            id: cell
            required property var modelData
            readonly property string photo: modelData.photo ?? ""
            readonly property string character: modelData.character ?? ""
            // A name of blanks takes no line, so that the character centres like a name alone.
            readonly property string name: (modelData.name ?? "").trim().length > 0 ? modelData.name : ""
            width: 220
            height: 52
            Rectangle {
                id: avatar
                width: 52
                height: 52
                radius: 26
                color: Theme.surfaceHi
                clip: true
                Text {
                    anchors.centerIn: parent
                    visible: photoImage.status !== Image.Ready
                    text: DetailKit.initials(cell.modelData.name ?? "")
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 18
                    font.weight: Font.ExtraBold
                }
                Image {
                    id: photoImage
                    anchors.fill: parent
                    visible: cell.photo.length > 0
                    source: cell.photo
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 520
                    layer.enabled: status === Image.Ready
                }
            }
            Column {
                x: 62
                width: cell.width - 62
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    visible: cell.name.length > 0
                    text: cell.name
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    visible: cell.character.length > 0
                    text: cell.character
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
