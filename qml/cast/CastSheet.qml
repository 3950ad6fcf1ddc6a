pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Cast

// The Cast sheet: pick a Cast device for the stream of the player, then pause, resume or stop
// casting. Everything it shows is the Cast controller's, which outlives the sheet; opening it
// starts a device search. `castStarted` tells the page that the device took the stream (the page
// closes the sheet). Works by keys (arrows between the rows and buttons, OK, Back) and by mouse.
BottomSheet {
    id: sheet
    objectName: "castSheet"
    property alias url: vm.url
    property alias title: vm.title
    property alias live: vm.live
    property alias poster: vm.poster
    readonly property CastSheetModel castModel: vm
    // The device row that holds the focus (-1: none): the rows are made anew at every change of
    // the controller, and the row at that place takes the focus back.
    property int focusedDevice: -1
    signal castStarted()

    maxWidth: 560
    maxHeightRatio: 0.8
    panel.color: "#15151f"
    panel.border.color: Qt.rgba(1, 1, 1, 0.08)

    CastSheetModel {
        id: vm
        onStarted: sheet.castStarted()
    }

    Component.onCompleted: {
        vm.scan()
        arrival.start()
    }
    // After the first frame of the sheet, its first control takes the focus.
    Timer {
        id: arrival
        interval: 0
        onTriggered: sheet.focusFirst()
    }

    // The first control: pause while casting, else the first device, else "Search again".
    function focusFirst() {
        if (vm.casting)
            pauseButton.forceActiveFocus(Qt.OtherFocusReason)
        else if (devices.count > 0 && devices.itemAt(0))
            devices.itemAt(0).forceActiveFocus(Qt.OtherFocusReason)
        else
            searchAgain.forceActiveFocus(Qt.OtherFocusReason)
    }

    Column {
        id: content
        objectName: "castSheetContent"
        width: parent.width
        spacing: 6
        bottomPadding: 12

        Item {
            width: parent.width
            height: 48
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("Cast to TV")
                color: "white"
                font.pixelSize: 20
                font.weight: Font.ExtraBold
            }
            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: badge.implicitWidth + 14
                height: badge.implicitHeight + 6
                radius: 6
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.6)
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: Tr.tr("EXPERIMENTAL")
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 11
                    font.weight: Font.ExtraBold
                }
            }
        }

        Rectangle {
            id: castingRow
            objectName: "castCastingRow"
            visible: vm.casting
            width: parent.width
            height: Math.max(64, castingText.implicitHeight + 20)
            radius: 12
            color: Qt.rgba(1, 0.24, 0.44, 0.12)
            Icon {
                id: castingIcon
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "cast_connected"
                size: 26
                color: "#ff3d71"
            }
            Column {
                id: castingText
                anchors.left: castingIcon.right
                anchors.leftMargin: 14
                anchors.right: castingButtons.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "castCastingTo"
                    width: parent.width
                    text: Tr.trf("Casting to {name}", [vm.castingName])
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    text: vm.castingTitle
                    color: "#8c8ca1"
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Row {
                id: castingButtons
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                CastButton {
                    id: pauseButton
                    objectName: "castPause"
                    icon: vm.paused ? "play_arrow" : "pause"
                    label: vm.paused ? Tr.tr("Resume") : Tr.tr("Pause")
                    onActivated: vm.togglePause()
                    onActiveFocusChanged: {
                        if (activeFocus)
                            sheet.focusedDevice = -1
                    }
                }
                CastButton {
                    objectName: "castStop"
                    icon: "stop"
                    label: Tr.tr("Stop casting")
                    onActiveFocusChanged: {
                        if (activeFocus)
                            sheet.focusedDevice = -1
                    }
                    onActivated: {
                        vm.stop()
                        searchAgain.forceActiveFocus(Qt.OtherFocusReason)
                    }
                }
            }
        }

        Text {
            objectName: "castError"
            visible: vm.error.length > 0
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            text: vm.error
            color: "#ff5a5f"
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        Item {
            objectName: "castBusyRow"
            visible: vm.busy
            width: parent.width
            height: 44
            CastSpinner {
                id: spinner
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "castBusyText"
                anchors.left: spinner.right
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: vm.connecting ? "Connecting..." : Tr.tr("Looking for devices...")
                color: "white"
                font.pixelSize: 15
            }
        }

        // The devices (a short variant list of {name, address, selected}).
        // qmllint disable compiler unqualified
        Repeater {
            id: devices
            model: vm.devices
            delegate: CastRow {
                required property var modelData
                required property int index
                objectName: "castDevice_" + index
                width: content.width
                icon: "cast"
                title: modelData.name
                subtitle: modelData.address
                selected: modelData.selected
                held: vm.connecting
                onActivated: vm.play(index)
                onActiveFocusChanged: {
                    if (activeFocus)
                        sheet.focusedDevice = index
                }
            }
            onItemAdded: (index, item) => {
                if (index === sheet.focusedDevice)
                    item.forceActiveFocus(Qt.OtherFocusReason)
            }
        }
        // qmllint enable compiler unqualified

        CastRow {
            objectName: "castNoDevices"
            visible: vm.noDevices
            width: parent.width
            acts: false
            icon: "info"
            iconColor: "#8c8ca1"
            title: Tr.tr("No devices found")
            subtitle: Tr.tr("Put this device and the TV on the same Wi-Fi, then search again.")
        }

        CastRow {
            id: searchAgain
            objectName: "castSearchAgain"
            width: parent.width
            icon: "refresh"
            title: Tr.tr("Search again")
            held: vm.scanning
            onActivated: vm.scan()
            onActiveFocusChanged: {
                if (activeFocus)
                    sheet.focusedDevice = -1
            }
        }

        Text {
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            topPadding: 6
            text: Tr.tr("Works with Chromecast and TVs with Chromecast built in. The TV opens the stream itself, so a provider that allows one connection at a time will count two. Streams a Chromecast cannot play (some codecs, or a provider that checks the device) will fail. For AirPlay, use Screen Mirroring from the system menu.")
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "castAddressNote"
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            text: Tr.tr("The stream's address, which may hold your provider's user name and password, is sent to the chosen device.")
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }
}
