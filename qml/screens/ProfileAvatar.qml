import QtQuick
import Kestrovane.Theme
import Kestrovane.Screens

// A profile as a coloured disc (its colour from the id) with the initial of its name.
Rectangle {
    id: avatar
    property string profileId
    property string name
    property real size: 88

    width: size
    height: size
    radius: size / 2
    color: ProfileLook.avatarColor(profileId)

    Text {
        objectName: "avatarInitial"
        anchors.centerIn: parent
        text: ProfileLook.initial(avatar.name)
        color: Qt.rgba(0, 0, 0, 0.78)
        font.family: Theme.textFont
        font.pixelSize: avatar.size * 0.46
        font.weight: Font.Black
    }
}
