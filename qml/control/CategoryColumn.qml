pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Control

// The category column of the wide control room: "All" with every filtered item, then each
// category of the kind with its count, made only around the visible part. OK or a tap chooses the
// row's category.
ListView {
    id: column
    objectName: "categoryColumn"

    required property ControlViewModel room

    clip: true
    model: room.categories
    spacing: 2
    topMargin: 10
    bottomMargin: 10
    leftMargin: 8
    rightMargin: 8
    reuseItems: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds

    delegate: CategoryRow {
        id: row
        required property int index
        required name
        required count
        required chosen
        objectName: "categoryRow" + index
        width: column.width - column.leftMargin - column.rightMargin
        visible: row.index >= 0
        onTapped: column.room.chooseCategory(row.index)
    }
}
