import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A settings row that picks one of `options` ([{value, label}], labels English): it shows the
// label of the current value ("Custom" when none matches) and a chevron; activating it opens the
// list, and choosing another value calls `changed` with it.
SettingsRow {
    id: row
    property var value
    property var options: []
    signal changed(var value)

    readonly property string currentLabel: Tr.tr(labelOf(value))

    // qmllint disable compiler
    // The options are plain script objects.
    function labelOf(v: var): string {
        for (var i = 0; i < options.length; ++i)
            if (options[i].value === v)
                return options[i].label
        return "Custom"
    }
    function chosen(result: var) {
        if (result !== undefined && result !== null && result.value !== row.value)
            row.changed(result.value)
    }
    // qmllint enable compiler

    onTapped: Kit.choose(row.title, row.options, row.value).then(row.chosen)

    Row {
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.currentLabel
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: row.tv ? 17 : 15
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            color: Theme.muted
        }
    }
}
