import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One row of the Sync page, drawn by its kind: the introduction and the closing note in the muted
// colour, a section header, the error (accent) or a warning, an information row, an action row or
// the switch row. `activated` tells the row's key when an action row is chosen; `toggled` the
// switch's new value.
Column {
    id: row
    required property var modelData
    required property int index
    // qmllint disable compiler
    readonly property string key: row.modelData.key
    readonly property string kind: row.modelData.kind
    readonly property string title: row.modelData.title
    readonly property string subtitle: row.modelData.subtitle
    readonly property bool actionable: row.modelData.enabled
    readonly property bool accent: row.modelData.accent
    readonly property var value: row.modelData.value
    // qmllint enable compiler
    readonly property bool tv: TvScope.tv
    readonly property bool focusable: (kind === "action" || kind === "switch") && actionable

    signal activated(string key)
    signal toggled(bool on)
    signal focusChange(bool focused)

    // Puts the focus on the row's control; false when it has none.
    function focusControl(): bool {
        if (row.kind === "action" && row.actionable)
            actionRow.forceActiveFocus()
        else if (row.kind === "switch")
            switchRow.forceActiveFocus()
        else
            return false
        return true
    }

    Text {
        objectName: "syncText"
        visible: row.kind === "intro" || row.kind === "note" || row.kind === "error" || row.kind === "warning"
        x: 16
        width: row.width - 32
        topPadding: row.kind === "intro" ? 8 : 4
        bottomPadding: 8
        text: row.title
        color: row.kind === "error" ? Theme.accent : row.kind === "warning" ? Theme.text : Theme.muted
        font.family: Theme.textFont
        font.pixelSize: row.tv ? 17 : 15
        wrapMode: Text.Wrap
        lineHeight: 1.3
    }
    SettingsHeader {
        visible: row.kind === "header"
        width: row.width
        text: row.title
    }
    InfoRow {
        objectName: "syncInfo"
        visible: row.kind === "info"
        width: row.width
        label: row.title
        value: row.kind === "info" ? String(row.value) : ""
    }
    ActionRow {
        id: actionRow
        objectName: row.kind === "action" ? "syncRow_" + row.key : ""
        visible: row.kind === "action"
        width: row.width
        actionable: row.kind === "action" && row.actionable
        highlight: row.accent
        icon: row.key === "signIn" ? "login" : row.key === "create" ? "person_add"
            : row.key === "syncNow" ? "sync" : row.key === "changePassword" ? "password"
            : row.key === "signOut" ? "logout" : row.key === "delete" ? "delete_forever" : ""
        title: row.title
        subtitle: row.subtitle
        onTapped: row.activated(row.key)
        onFocusChange: focused => row.focusChange(focused)
    }
    SwitchRow {
        id: switchRow
        objectName: row.kind === "switch" ? "syncRow_" + row.key : ""
        visible: row.kind === "switch"
        enabled: row.kind === "switch"
        width: row.width
        icon: "autorenew"
        title: row.title
        subtitle: row.subtitle
        value: row.kind === "switch" && row.value === true
        onChanged: on => row.toggled(on)
        onFocusChange: focused => row.focusChange(focused)
    }
}
