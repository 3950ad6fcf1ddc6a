pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A horizontally scrolling row of choice chips. `labels` are shown unchanged (callers translate);
// the chip at `selected` is drawn in the accent; choosing one calls `select` with its index (the
// caller keeps the selection). A row cut at an edge fades out there, a sign that it scrolls on;
// `fadeColor` is the colour it fades into (the background behind the row).
ListView {
    id: chips
    property var labels: []
    property int selected: -1
    property real insets: 0
    property color fadeColor: Theme.bg
    signal select(int index)

    implicitHeight: 56
    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: insets
    rightMargin: insets
    topMargin: insets
    bottomMargin: insets
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    model: labels

    // The edge hints, kept at the view's edges as it scrolls (they live in the scrolled content).
    readonly property color fadeClear: Qt.rgba(fadeColor.r, fadeColor.g, fadeColor.b, 0)
    Rectangle {
        objectName: "moreRight"
        x: chips.contentX + chips.width - width
        y: chips.contentY
        z: 10
        width: 24
        height: chips.height
        visible: chips.contentX + chips.width < chips.originX + chips.contentWidth + chips.rightMargin - 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: chips.fadeClear
            }
            GradientStop {
                position: 1
                color: chips.fadeColor
            }
        }
    }
    Rectangle {
        objectName: "moreLeft"
        x: chips.contentX
        y: chips.contentY
        z: 10
        width: 24
        height: chips.height
        visible: chips.contentX > chips.originX - chips.leftMargin + 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: chips.fadeColor
            }
            GradientStop {
                position: 1
                color: chips.fadeClear
            }
        }
    }

    delegate: FocusSurface {
        id: chip
        required property int index
        required property string modelData
        readonly property bool chosen: index === chips.selected
        objectName: "chip" + index
        height: 40
        y: Math.max(0, (chips.height - chips.topMargin - chips.bottomMargin - height) / 2)
        width: caption.implicitWidth + 32 + 2 * ringWidth
        radius: 22
        semanticsLabel: modelData
        fill: chip.chosen ? Theme.accent : Theme.washColor
        onTapped: chips.select(index)

        Rectangle {
            anchors.fill: parent
            radius: chip.innerRadius + 2
            color: chip.fill
        }
        Text {
            id: caption
            anchors.centerIn: parent
            text: chip.modelData
            color: chip.chosen ? Theme.onAccent : Theme.text
            font.family: Theme.textFont
            font.pixelSize: 15
            font.weight: chip.chosen ? Font.Bold : Font.Medium
        }
    }
}
