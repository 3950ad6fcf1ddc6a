pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Madlib

// The values of one word of the sentence, in their order, each with the number of titles the
// sentence would find with it. A value that would find nothing cannot be chosen unless it is the
// current one; the current value is marked and holds the focus when the picker opens. Choosing a
// value hands it to the home that opened the picker (nothing when that home is gone); Back or a
// tap outside closes without a change.
Sheet {
    id: dialog

    property MadlibHomeModel home
    property int part: 0
    readonly property bool tv: TvScope.tv
    readonly property alias entries: entries

    panelWidth: 460

    // Closes without a choice and without handing the focus back (the home that opened it goes).
    function dismiss() {
        dialog.returnFocus = null
        dialog.close(undefined)
    }

    MadlibPickerModel {
        id: entries
        home: dialog.home
        part: dialog.part
    }

    Flickable {
        id: scroller
        x: 24
        y: 24
        width: dialog.panel.width - 48
        height: Math.min(column.height, dialog.height - 48 - 48)
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: scroller.width
            spacing: 6

            Text {
                objectName: "madlibPickerTitle"
                width: parent.width
                text: entries.title
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: dialog.tv ? 26 : 22
                font.weight: Font.Black
                wrapMode: Text.Wrap
                bottomPadding: 8
            }
            Repeater {
                model: entries
                delegate: FocusSurface {
                    id: line
                    required property int index
                    required property string word
                    required property int count
                    required property bool current
                    // Something would match, or it is the current value.
                    required property bool choosable

                    objectName: "madlibValue" + index
                    width: column.width
                    height: dialog.tv ? 60 : 52
                    radius: 12
                    semanticsLabel: word + ", " + count
                    enabled: choosable
                    autofocus: current
                    Accessible.checkable: true
                    Accessible.checked: current
                    // The picker closes with the value; the home takes it if it is still there.
                    onTapped: {
                        entries.choose(line.index)
                        dialog.close(line.index)
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: line.innerRadius
                        color: line.current ? Theme.surfaceHi : (line.hovered ? Theme.hoverColor : "transparent")
                    }
                    Icon {
                        id: check
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check"
                        color: Theme.accent
                        opacity: line.current ? 1 : 0
                    }
                    Text {
                        anchors.left: check.right
                        anchors.leftMargin: 10
                        anchors.right: number.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.word
                        color: Theme.text
                        opacity: line.enabled ? 1 : 0.4
                        font.family: Theme.textFont
                        font.pixelSize: 20
                        font.weight: line.current ? Font.Black : Font.Medium
                        elide: Text.ElideRight
                    }
                    Text {
                        id: number
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.count
                        color: Theme.muted
                        opacity: line.enabled ? 1 : 0.6
                        font.family: Theme.textFont
                        font.pixelSize: 18
                    }
                }
            }
        }
    }
}
