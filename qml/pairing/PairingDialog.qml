pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pairing

// "Set up from your phone": while the pairing page runs, its address as a QR code and as text,
// the PIN and three steps; closes with the first provider a phone sends (a record {name, type,
// url, user, pass}), or with nothing from "Cancel" or Back. When no home-network address can be
// shared it says so; when the page's time ran out it says so and offers to start again. Tapping
// beside it does not close it. However it goes, the pairing page stops.
Sheet {
    id: dialog
    objectName: "pairingDialog"
    // Where the page listens (empty: this machine's home-network address), and for how long.
    property string host: ""
    property int lifetime: 600000
    readonly property alias flow: flow
    readonly property bool tv: TvScope.tv
    panelWidth: 640 + 48

    PairingFlow {
        id: flow
        app: AppState
        host: dialog.host
        lifetimeMs: dialog.lifetime
        onFinished: record => dialog.close(record)
        onReplaceAsked: name => dialog.askReplace(name)
    }
    Component.onCompleted: flow.start()
    Component.onDestruction: flow.close()
    onClosed: flow.close()

    // qmllint disable compiler
    function askReplace(name: string) {
        Kit.confirmDialog(Tr.trf("A provider named \"{name}\" is already saved. Replace it with the one from your phone?",
                                 [name]),
                          Tr.tr("Replace"), Tr.tr("Replace this provider?")).then(yes => flow.answerReplace(yes === true))
    }
    // qmllint enable compiler

    // Taps beside the panel land here rather than on the scrim that would close it (inside an item
    // of no size, so that the panel's height does not follow it).
    Item {
        MouseArea {
            x: -dialog.panel.x
            y: -dialog.panel.y
            width: dialog.width
            height: dialog.height
            onWheel: wheel => wheel.accepted = true
        }
    }

    Column {
        id: column
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 20

        Text {
            width: parent.width
            text: Tr.tr("Set up from your phone")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 26 : 22
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }

        Item {
            objectName: "pairingStarting"
            visible: flow.state === "starting"
            width: parent.width
            height: 160
            T.BusyIndicator {
                anchors.centerIn: parent
                running: parent.visible
            }
        }

        Text {
            objectName: "pairingFailed"
            visible: flow.state === "failed"
            width: parent.width
            text: Tr.tr("This device has no home-network address to share. Connect it to your Wi-Fi or Ethernet and try again, or type the login here.")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 20 : 16
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }

        Text {
            objectName: "pairingExpired"
            visible: flow.state === "expired"
            width: parent.width
            text: Tr.tr("The time to send from your phone ran out. Start again for a new address and PIN.")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 20 : 16
            wrapMode: Text.Wrap
            lineHeight: 1.2
        }

        Row {
            id: running
            objectName: "pairingRunning"
            visible: flow.state === "running"
            width: parent.width
            spacing: 28

            QrCode {
                id: code
                objectName: "pairingCode"
                width: 220
                height: 220
                radius: 12
                text: flow.address
            }

            Column {
                id: steps
                width: running.width - code.width - running.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 18

                PairingStep {
                    width: steps.width
                    number: 1
                    tv: dialog.tv
                    Column {
                        width: parent.width
                        spacing: 4
                        Text {
                            width: parent.width
                            text: Tr.tr("On your phone (same Wi-Fi) scan the code or open")
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pixelSize: dialog.tv ? 19 : 16
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "pairingAddress"
                            width: parent.width
                            text: flow.address
                            color: "#ffb02e"
                            font.family: Theme.textFont
                            font.pixelSize: dialog.tv ? 19 : 16
                            font.weight: Font.Bold
                            wrapMode: Text.WrapAnywhere
                        }
                    }
                }
                PairingStep {
                    width: steps.width
                    number: 2
                    tv: dialog.tv
                    Row {
                        Text {
                            anchors.baseline: pinText.baseline
                            text: Tr.tr("Enter the PIN  ")
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pixelSize: dialog.tv ? 19 : 16
                        }
                        Text {
                            id: pinText
                            objectName: "pairingPin"
                            text: flow.pin
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pointSize: 26
                            font.weight: Font.Black
                            font.letterSpacing: 6
                        }
                    }
                }
                PairingStep {
                    width: steps.width
                    number: 3
                    tv: dialog.tv
                    Text {
                        width: parent.width
                        text: Tr.tr("Fill in your login and tap Send to TV.")
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: dialog.tv ? 19 : 16
                        wrapMode: Text.Wrap
                    }
                }
                Text {
                    width: steps.width
                    text: Tr.tr("Your login travels over your home network only.")
                    color: "#8c8ca1"
                    font.family: Theme.textFont
                    font.pixelSize: dialog.tv ? 16 : 13
                    wrapMode: Text.Wrap
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 8
            TvButton {
                objectName: "startAgainButton"
                visible: flow.state === "expired"
                kind: "filled"
                text: Tr.tr("Start again")
                onVisibleChanged: {
                    if (visible)
                        forceActiveFocus()
                }
                onTapped: flow.start()
            }
            TvButton {
                id: cancel
                objectName: "cancelButton"
                kind: "text"
                text: Tr.tr("Cancel")
                autofocus: true
                onTapped: dialog.close(undefined)
            }
        }
    }
}
