pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters

// A filter bar above a list: the search field (debounced 200 ms, kept in step with the stored
// filter), the "Filters" button that opens the filter sheet and, while the filter is active, a
// clear button. `viewKey` "live" acts on the channel filter, any other key on the film and series
// filter of that list; `noun` names the list ("movies", "series", "anime"); `count` is how many
// items the list shows.
Item {
    id: bar

    property string viewKey: "live"
    property string noun: ""
    property int count: 0
    readonly property alias model: vm
    readonly property alias field: field
    readonly property bool tv: TvScope.tv

    implicitHeight: row.height + 12

    FilterBarModel {
        id: vm
        viewKey: bar.viewKey
        noun: bar.noun
        count: bar.count
        // Field synchronisation: a filter changed elsewhere shows in the field; typing never is
        // overwritten.
        onChanged: bar.sync()
        onPendingChanged: bar.sync()
    }

    // qmllint disable compiler
    function sync() {
        if (vm.synced(field.text) === field.text)
            return
        field.text = vm.synced(field.text)
        field.input.cursorPosition = field.text.length
    }
    // Opens the filter sheet of this bar (the host gives sheets as script values).
    function openSheet() {
        if (Kit.host)
            bar.sheet = Kit.host.open(sheetComponent, {})
    }
    // qmllint enable compiler
    // The sheet open now: it goes with the bar (made in the bar's context, it could not close
    // itself once the bar is gone).
    property Sheet sheet: null
    Component.onDestruction: {
        if (bar.sheet)
            bar.sheet.close(undefined)
    }

    Component.onCompleted: sync()

    Row {
        id: row
        x: 12
        y: 8
        width: bar.width - 24
        spacing: 8

        Item {
            width: row.width - filters.width - row.spacing - (clear.visible ? clear.width + row.spacing : 0)
            height: field.height
            TvTextField {
                id: field
                objectName: "filterField"
                width: parent.width
                hint: vm.hint
                onEdited: text => vm.typed(text)
            }
            Text {
                objectName: "filterCount"
                visible: vm.active
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: field.verticalCenter
                text: String(vm.count)
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 15
                font.bold: true
            }
        }
        FilterButton {
            id: filters
            objectName: bar.objectName + "-filters"
            anchors.verticalCenter: parent.verticalCenter
            text: vm.buttonLabel
            semanticsLabel: vm.buttonSemantics
            active: vm.active
            onTapped: bar.openSheet()
        }
        FocusSurface {
            id: clear
            objectName: "clearFilters"
            visible: vm.active
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            semanticsLabel: Tr.tr("Clear filters")
            onTapped: vm.clear()
            Icon {
                anchors.centerIn: parent
                name: "close"
                size: 22
                color: Theme.muted
            }
        }
    }

    Component {
        id: sheetComponent
        FilterSheet {
            model: vm
        }
    }
}
