import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// A modal sheet at the bottom of the screen: at most `maxWidth` wide and `maxHeightRatio` of the
// height, its content scrolling when taller. Back closes it (Sheet).
Sheet {
    id: sheet
    property real maxWidth: 560
    property real maxHeightRatio: 1
    default property alias sheetContent: column.data
    property alias flick: flick
    readonly property bool tv: TvScope.tv
    panelWidth: maxWidth

    Component.onCompleted: {
        sheet.panel.anchors.centerIn = undefined
        sheet.panel.anchors.horizontalCenter = sheet.horizontalCenter
        sheet.panel.anchors.bottom = sheet.bottom
    }

    Flickable {
        id: flick
        x: 0
        y: 12
        width: sheet.panel.width
        height: Math.min(column.implicitHeight, sheet.height * sheet.maxHeightRatio - 48)
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 8
            width: flick.width - 16
        }
    }
}
