import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A settings row that does something when activated. Without `actionable` it is greyed out and
// cannot take the focus; `highlight` draws its icon and title in the accent.
SettingsRow {
    id: row
    property bool actionable: false
    property bool highlight: false

    enabled: actionable
    accentColor: highlight ? Theme.accent : Theme.text
    iconColor: highlight ? Theme.accent : Theme.muted
}
