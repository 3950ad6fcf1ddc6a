import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls

// A modal sheet or dialog above the screen, shown by SheetHost: a scrim that closes it when tapped,
// a panel with the content, the arrows kept inside it, and Back, Escape or Backspace (where no text
// is typed) closing it. `closed` tells the result (undefined when dismissed); the focus returns to
// where it was when the sheet opened.
Item {
    id: sheet
    default property alias content: body.data
    property real panelWidth: 480
    property alias panel: panel
    property Item returnFocus: null
    property bool done: false

    signal closed(var result)

    anchors.fill: parent
    Nav.trap: true

    function close(result: var) {
        if (sheet.done)
            return
        sheet.done = true
        sheet.visible = false
        sheet.parent = null  // out of the host's stack at once
        if (sheet.returnFocus)
            sheet.returnFocus.forceActiveFocus(Qt.OtherFocusReason)
        sheet.closed(result)
        sheet.destroy()
    }

    Keys.onPressed: event => {
        if (RemoteKeys.isBack(event.key, Navigator.editable(sheet.Window.activeFocusItem))) {
            event.accepted = true
            sheet.close(undefined)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.55)
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.close(undefined)
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: Math.min(sheet.panelWidth, sheet.width - 48)
        height: Math.min(body.childrenRect.y + body.childrenRect.height + 24, sheet.height - 48)
        radius: 24
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
        // Taps on the panel stay on it.
        MouseArea {
            anchors.fill: parent
        }
        Item {
            id: body
            width: panel.width
            height: panel.height
        }
    }
}
