import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Pinpad

// The settings of a Kids profile while a family PIN is set: a lock, the reason, "Enter PIN" (which
// opens the settings for five minutes) and "Who's watching?" (another profile).
FocusScope {
    id: view
    objectName: "settingsLocked"
    readonly property bool tv: TvScope.tv
    // The PIN was entered: the settings are open now.
    signal unlocked

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "lock"
            size: 56
            color: Theme.muted
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.tr("Settings are locked")
            color: Theme.text
            wrapMode: Text.Wrap
            font.family: Theme.textFont
            font.pixelSize: 24
            font.weight: Font.ExtraBold
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.tr("This is a Kids profile. Enter the PIN to change anything.")
            color: Theme.muted
            wrapMode: Text.Wrap
            font.family: Theme.textFont
            font.pixelSize: view.tv ? 18 : 15
        }
        Flow {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, pinButton.width + whoButton.width + spacing)
            spacing: 12
            Nav.group: true

            TvButton {
                id: pinButton
                objectName: "enterPinButton"
                kind: "filled"
                icon: "pin"
                text: Tr.tr("Enter PIN")
                focus: true
                // qmllint disable compiler
                onTapped: Pin.askPin(view, Tr.tr("Enter PIN"), "").then(ok => {
                    if (ok === true) {
                        ProfilesState.openSettings()
                        view.unlocked()
                    }
                    else if (pinButton.visible)
                        pinButton.forceActiveFocus()
                })
                // qmllint enable compiler
            }
            // Filled with the faint wash of the text colour, its icon and text in the text colour.
            FocusSurface {
                id: whoButton
                objectName: "whoIsWatchingButton"
                radius: 22
                fill: Theme.washColor
                semanticsLabel: whoLabel.text
                implicitHeight: view.tv ? 52 : 40
                implicitWidth: whoRow.implicitWidth + (view.tv ? 52 : 40) + 2 * ringWidth
                onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/ProfilePickerPage.qml")

                Rectangle {
                    anchors.fill: parent
                    radius: whoButton.innerRadius
                    color: whoButton.focused ? Theme.focusColor : Theme.washColor
                }
                Row {
                    id: whoRow
                    anchors.centerIn: parent
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "switch_account"
                        size: view.tv ? 22 : 18
                        color: Theme.text
                    }
                    Text {
                        id: whoLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.tr("Who's watching?")
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: view.tv ? 18 : 14
                        font.weight: view.tv ? Font.Bold : Font.Medium
                    }
                }
            }
        }
    }
}
