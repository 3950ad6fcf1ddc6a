pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Filters
import Kestrovane.Voice

// A filter bar above a list: the search field (debounced 200 ms, kept in step with the stored
// filter), the microphone (words become the filter's text at once; hidden where voice search is
// not available), the "Filters" button that opens the filter sheet and, while the filter is active, a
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
    readonly property alias voice: voice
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
        spacing: 0

        Item {
            width: row.width - (voice.visible ? voice.width : 0) - 8 - filters.width -
                   (clear.visible ? 6 + clear.width : 0)
            height: field.height
            anchors.verticalCenter: parent.verticalCenter
            TvTextField {
                id: field
                objectName: "filterField"
                width: parent.width
                hint: vm.hint
                fieldHeight: bar.tv ? 48 : 42
                fill: Theme.alpha(Theme.text, 0.08)
                fieldRadius: 24
                outlined: false
                leadingIcon: "filter_list"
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
        VoiceButton {
            id: voice
            objectName: bar.objectName + "-voice"
            anchors.verticalCenter: parent.verticalCenter
            onResult: text => vm.voice(text)
        }
        Item {
            width: 8
            height: 1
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
        Item {
            visible: clear.visible
            width: 6
            height: 1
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
