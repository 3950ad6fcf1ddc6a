import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Widgets

// The layer above every page for programme reminders: the banner of a due reminder at the top
// (programme, how soon, channel, "Watch" and dismiss; it goes by itself after a minute without
// change) and the opening of a tapped reminder notification's channel (both through the item
// router).
Item {
    id: host

    readonly property alias banner: model

    ReminderBanner {
        id: model
    }

    Rectangle {
        id: card
        objectName: "reminderBanner"
        visible: model.showing
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(560, host.width - 24)
        height: row.implicitHeight + 24
        radius: 14
        color: Theme.surface
        border.width: 2
        border.color: Theme.accent
        // "Watch" holds the focus when a banner appears.
        onVisibleChanged: if (visible)
            watchButton.forceActiveFocus()

        Rectangle {
            // the raised look (elevation 8)
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -6
            z: -1
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.35)
        }

        Row {
            id: row
            x: 16
            y: 12
            width: card.width - 28
            spacing: 12

            Icon {
                name: "notifications_active"
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                width: row.width - 24 - watchButton.width - closeButton.width - 12 * 3 - 6
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: model.title
                    color: Theme.text
                    font.family: Theme.textFont
                    font.weight: Font.ExtraBold
                    font.pixelSize: 16
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    width: parent.width
                    text: model.detail
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            TvButton {
                id: watchButton
                text: Tr.tr("Watch")
                kind: "filled"
                anchors.verticalCenter: parent.verticalCenter
                onTapped: model.watch()
            }
            FocusSurface {
                id: closeButton
                width: 40
                height: 40
                radius: 20
                semanticsLabel: Tr.tr("Dismiss")
                anchors.verticalCenter: parent.verticalCenter
                onTapped: model.dismiss()
                Icon {
                    anchors.centerIn: parent
                    name: "close"
                    color: Theme.muted
                }
            }
        }
    }
}
