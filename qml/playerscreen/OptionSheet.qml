pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Playerscreen

// One option sheet of the player (sleep timer, speed, tracks, shaders, chapters, catch-up,
// subtitle results): the title over the entries of the session's sheet model, each with an
// optional icon or bold number, a title and a second line, and at its end a grey text, a check
// mark or a switch. Up and Down move, OK or a click chooses (the sheet closes with the row; a
// switch turns and the sheet stays), Back closes. The checked entry (else the current one, else
// the first) has the focus on arrival.
BottomSheet {
    id: sheet
    objectName: "playerOptionSheet"
    property OptionSheetModel model: null

    maxWidth: 560
    maxHeightRatio: 0.8
    panel.color: "#15151f"
    panel.border.color: Qt.rgba(1, 1, 1, 0.08)

    Component.onCompleted: arrival.start()
    // After the first frame of the sheet, the entry to start from takes the focus.
    Timer {
        id: arrival
        interval: 0
        onTriggered: {
            list.currentIndex = sheet.model ? sheet.model.focusRow : 0
            list.positionViewAtIndex(list.currentIndex, ListView.Contain)
            if (list.currentItem)
                list.currentItem.forceActiveFocus(Qt.OtherFocusReason)
            else
                list.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    function choose(row: int) {
        if (!sheet.model)
            sheet.close(undefined)
        else if (sheet.model.switches)
            sheet.model.toggle(row)
        else
            sheet.close(row)
    }

    Column {
        id: content
        objectName: "playerOptionSheetContent"
        width: parent.width
        spacing: 4
        bottomPadding: 12

        Text {
            objectName: "playerOptionSheetTitle"
            width: parent.width
            leftPadding: 12
            rightPadding: 12
            topPadding: 4
            bottomPadding: 8
            text: sheet.model ? sheet.model.title : ""
            color: "white"
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        ListView {
            id: list
            objectName: "playerOptionRows"
            width: parent.width
            // The rows scroll inside the sheet's 80 % of the window.
            height: Math.min(list.contentHeight, sheet.height * sheet.maxHeightRatio - 48 - 40 - 16)
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.model
            delegate: Rectangle {
                id: row
                required property int index
                required property string icon
                required property string title
                required property string subtitle
                required property string number
                required property string trailing
                required property bool checked
                required property bool selected
                required property bool toggle
                required property bool on
                required property int titleLines

                objectName: "playerOptionRow_" + row.index
                width: list.width
                height: Math.max(52, texts.implicitHeight + 18)
                radius: 12
                color: row.selected ? Qt.rgba(1, 0.24, 0.44, 0.18)
                                    : (row.activeFocus || mouse.containsMouse ? Qt.rgba(1, 1, 1, 0.08) : "transparent")
                border.width: row.activeFocus ? 2 : 0
                border.color: "#ff3d71"
                activeFocusOnTab: true
                Nav.focusable: true
                Accessible.role: row.toggle ? Accessible.CheckBox : Accessible.Button
                Accessible.name: row.title
                Accessible.checked: row.toggle ? row.on : row.checked

                Keys.onPressed: event => {
                    if (event.isAutoRepeat)
                        return
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
                            || event.key === Qt.Key_Space) {
                        event.accepted = true
                        sheet.choose(row.index)
                    }
                }

                Item {
                    id: lead
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.icon.length > 0 || row.number.length > 0 ? 28 : 0
                    height: 28
                    Icon {
                        anchors.centerIn: parent
                        visible: row.icon.length > 0
                        name: row.icon
                        size: 24
                        color: row.selected ? "#ff3d71" : "white"
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: row.icon.length === 0 && row.number.length > 0
                        text: row.number
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.ExtraBold
                    }
                }
                Column {
                    id: texts
                    anchors.left: lead.right
                    anchors.leftMargin: lead.width > 0 ? 14 : 0
                    anchors.right: tail.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: row.title
                        color: "white"
                        font.pixelSize: 16
                        font.weight: row.selected ? Font.Bold : Font.Normal
                        wrapMode: row.titleLines > 1 ? Text.Wrap : Text.NoWrap
                        maximumLineCount: row.titleLines
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        visible: row.subtitle.length > 0
                        text: row.subtitle
                        color: "#8c8ca1"
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
                Row {
                    id: tail
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.trailing.length > 0
                        text: row.trailing
                        color: "#8c8ca1"
                        font.pixelSize: 13
                    }
                    Icon {
                        objectName: "playerOptionCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.checked
                        name: "check"
                        size: 22
                        color: "#ff3d71"
                    }
                    // The switch of a switch row; its knob takes the accent colour when on.
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.toggle
                        width: 44
                        height: 26
                        radius: 13
                        color: row.on ? Qt.rgba(1, 0.24, 0.44, 0.45) : Qt.rgba(1, 1, 1, 0.12)
                        border.width: row.on ? 0 : 2
                        border.color: "#8c8ca1"
                        Rectangle {
                            width: row.on ? 20 : 14
                            height: width
                            radius: width / 2
                            anchors.verticalCenter: parent.verticalCenter
                            x: row.on ? parent.width - width - 3 : 6
                            color: row.on ? "#ff3d71" : "#8c8ca1"
                        }
                    }
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        row.forceActiveFocus(Qt.MouseFocusReason)
                        sheet.choose(row.index)
                    }
                }
            }
        }
    }
}
