import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens

// One profile of the picker: its avatar (with a lock badge when it is locked and a PIN is set), its
// name and, for a Kids profile, "Kids". It takes the focus when the picker opens if it is the
// current profile.
FocusSurface {
    id: tile
    required property var modelData
    property bool tv: false
    property real textScale: 1
    // qmllint disable compiler
    readonly property string profileId: String(modelData.id)
    readonly property string name: String(modelData.name)
    readonly property bool kids: modelData.kids === true
    readonly property bool locked: modelData.locked === true
    // qmllint enable compiler
    signal picked(string profileId, Item tile)

    objectName: "profile_" + profileId
    radius: 18
    semanticsLabel: name
    autofocus: profileId === ProfilesState.currentId
    width: inner.width + 28 + 2 * ringWidth
    height: inner.height + 28 + 2 * ringWidth
    onTapped: tile.picked(tile.profileId, tile)

    Rectangle {
        anchors.fill: parent
        radius: tile.innerRadius
        color: tile.hovered ? Theme.hoverColor : "transparent"
    }
    Column {
        id: inner
        x: 14
        y: 14
        width: tile.tv ? 150 : 110
        spacing: 12

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: avatar.width
            height: avatar.height
            ProfileAvatar {
                id: avatar
                profileId: tile.profileId
                name: tile.name
                size: tile.tv ? 120 : 88
            }
            Rectangle {
                objectName: "lockBadge"
                visible: tile.locked && ProfilesState.hasPin
                width: 28
                height: 28
                radius: 14
                x: avatar.width - width + 2
                y: avatar.height - height + 2
                color: Theme.bg
                Icon {
                    anchors.centerIn: parent
                    name: "lock"
                    size: 16
                    color: Theme.text
                }
            }
        }
        Column {
            width: parent.width
            spacing: 2
            Text {
                objectName: "profileName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.name
                color: Theme.text
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.textFont
                font.pixelSize: (tile.tv ? 22 : 17) * tile.textScale
                font.weight: Font.Bold
            }
            Text {
                visible: tile.kids
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Tr.tr("Kids")
                color: Theme.accent2
                font.family: Theme.textFont
                font.pixelSize: 14 * tile.textScale
                font.weight: Font.DemiBold
            }
        }
    }
}
