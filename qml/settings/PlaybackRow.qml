import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// One row of the Playback page, drawn by its kind: a section header, a switch, a choice of the
// row's options, or the entry to the shader list. `values` holds the settings in force by key;
// `stored` tells a new value of the row's setting.
Column {
    id: row
    required property var modelData
    required property int index
    // The values of the page's settings, by key.
    property var values: ({})
    property int shaderCount: 0
    // The row whose control the page focuses on arrival.
    property bool first: false
    // qmllint disable compiler
    readonly property string key: row.modelData.key
    readonly property string kind: row.modelData.kind
    readonly property string title: row.modelData.title
    readonly property string subtitle: row.modelData.subtitle
    readonly property string icon: row.modelData.icon
    readonly property var options: row.modelData.options
    readonly property var value: row.values[row.key]
    // qmllint enable compiler

    signal stored(string key, var value)

    SettingsHeader {
        visible: row.kind === "header"
        width: row.width
        text: row.kind === "header" ? row.title : ""
    }
    SwitchRow {
        objectName: row.kind === "switch" ? row.key + "Row" : ""
        visible: row.kind === "switch"
        enabled: row.kind === "switch"
        focus: row.first && row.kind === "switch"
        width: row.width
        icon: row.icon
        title: Tr.tr(row.title)
        subtitle: row.subtitle.length > 0 ? Tr.tr(row.subtitle) : ""
        value: row.kind === "switch" && row.value === true
        onChanged: on => row.stored(row.key, on)
    }
    ChoiceRow {
        objectName: row.kind === "choice" ? row.key + "Row" : ""
        visible: row.kind === "choice"
        enabled: row.kind === "choice"
        focus: row.first && row.kind === "choice"
        width: row.width
        icon: row.icon
        title: Tr.tr(row.title)
        subtitle: row.subtitle.length > 0 ? Tr.tr(row.subtitle) : ""
        options: row.kind === "choice" ? row.options : []
        value: row.value
        onChanged: v => row.stored(row.key, v)
    }
    SettingsRow {
        objectName: row.kind === "shaders" ? "shadersEntry" : ""
        visible: row.kind === "shaders"
        enabled: row.kind === "shaders"
        width: row.width
        icon: row.icon
        title: Tr.tr(row.title)
        subtitle: Tr.trf("{n} enabled · sharpen, vibrance, grain, custom GLSL", [row.shaderCount])
        onTapped: Pages.pushPage("qrc:/qt/qml/Kestrovane/Settings/ShaderScreen.qml")

        Icon {
            name: "chevron_right"
            color: Theme.muted
        }
    }
}
