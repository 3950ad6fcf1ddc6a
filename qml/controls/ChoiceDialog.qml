pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls

// A list of options under a heading. The line of the current value carries a check mark and holds
// the focus when it opens (the first line when no option matches); a list taller than the window
// scrolls. Choosing a line closes with {value}; dismissing closes with undefined.
Sheet {
    id: dialog
    property string title
    // [{value, label}]: labels are English, translated here.
    property var options: []
    property var current
    readonly property bool tv: TvScope.tv
    readonly property int currentIndex: indexOfCurrent()
    readonly property int count: optionCount()

    // qmllint disable compiler
    // The options are plain script objects.
    function indexOfCurrent(): int {
        for (var i = 0; i < options.length; ++i)
            if (options[i].value === current)
                return i
        return -1
    }
    function optionCount(): int {
        return options.length
    }
    function valueAt(i: int): var {
        return options[i].value
    }
    function labelAt(i: int): string {
        return options[i].label
    }
    // qmllint enable compiler
    panelWidth: 440

    // The line that holds the focus when the dialog opens is scrolled into view once laid out.
    Timer {
        id: revealFocus
        interval: 0
        onTriggered: Navigator.ensureVisible(dialog.Window.activeFocusItem)
    }
    Component.onCompleted: revealFocus.start()

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 8

        Text {
            id: heading
            width: parent.width
            text: dialog.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            bottomPadding: 8
        }
        // The whole list when it fits in the window; else as much as fits, scrolled so that the
        // focused line shows (the navigator scrolls it as the focus moves).
        Flickable {
            id: list
            objectName: "choiceList"
            width: parent.width
            height: Math.min(lines.implicitHeight,
                             Math.max(dialog.tv ? 56 : 48, dialog.height - 96 - heading.height - 8))
            contentWidth: width
            contentHeight: lines.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: lines
                width: list.width
                spacing: 8
                Repeater {
                    model: dialog.count
                    delegate: FocusSurface {
                        id: line
                        required property int index
                        readonly property bool chosen: index === dialog.currentIndex
                        width: lines.width
                        height: dialog.tv ? 56 : 48
                        radius: 12
                        semanticsLabel: optionText.text
                        autofocus: chosen || (dialog.currentIndex < 0 && index === 0)
                        onTapped: dialog.close({ value: dialog.valueAt(index) })

                        Rectangle {
                            anchors.fill: parent
                            radius: line.innerRadius
                            color: line.hovered ? Theme.hoverColor : "transparent"
                        }
                        Text {
                            id: optionText
                            anchors.left: parent.left
                            anchors.right: check.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: Tr.tr(dialog.labelAt(line.index))
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pixelSize: dialog.tv ? 18 : 15
                            elide: Text.ElideRight
                        }
                        Icon {
                            id: check
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            name: "check"
                            color: Theme.accent
                            visible: line.chosen
                        }
                    }
                }
            }
        }
    }
}
