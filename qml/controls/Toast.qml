import QtQuick
import Kestrovane.Theme

// The short message bar at the bottom: `show` removes the one showing at once and shows the new
// text, which hides itself after four seconds. Texts come translated.
Rectangle {
    id: bar
    property string text
    readonly property bool showing: opacity > 0
    // How long a message stays.
    property int duration: 4000

    function show(message: string) {
        fade.stop()
        bar.text = message
        bar.opacity = 1
        timer.restart()
    }
    function hide() {
        timer.stop()
        fade.restart()
    }

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    width: Math.min(parent.width - 48, Math.max(280, label.implicitWidth + 48))
    height: label.implicitHeight + 28
    radius: 8
    color: Theme.dark ? "#ECEFF3" : "#1F2329"
    opacity: 0
    visible: opacity > 0

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        verticalAlignment: Text.AlignVCenter
        text: bar.text
        color: Theme.dark ? "#111318" : "#F2F2F7"
        font.family: Theme.textFont
        font.pixelSize: 15
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    Timer {
        id: timer
        interval: bar.duration
        onTriggered: fade.restart()
    }
    NumberAnimation {
        id: fade
        target: bar
        property: "opacity"
        to: 0
        duration: 150
    }
}
