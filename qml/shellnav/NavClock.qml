import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Shellnav

// The present local time in the bars, in 24-hour or 12-hour form as the setting says (a change of
// the setting shows at once), with tabular figures; redrawn every 20 seconds while shown.
Text {
    id: clock

    property int tick: 0

    text: clock.tick >= 0 ? NavTables.clockText(SettingsState.use24h) : ""
    color: Theme.muted
    font.family: Theme.textFont
    font.pixelSize: 16
    // Qt 6.4 has no font features: the width is that of the widest time, so it never jumps.
    width: Math.max(implicitWidth, widest.width)
    horizontalAlignment: Text.AlignRight

    TextMetrics {
        id: widest
        font: clock.font
        text: SettingsState.use24h ? "88:88" : "88:88 PM"
    }

    Timer {
        interval: 20000
        repeat: true
        running: clock.visible
        onTriggered: clock.tick++
    }
}
