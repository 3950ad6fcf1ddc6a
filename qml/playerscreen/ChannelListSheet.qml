pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Playerscreen

// The channel list of the player: a search field (name or number) over the queue's channels, the
// current one marked. The field has the focus when the list opens, and whatever is typed while the
// list is open goes into it (digits and blanks included: they are text here, never a channel
// number or a press of a row). Choosing a row (OK, Enter or a click) closes the sheet with its
// queue position.
BottomSheet {
    id: sheet
    objectName: "playerChannelList"
    property PlayerSession session: null
    property string query: ""
    readonly property var rows: sheet.session ? sheet.session.channelRows(sheet.query) : []
    // qmllint disable compiler
    readonly property int rowCount: sheet.rows.length
    // qmllint enable compiler

    maxWidth: 560
    maxHeightRatio: 0.85
    panel.color: "#15151f"

    // Adds typed text to the search field, wherever the focus is in the list.
    function typeText(text: string) {
        search.start()
        search.input.forceActiveFocus(Qt.OtherFocusReason)
        const typed = search.text + text
        search.text = typed
        sheet.query = typed
    }

    Column {
        id: content
        objectName: "playerChannelListContent"
        width: parent.width
        spacing: 8
        // A printable key that the field did not take (the focus is on a row, or on the TV
        // display of the field) is typed into the field.
        Keys.onPressed: event => {
            const printable = event.text.length === 1 && event.text.charCodeAt(0) >= 32
                    && event.text.charCodeAt(0) !== 127
                    && (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) === 0
            if (printable) {
                event.accepted = true
                sheet.typeText(event.text)
            }
        }

        TvTextField {
            id: search
            objectName: "playerChannelSearch"
            width: parent.width
            hint: "Channel name or number"
            leadingIcon: "search"
            autofocus: true
            onEdited: text => sheet.query = text
        }

        ListView {
            id: list
            objectName: "playerChannelRows"
            width: parent.width
            height: Math.min(sheet.rowCount * 56, sheet.height * 0.85 - 120)
            clip: true
            model: sheet.rows
            Component.onCompleted: list.contentY = Math.max(0, (sheet.session ? sheet.session.index : 0) * 56 - 120)
            delegate: Rectangle {
                id: row
                required property var modelData
                // qmllint disable compiler
                readonly property int position: row.modelData.position
                readonly property string number: row.modelData.number
                readonly property string name: row.modelData.name
                readonly property bool dead: row.modelData.dead
                readonly property bool current: row.modelData.current
                // qmllint enable compiler
                width: list.width
                height: 56
                radius: 10
                color: row.activeFocus ? Qt.rgba(1, 0.24, 0.44, 0.25) : row.current ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                border.width: row.activeFocus ? 2 : 0
                border.color: "#ff3d71"
                Nav.focusable: true
                // OK picks the row; a blank is typed into the search field like any other text.
                Keys.onPressed: event => {
                    if (!event.isAutoRepeat && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                            || event.key === Qt.Key_Select)) {
                        event.accepted = true
                        sheet.close(row.position)
                    }
                }
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    spacing: 8
                    Text {
                        width: 40
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.number
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.ExtraBold
                    }
                    Column {
                        width: parent.width - 60
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: row.name
                            color: "white"
                            font.pixelSize: 16
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            visible: row.dead
                            text: Tr.tr("Offline at the last check")
                            color: "#8c8ca1"
                            font.pixelSize: 12
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: sheet.close(row.position)
                }
            }
        }
    }
}
