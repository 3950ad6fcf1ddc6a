import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls

// A saved source on the Source page: a radio mark (filled in the accent for the main source), its
// name, a second line (type · main source / also in the library / password needed) and, after a
// failed load as an extra source, a third line with the error. At the end, while there is a main
// source and this is another one, the switch that adds it to the same library; then Remove.
Item {
    id: tile
    required property var modelData
    // qmllint disable compiler
    readonly property string name: String(modelData.name)
    readonly property string subtitle: String(modelData.subtitle)
    readonly property bool current: Boolean(modelData.current)
    readonly property bool extra: Boolean(modelData.extra)
    readonly property bool showSwitch: Boolean(modelData.showSwitch)
    readonly property int lines: Number(modelData.lines)
    // qmllint enable compiler
    readonly property bool tv: TvScope.tv
    signal chosen(string name)
    signal extraToggled(string name, bool on)
    signal removeAsked(string name)

    objectName: "savedSource_" + name
    implicitHeight: row.implicitHeight

    SettingsRow {
        id: row
        objectName: "savedSourceRow"
        anchors.left: parent.left
        anchors.right: trailing.left
        anchors.rightMargin: 4
        icon: tile.current ? "radio_button_checked" : "radio_button_unchecked"
        iconColor: tile.current ? Theme.accent : Theme.muted
        title: tile.name
        subtitle: tile.subtitle
        subtitleLines: tile.lines - 1
        onTapped: tile.chosen(tile.name)
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        FocusSurface {
            id: extraSwitch
            objectName: "extraSwitch"
            visible: tile.showSwitch
            anchors.verticalCenter: parent.verticalCenter
            width: 64
            height: tile.tv ? 52 : 44
            radius: height / 2
            semanticsLabel: Tr.tr("Also show this source in the library")
            T.ToolTip.visible: extraSwitch.hovered
            T.ToolTip.text: Tr.tr("Also show this source in the library")
            onTapped: tile.extraToggled(tile.name, !tile.extra)

            Rectangle {
                anchors.centerIn: parent
                width: 52
                height: 32
                radius: 16
                color: tile.extra ? Theme.alpha(Theme.accent, 0.45) : Theme.alpha(Theme.text, 0.12)
                border.width: tile.extra ? 0 : 2
                border.color: Theme.muted
                Rectangle {
                    width: tile.extra ? 24 : 16
                    height: width
                    radius: width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    x: tile.extra ? parent.width - width - 4 : 8
                    color: tile.extra ? Theme.accent : Theme.muted
                }
            }
        }
        TvButton {
            id: removeButton
            objectName: "removeSource"
            anchors.verticalCenter: parent.verticalCenter
            icon: "delete"
            semanticsLabel: Tr.tr("Remove")
            T.ToolTip.visible: removeButton.hovered
            T.ToolTip.text: Tr.tr("Remove")
            onTapped: tile.removeAsked(tile.name)
        }
    }
}
