import QtQuick
import Kestrovane.Controls

// One row of the Cast sheet: an icon, a title and a line under it. A row that `acts` takes the
// focus (accent border) and is pressed by OK, Enter or a click; while `held` it keeps the focus but
// does nothing and shows dimmed (a device while another connects, a search while one runs).
Rectangle {
    id: row
    property string icon
    property string title
    property string subtitle
    property bool acts: true
    property bool held: false
    property bool selected: false
    property color iconColor: "white"
    signal activated()

    implicitHeight: Math.max(56, column.implicitHeight + 20)
    height: implicitHeight
    radius: 12
    color: row.selected ? Qt.rgba(1, 0.24, 0.44, 0.18)
                        : (row.acts && (row.activeFocus || mouse.containsMouse) ? Qt.rgba(1, 1, 1, 0.08) : "transparent")
    border.width: row.activeFocus ? 2 : 0
    border.color: "#ff3d71"
    activeFocusOnTab: row.acts
    Nav.focusable: row.acts
    Accessible.role: row.acts ? Accessible.Button : Accessible.StaticText
    Accessible.name: row.title

    Keys.onPressed: event => {
        if (!row.acts || event.isAutoRepeat)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
                || event.key === Qt.Key_Space) {
            event.accepted = true
            if (!row.held)
                row.activated()
        }
    }

    Icon {
        id: glyph
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: row.icon
        size: 26
        color: row.selected ? "#ff3d71" : row.iconColor
        opacity: row.held ? 0.45 : 1
    }
    Column {
        id: column
        anchors.left: glyph.right
        anchors.leftMargin: 14
        anchors.right: check.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        opacity: row.held ? 0.45 : 1
        Text {
            width: parent.width
            text: row.title
            color: "white"
            font.pixelSize: 16
            font.weight: row.selected ? Font.Bold : Font.Normal
            elide: Text.ElideRight
            maximumLineCount: 1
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
    Icon {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "check"
        size: 22
        color: "#ff3d71"
        visible: row.selected
        width: row.selected ? implicitWidth : 0
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: row.acts
        hoverEnabled: true
        cursorShape: row.held ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: {
            row.forceActiveFocus(Qt.MouseFocusReason)
            if (!row.held)
                row.activated()
        }
    }
}
