pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens

// "Who's watching?": one tile per profile, in the stored order, wrapped into centred rows. Choosing
// one switches to it (asking for the PIN where the profile is guarded). As the first screen it goes
// away by itself once a profile is picked; pushed from elsewhere it asks to be closed.
Rectangle {
    id: screen
    objectName: "profilePickerScreen"
    property real textScale: 1
    // Opened over another page (not as the first screen): closes after a switch.
    property bool pushed: false
    signal closeRequested()

    readonly property bool tv: TvScope.tv
    readonly property var profiles: ProfilesState.profiles
    readonly property real tileWidth: (tv ? 150 : 110) + 2 * 14 + 6
    readonly property int perRow: Math.max(1, Math.floor((flick.width - 48 + 28) / (tileWidth + 28)))
    readonly property int rowCount: Math.ceil(profiles.length / perRow) // qmllint disable compiler

    color: Theme.bg

    function pick(profileId: string, tile: Item) {
        // qmllint disable compiler
        ProfileSwitch.switchTo(tile, profileId).then(ok => {
            if (ok && screen.pushed)
                screen.closeRequested()
            else if (!ok && tile)
                tile.forceActiveFocus() // the PIN pad closed without the PIN: back on the tile
        })
        // qmllint enable compiler
    }

    TvSafe {
        anchors.fill: parent

        RevealFlick {
            id: flick
            anchors.fill: parent
            contentHeight: Math.max(height, column.implicitHeight + 48)

            Column {
                id: column
                x: 24
                y: Math.max(24, (flick.height - implicitHeight) / 2)
                width: flick.width - 48
                spacing: 32

                Text {
                    objectName: "pickerTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Tr.tr("Who's watching?")
                    color: Theme.text
                    wrapMode: Text.Wrap
                    font.family: Theme.textFont
                    font.pixelSize: (screen.tv ? 44 : 30) * screen.textScale
                    font.weight: Font.ExtraBold
                }
                Column {
                    width: parent.width
                    spacing: 28
                    Repeater {
                        model: screen.rowCount
                        Row {
                            id: tileRow
                            required property int index
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 28
                            Repeater {
                                model: screen.profiles.slice(tileRow.index * screen.perRow,
                                                             (tileRow.index + 1) * screen.perRow)
                                ProfileTile {
                                    tv: screen.tv
                                    textScale: screen.textScale
                                    onPicked: (id, tile) => screen.pick(id, tile)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
