pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Guide

// The list mode: one row per channel with what it shows now and next (the short guide of its
// source). The rows on screen are told to the model as the list moves (and none once the list
// goes), so that short guides are asked for only where the list rests.
ListView {
    id: list
    objectName: "guideList"

    required property GuideModel guide

    clip: true
    model: guide
    reuseItems: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    readonly property real rowHeight: TvScope.tv ? 84 : 72

    function report() {
        if (count === 0 || height <= 0 || !visible) {
            guide.setRowsOnScreen(0, -1)
            return
        }
        var first = Math.max(0, Math.floor((contentY - originY) / rowHeight))
        var last = Math.min(count - 1, Math.floor((contentY - originY + height - 1) / rowHeight))
        guide.setRowsOnScreen(first, last)
    }
    onContentYChanged: report()
    onHeightChanged: report()
    onCountChanged: report()
    onVisibleChanged: report()
    Component.onCompleted: report()
    Component.onDestruction: guide.setRowsOnScreen(0, -1)

    delegate: FocusSurface {
        id: row
        required property int index
        required property string name
        required property string shortLine
        required property bool shortPending
        objectName: "guideListRow" + index
        // A row kept aside for reuse (it has no channel) is out of the arrows' reach.
        visible: row.index >= 0
        width: list.width
        height: list.rowHeight
        radius: 10
        semanticsLabel: name
        onTapped: list.guide.activate(row.index, -1)

        Icon {
            id: icon
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "live_tv"
            size: 22
            color: Theme.muted
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 14
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.name
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: TvScope.tv ? 18 : 15
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "shortLine"
                width: parent.width
                text: row.shortLine
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                maximumLineCount: 2
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: TvScope.tv ? 15 : 12
            }
        }
    }
}
