import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls

// A slider a remote can pass through: Left and Right change the value by one division, Up and Down
// leave it for the control above or below without changing it (holding the key moves one step
// only). `moved` tells the new value; the caller keeps it and sets `value` again.
T.Slider {
    id: slider

    property real min: 0
    property real max: 1
    // Number of steps between min and max; 0: a step of a twentieth of the range.
    property int divisions: 0
    // Text on the value indicator while focused or dragged; none when empty.
    property string label: ""
    property color activeColor: Theme.accent
    readonly property bool tv: TvScope.tv

    signal changed(real value)

    from: min
    to: max
    stepSize: divisions > 0 ? (max - min) / divisions : (max - min) / 20
    snapMode: divisions > 0 ? T.Slider.SnapAlways : T.Slider.NoSnap
    live: true
    focusPolicy: Qt.StrongFocus
    implicitHeight: 44
    implicitWidth: 240
    Nav.focusable: enabled
    Nav.ownKeys: Nav.Horizontal
    Nav.stepOnce: true

    onMoved: slider.changed(slider.value)

    TextMetrics {
        id: labelMetrics
        text: slider.label
        font.family: Theme.textFont
        font.pixelSize: 12
        font.bold: true
    }

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Theme.alpha(Theme.text, 0.2)
        }
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: slider.activeColor
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 20
        height: 20
        radius: 10
        color: slider.activeColor

        FocusRing {
            anchors.fill: parent
            focused: slider.activeFocus
            tv: slider.tv
            radius: 10 // the round handle
            fill: slider.activeColor
        }

        Rectangle {
            visible: slider.label.length > 0 && (slider.activeFocus || slider.pressed)
            anchors.bottom: parent.top
            anchors.bottomMargin: 6
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(32, labelMetrics.width + 12)
            height: labelMetrics.height + 6
            radius: 4
            color: slider.activeColor
            Text {
                anchors.centerIn: parent
                text: slider.label
                color: Theme.onAccent
                font.family: Theme.textFont
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
    }
}
