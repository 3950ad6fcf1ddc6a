import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A settings row with a switch showing `value`; activating the row or the switch calls
// `changed` with the new value (the page keeps the setting and sets `value` again).
SettingsRow {
    id: row
    property bool value
    signal changed(bool value)

    onTapped: row.changed(!row.value)

    Rectangle {
        id: track
        width: 52
        height: 32
        radius: 16
        color: row.value ? Theme.alpha(Theme.accent, 0.45) : Theme.alpha(Theme.text, 0.12)
        border.width: row.value ? 0 : 2
        border.color: Theme.muted
        Rectangle {
            width: row.value ? 24 : 16
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: row.value ? parent.width - width - 4 : 8
            color: row.value ? Theme.accent : Theme.muted
            Behavior on x {
                NumberAnimation {
                    duration: 120
                }
            }
        }
    }
}
