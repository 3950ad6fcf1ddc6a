pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls

// Every piece of the interface kit on one screen, for pictures (`make shots`) and tests: chips,
// cards, buttons, soft keys, text fields, and the settings rows with their dialogs. Switching TV
// mode and the background here changes the settings, so the theme follows as it does in the app.
Rectangle {
    id: gallery
    objectName: "gallery"
    color: Theme.bg
    property real textScale: 1
    readonly property bool tv: TvScope.tv
    property int chosenChip: 1
    property real textSize: 18

    TvSafe {
        anchors.fill: parent

        Column {
            id: left
            x: 24
            y: 20
            width: parent.width * 0.5 - 36
            spacing: 12

            Eyebrow {
                width: parent.width
                text: "Continue watching"
            }
            ChipRow {
                objectName: "chips"
                width: parent.width
                labels: [Tr.tr("Live TV"), Tr.tr("Movies"), Tr.tr("Series"), Tr.tr("Favorites"), Tr.tr("Kids")]
                selected: gallery.chosenChip
                onSelect: index => gallery.chosenChip = index
            }
            ListView {
                id: cards
                objectName: "cards"
                width: parent.width
                height: gallery.tv ? 150 : 140
                orientation: ListView.Horizontal
                spacing: 16
                leftMargin: 10
                rightMargin: 10
                topMargin: 10
                bottomMargin: 10
                keyNavigationEnabled: false
                model: [Tr.tr("Movies"), Tr.tr("Series"), Tr.tr("Live TV"), Tr.tr("Kids"), Tr.tr("Favorites")]
                delegate: FocusCard {
                    id: card
                    required property string modelData
                    required property int index
                    objectName: "card" + index
                    width: (cards.width - cards.leftMargin - cards.rightMargin - 4 * cards.spacing) / 5
                    height: cards.height - cards.topMargin - cards.bottomMargin
                    radius: 10
                    semanticsLabel: modelData
                    Rectangle {
                        anchors.fill: parent
                        radius: card.radius
                        gradient: Gradient {
                            GradientStop { position: 0; color: Qt.hsla((card.index * 0.13) % 1, 0.55, 0.45, 1) }
                            GradientStop { position: 1; color: Qt.hsla((card.index * 0.13 + 0.08) % 1, 0.6, 0.22, 1) }
                        }
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 8
                        text: card.modelData
                        color: "white"
                        font.family: Theme.textFont
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                    }
                }
            }
            Row {
                spacing: 8
                TvButton {
                    objectName: "filledButton"
                    kind: "filled"
                    icon: "sync"
                    text: Tr.tr("Sync now")
                    onTapped: Kit.toast(Tr.tr("Sync now"))
                }
                TvButton {
                    objectName: "outlinedButton"
                    kind: "outlined"
                    text: Tr.tr("Clear")
                }
                TvButton {
                    objectName: "textButton"
                    kind: "text"
                    text: Tr.tr("Cancel")
                }
            }
            TvTextField {
                objectName: "searchField"
                width: parent.width
                label: "Search"
                hint: "Search"
            }
            TvTextField {
                objectName: "passwordField"
                width: parent.width
                label: "Password"
                obscured: true
                text: "kestrel"
            }
        }

        SoftKeys {
            objectName: "softKeys"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
        }

        Column {
            id: right
            x: parent.width * 0.5 + 12
            y: 8
            width: parent.width * 0.5 - 36

            SettingsHeader {
                width: parent.width
                text: "Appearance"
            }
            SwitchRow {
                objectName: "tvRow"
                width: parent.width
                icon: "tv"
                title: Tr.tr("TV mode")
                value: gallery.tv
                onChanged: on => SettingsState.setOption("tvMode", on ? "on" : "off")
            }
            ChoiceRow {
                objectName: "backgroundRow"
                width: parent.width
                icon: "palette"
                title: Tr.tr("Background")
                value: SettingsState.background
                options: Theme.backgrounds()
                onChanged: key => SettingsState.setOption("background", key)
            }
            SliderRow {
                id: textSizeRow
                objectName: "textSizeRow"
                width: parent.width
                icon: "format_size"
                title: "Text size"
                value: gallery.textSize
                min: 12
                max: 30
                divisions: 18
                valueText: Math.round(textSizeRow.value) + " px"
                onChanged: v => gallery.textSize = v
            }
            ActionRow {
                objectName: "syncRow"
                width: parent.width
                icon: "sync"
                title: Tr.tr("Sync now")
                actionable: true
                highlight: true
                onTapped: Kit.toast(Tr.tr("Sync now"))
            }
            ActionRow {
                objectName: "deleteRow"
                width: parent.width
                icon: "delete"
                title: Tr.tr("Delete")
                subtitle: Tr.tr("Clear saved library")
                actionable: true
                onTapped: Kit.confirmDialog(Tr.tr("Clear saved library") + "?", Tr.tr("Delete"), Tr.tr("Delete"))
            }
            ActionRow {
                objectName: "signOutRow"
                width: parent.width
                icon: "logout"
                title: Tr.tr("Sign out")
            }
            InfoRow {
                width: parent.width
                label: "Version"
                value: "0.1.0"
            }
        }
    }
}
