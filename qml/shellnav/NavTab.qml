import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// One tab of a navigation bar: a label with an optional icon in the capsule (`pill`), block
// (`square`) or plain style; selected tabs are filled. A tap, click or activation key runs `tap`.
FocusSurface {
    id: tab

    property string label: ""
    property string icon: ""
    property bool selected: false
    property bool pill: false
    property bool square: false

    signal tap

    fill: square ? (selected ? Theme.text : Theme.surface)
                                         : pill ? (selected ? Theme.text : "transparent")
                                                : (selected ? Theme.surfaceHi : "transparent")
    readonly property color ink: square ? (selected ? Theme.bg : Theme.text)
                                            : pill ? (selected ? Theme.bg : Theme.alpha(Theme.text, 0.8))
                                                   : (selected ? Theme.text : Theme.muted)
    readonly property real hPad: pill ? 18 : 14
    readonly property real vPad: square ? 12 : 8

    radius: square ? 0 : pill ? 40 : 10
    semanticsLabel: label
    Accessible.checkable: true
    Accessible.checked: selected
    onTapped: tab.tap()

    Rectangle {
        width: row.implicitWidth + 2 * tab.hPad
        height: row.implicitHeight + 2 * tab.vPad
        radius: tab.radius
        color: tab.fill
        Behavior on color {
            ColorAnimation {
                duration: 100
            }
        }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            Icon {
                visible: tab.icon.length > 0
                name: tab.icon
                size: 20
                color: tab.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: tab.label
                color: tab.ink
                font.family: Theme.textFont
                font.pixelSize: 16
                font.weight: tab.selected ? Font.Bold : Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
