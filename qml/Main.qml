import QtQuick
import QtQuick.Window

// The one window of the player. Screens arrive below it as the start-up order decides.
Window {
    id: root
    objectName: "mainWindow"
    width: 1280
    height: 720
    visible: true
    title: "Kestrovane"
    color: "#0b0d12"

    Text {
        objectName: "brand"
        anchors.centerIn: parent
        text: "Kestrovane"
        color: "#e8ebf2"
        font.pixelSize: 48
        font.weight: Font.DemiBold
    }
}
