import QtQuick
import Kestrovane.Controls

// One button of the update dialog, from an entry of UpdateDialogModel::buttons: {key, label,
// main (the filled one), focused (takes the focus when the phase begins)}.
TvButton {
    id: button
    required property var modelData
    // qmllint disable compiler
    readonly property string key: button.modelData.key
    readonly property bool focusMe: button.modelData.focused === true
    kind: button.modelData.main === true ? "filled" : "text"
    text: button.modelData.label
    // qmllint enable compiler

    signal act(string key)

    objectName: "updateButton_" + key
    onTapped: button.act(button.key)
}
