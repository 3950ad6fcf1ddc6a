pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The four day chips ("Now", "Tonight", "Tomorrow", "Catch-up") in a row that scrolls sideways
// when the column is narrow: the chosen day filled dark brown with cream text, the others clear
// with a dark brown border. Left and Right move between them; choosing one calls `chosen`.
Flickable {
    id: row
    objectName: "tonightDays"

    property var labels: []
    property int selected: 0
    signal chosen(int day)
    readonly property color brown: "#241d14"
    readonly property color cream: "#f1e8d4"

    height: 48
    contentWidth: chips.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    function chip(index: int): Item {
        return index >= 0 && index < chipRepeater.count ? chipRepeater.itemAt(index) : null
    }
    // The chosen day's chip takes the focus.
    function focusChosen() {
        const c = row.chip(row.selected)
        if (c)
            c.forceActiveFocus()
    }

    Row {
        id: chips
        height: row.height
        spacing: 10

        Repeater {
            id: chipRepeater
            model: row.labels
            FocusSurface {
                id: chip
                required property int index
                required property string modelData
                readonly property bool chosen: index === row.selected
                objectName: "tonightDay" + index
                anchors.verticalCenter: parent.verticalCenter
                width: caption.implicitWidth + 34 + 2 * ringWidth
                height: 40
                radius: 20
                semanticsLabel: modelData
                Nav.ownKeys: Nav.AllArrows
                onTapped: row.chosen(index)
                onFocusChange: focused => {
                    if (focused) {
                        const left = chip.x, right = chip.x + chip.width
                        if (left < row.contentX)
                            row.contentX = left
                        else if (right > row.contentX + row.width)
                            row.contentX = right - row.width
                    }
                }
                Keys.onLeftPressed: event => {
                    const c = row.chip(chip.index - 1)
                    if (c)
                        c.forceActiveFocus()
                    event.accepted = true
                }
                Keys.onRightPressed: event => {
                    const c = row.chip(chip.index + 1)
                    if (c)
                        c.forceActiveFocus()
                    event.accepted = true
                }

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: chip.ringWidth
                    radius: height / 2
                    color: chip.chosen ? row.brown : "transparent"
                    border.width: chip.chosen ? 0 : 1.5
                    border.color: row.brown
                }
                Text {
                    id: caption
                    anchors.centerIn: parent
                    text: chip.modelData
                    color: chip.chosen ? row.cream : row.brown
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    font.weight: chip.chosen ? Font.Bold : Font.Medium
                }
            }
        }
    }
}
