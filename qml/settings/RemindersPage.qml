pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// The Reminders page: how early a reminder fires, how reminders reach the user here, and the
// pending reminders with a button to remove each.
FocusScope {
    id: page
    objectName: "remindersPage"
    focus: true
    readonly property alias model: reminders

    RemindersPageModel {
        id: reminders
        app: AppState
        settings: SettingsState
    }

    // A removed row takes the focus with it: the next row's button (else the previous one's, else
    // the lead) takes it once the rows are made anew.
    property int removedAt: -1
    function removeAt(index: int, id: string) {
        page.removedAt = index
        reminders.remove(id)
        refocus.restart()
    }
    // qmllint disable compiler
    Timer {
        id: refocus
        interval: 0
        onTriggered: {
            const next = Math.min(page.removedAt, list.count - 1)
            const item = next >= 0 ? list.itemAt(next) as ReminderRow : null
            if (item)
                item.removeButton.forceActiveFocus()
            else
                leadRow.forceActiveFocus()
        }
    }
    // qmllint enable compiler

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: rows.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: rows
            x: 12
            width: Math.min(flick.width - 24, 900)
            spacing: 4

            SettingsHeader {
                width: parent.width
                text: "Reminders"
            }
            ChoiceRow {
                id: leadRow
                objectName: "reminderLeadRow"
                width: parent.width
                focus: true
                icon: "alarm"
                title: Tr.tr("Remind me")
                subtitle: Tr.tr("How long before a programme starts")
                value: reminders.lead
                options: [
                    { value: 1, label: "1 min before" },
                    { value: 5, label: "5 min before" },
                    { value: 10, label: "10 min before" },
                    { value: 15, label: "15 min before" },
                    { value: 30, label: "30 min before" }
                ]
                onChanged: v => reminders.setLead(v)
            }
            Item {
                objectName: "deliveryInfo"
                width: parent.width
                implicitHeight: info.implicitHeight + 24
                Icon {
                    x: 16
                    y: 12
                    name: "info"
                    color: Theme.muted
                }
                Column {
                    id: info
                    x: 56
                    y: 12
                    width: parent.width - 72
                    spacing: 2
                    Text {
                        objectName: "deliveryTitle"
                        width: parent.width
                        text: reminders.systemNotifications
                              ? Tr.tr("Notifications are on: a reminder arrives even when Kestrovane is closed.")
                              : Tr.tr("On this device a reminder shows as a banner while Kestrovane is open.")
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: TvScope.tv ? 18 : 16
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "deliverySubtitle"
                        width: parent.width
                        text: reminders.systemNotifications
                              ? Tr.tr("If one does not arrive, check that notifications are allowed for Kestrovane in the system settings.")
                              : Tr.tr("Phones, iPads and Macs can also send a notification when it is closed.")
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: TvScope.tv ? 15 : 13
                        wrapMode: Text.Wrap
                    }
                }
            }
            SettingsHeader {
                objectName: "remindersHeader"
                width: parent.width
                text: reminders.count > 0 ? "Coming up" : "No reminders yet"
            }
            Item {
                objectName: "noRemindersHint"
                visible: reminders.count === 0
                width: parent.width
                implicitHeight: hint.implicitHeight + 32
                Icon {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "notifications_none"
                    color: Theme.muted
                }
                Text {
                    id: hint
                    x: 56
                    width: parent.width - 72
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.tr("Open a programme in the guide, or on a channel's page, and choose Remind me.")
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: TvScope.tv ? 17 : 15
                    wrapMode: Text.Wrap
                }
            }
            // qmllint disable compiler
            // The rows are plain script objects.
            Repeater {
                id: list
                model: reminders.rows
                delegate: ReminderRow {
                    id: reminderRow
                    required property var modelData
                    required property int index
                    objectName: "reminderRow" + reminderRow.index
                    width: rows.width
                    title: reminderRow.modelData.title
                    subtitle: reminderRow.modelData.subtitle
                    onRemoveRequested: page.removeAt(reminderRow.index, reminderRow.modelData.id)
                }
            }
            // qmllint enable compiler
        }
    }
}
