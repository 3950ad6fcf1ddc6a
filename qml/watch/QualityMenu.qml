pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Watch

// The quality menu of the control bar: one entry 48 high per choice ("Auto" first), the one in use
// ticked. Choosing an entry hands its place to the session and closes the menu.
T.Popup {
    id: menu
    objectName: "qualityMenu"
    required property WatchSession session

    width: 220
    padding: 6
    modal: false
    focus: true
    // qmllint disable compiler
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    // qmllint enable compiler
    onOpened: {
        if (list.count > 0)
            (list.itemAt(0) as Item).forceActiveFocus()
    }

    background: Rectangle {
        radius: 10
        color: Qt.rgba(0.08, 0.08, 0.1, 0.96)
    }
    Column {
        Nav.trap: true
        Repeater {
            id: list
            model: menu.session.qualities
            delegate: FocusSurface {
                id: entry
                required property int index
                required property var modelData
                // The entry's texts ({label, ticked}).
                // qmllint disable compiler
                readonly property string label: String(entry.modelData.label)
                readonly property bool ticked: entry.modelData.ticked === true
                // qmllint enable compiler
                objectName: "qualityEntry" + entry.index
                width: menu.availableWidth
                height: 48
                radius: 8
                semanticsLabel: entry.label
                onTapped: {
                    menu.session.chooseQuality(entry.index)
                    menu.close()
                }
                Icon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    size: 20
                    color: "white"
                    visible: entry.ticked
                }
                Text {
                    x: 44
                    anchors.verticalCenter: parent.verticalCenter
                    width: entry.width - 56
                    text: entry.label
                    color: "white"
                    font.family: Theme.textFont
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
            }
        }
    }
}
