pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pinpad

// The PIN pad dialog: title, optional hint, four dots, the error line and a twelve-key pad (digits,
// Cancel, 0, Delete) that works with arrows and OK, the keyboard's and remote's digit keys, and by
// touch. `closed(pin)` gives the accepted PIN, or "" when cancelled (Cancel, Escape or Back).
FocusScope {
    id: dialog

    property string title: ""
    property string hint: ""
    property alias mode: entry.mode
    property alias first: entry.first
    readonly property alias entry: entry
    property bool finished: false

    signal closed(string pin)

    function finish(pin: string) {
        if (dialog.finished)
            return
        dialog.finished = true
        dialog.closed(pin)
    }

    anchors.fill: parent
    focus: true
    z: 2000
    // Modal: the arrows stay on the pad.
    Nav.trap: true

    PinEntry {
        id: entry
        onAccepted: pin => dialog.finish(pin)
    }

    Keys.onPressed: event => {
        if (entry.key(event.key, event.text)) {
            event.accepted = true
        } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            dialog.finish("")
        }
    }

    MouseArea {
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)
    }

    Rectangle {
        anchors.centerIn: parent
        width: 280 + 48
        height: body.implicitHeight + 48
        radius: 20
        color: Theme.surface

        Column {
            id: body
            x: 24
            y: 24
            width: 280
            spacing: 0

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: dialog.title
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 22
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Item {
                width: 1
                height: 10
                visible: dialog.hint.length > 0
            }
            Text {
                width: parent.width
                visible: dialog.hint.length > 0
                horizontalAlignment: Text.AlignHCenter
                text: dialog.hint
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 10
                bottomPadding: 10
                Accessible.role: Accessible.StaticText
                // The accessibility texts of the dots and digit keys, like the default titles, have
                // no row in the string table: they read the same in every language.
                Accessible.name: entry.count + " of 4 digits entered"
                Repeater {
                    model: 4
                    delegate: Item {
                        id: dot
                        required property int index
                        width: 32
                        height: 16
                        Rectangle {
                            anchors.centerIn: parent
                            width: 16
                            height: 16
                            radius: 8
                            color: dot.index < entry.count ? Theme.accent : "transparent"
                            border.width: 2
                            border.color: dot.index < entry.count ? Theme.accent : Theme.muted
                        }
                    }
                }
            }
            Text {
                objectName: "pinError"
                width: parent.width
                height: 22
                horizontalAlignment: Text.AlignHCenter
                text: entry.error
                color: Theme.accent2
                font.family: Theme.textFont
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Item {
                width: 1
                height: 6
            }
            Grid {
                id: pad
                columns: 3
                spacing: 8
                readonly property real keyWidth: (280 - 16) / 3
                Repeater {
                    model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "cancel", "0", "delete"]
                    delegate: FocusSurface {
                        id: key
                        required property string modelData
                        required property int index
                        readonly property bool digit: modelData !== "cancel" && modelData !== "delete"
                        objectName: "pinKey_" + modelData
                        width: pad.keyWidth
                        height: Math.min(56, pad.keyWidth / 1.45)
                        radius: 30
                        autofocus: index === 0
                        semanticsLabel: digit ? "Digit " + modelData
                                              : Tr.tr(modelData === "cancel" ? "Cancel" : "Delete")
                        onTapped: {
                            if (key.digit)
                                entry.type(key.modelData)
                            else if (key.modelData === "cancel")
                                dialog.finish("")
                            else
                                entry.back()
                        }
                        Rectangle {
                            // the face inside the ring
                            width: key.width - 2 * key.ringWidth
                            height: key.height - 2 * key.ringWidth
                            radius: key.innerRadius
                            color: Theme.washColor
                            Text {
                                anchors.centerIn: parent
                                visible: key.digit
                                text: key.modelData
                                color: Theme.text
                                font.family: Theme.textFont
                                font.pixelSize: 24
                                font.weight: Font.Bold
                            }
                            Icon {
                                anchors.centerIn: parent
                                visible: !key.digit
                                name: key.modelData === "cancel" ? "close" : "backspace"
                                color: Theme.text
                            }
                        }
                    }
                }
            }
        }
    }
}
