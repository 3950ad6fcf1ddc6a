pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav

// The bottom bar of narrow windows: the layout's phone tabs with icons and labels, and "More",
// which opens a sheet of the remaining tabs. Choosing a line of the sheet closes it first, then
// switches.
Item {
    id: bar

    property string layout: "marquee"
    property int tab: 0
    readonly property bool anime: AppState ? AppState.animeVisible : true
    readonly property bool companion: AppState ? AppState.pellixVisible : false
    readonly property var barTabs: NavTables.phoneBar(layout, anime, companion)
    readonly property var moreTabs: NavTables.phoneMore(layout, anime, companion)
    readonly property int barCount: NavTables.phoneBarCount(layout, anime, companion)
    readonly property int moreCount: NavTables.phoneMoreCount(layout, anime, companion)
    readonly property int entries: barCount + (moreCount > 0 ? 1 : 0)
    readonly property int selectedEntry: NavTables.phoneSelected(layout, anime, companion, tab)
    readonly property bool moreOpen: sheet.visible

    signal select(int tab)

    function openMore() {
        sheet.returnFocus = bar.Window.activeFocusItem
        sheet.visible = true
        sheetList.forceActiveFocus()
    }
    // Closes the More sheet; the focus goes back where it was when it opened.
    function closeMore() {
        if (!sheet.visible)
            return
        sheet.visible = false
        if (sheet.returnFocus)
            sheet.returnFocus.forceActiveFocus(Qt.OtherFocusReason)
        sheet.returnFocus = null
    }
    function choose(t: int) {
        bar.closeMore()
        bar.select(t)
    }

    implicitHeight: 72

    component Entry: FocusSurface {
        id: entry
        property string icon: ""
        property string label: ""
        property bool selected: false
        radius: 12
        semanticsLabel: label
        Accessible.checkable: true
        Accessible.checked: selected

        Column {
            width: entry.width
            y: 8
            spacing: 2
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56
                height: 30
                radius: 15
                color: entry.selected ? Theme.navIndicator : "transparent"
                Icon {
                    anchors.centerIn: parent
                    name: entry.icon
                    size: 24
                    color: entry.selected ? Theme.text : Theme.muted
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: entry.label
                color: entry.selected ? Theme.text : Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
                font.weight: entry.selected ? Font.Bold : Font.Medium
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.navBarColor

        Row {
            anchors.fill: parent
            Repeater {
                model: bar.barTabs
                delegate: Entry {
                    required property int modelData
                    required property int index
                    objectName: "phoneTab" + modelData
                    width: bar.width / Math.max(1, bar.entries)
                    height: bar.height
                    selected: index === bar.selectedEntry
                    icon: NavTables.icon(bar.layout, modelData, selected)
                    label: Tr.tr(NavTables.label(bar.layout, modelData))
                    onTapped: bar.select(modelData)
                }
            }
            Entry {
                objectName: "phoneMore"
                visible: bar.moreCount > 0
                width: bar.width / Math.max(1, bar.entries)
                height: bar.height
                selected: bar.selectedEntry === bar.barCount
                icon: "more_horiz"
                label: Tr.tr("More")
                onTapped: bar.openMore()
            }
        }
    }

    // The More sheet: a modal bottom sheet over the window; the arrows stay inside it and Back
    // closes it.
    Item {
        id: sheet
        objectName: "moreSheet"
        visible: false
        Nav.trap: visible
        property Item returnFocus: null
        parent: bar.Window.contentItem ? bar.Window.contentItem : bar
        anchors.fill: parent
        z: 1000

        MouseArea {
            anchors.fill: parent
            onClicked: bar.closeMore()
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.5)
        }
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: sheetList.contentHeight + 40
            radius: 16
            color: Theme.surface

            MouseArea {
                anchors.fill: parent
            }
            Rectangle {
                y: 10
                anchors.horizontalCenter: parent.horizontalCenter
                width: 32
                height: 4
                radius: 2
                color: Theme.muted
            }
            ListView {
                id: sheetList
                y: 28
                width: parent.width
                height: contentHeight
                interactive: false
                model: sheet.visible ? bar.moreTabs : []
                keyNavigationEnabled: true
                Keys.onPressed: event => {
                    if (RemoteKeys.isBack(event.key)) {
                        event.accepted = true
                        bar.closeMore()
                    }
                }
                delegate: FocusSurface {
                    id: line
                    required property int modelData
                    objectName: "moreLine" + modelData
                    width: sheetList.width
                    height: 52
                    radius: 0
                    semanticsLabel: Tr.tr(NavTables.label(bar.layout, modelData))
                    focus: ListView.isCurrentItem
                    onTapped: bar.choose(modelData)

                    Rectangle {
                        width: line.width
                        height: line.height
                        color: line.modelData === bar.tab ? Theme.surfaceHi : "transparent"
                        Icon {
                            x: 20
                            anchors.verticalCenter: parent.verticalCenter
                            name: NavTables.icon(bar.layout, line.modelData, line.modelData === bar.tab)
                            color: line.modelData === bar.tab ? Theme.accent : Theme.text
                        }
                        Text {
                            x: 60
                            anchors.verticalCenter: parent.verticalCenter
                            text: line.semanticsLabel
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pixelSize: 16
                            font.weight: line.modelData === bar.tab ? Font.Bold : Font.Normal
                        }
                    }
                }
            }
        }
    }
}
