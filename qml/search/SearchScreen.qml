pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Search

// The search tab: the field (with the voice button, Discover and Clear), the kind chips, the
// Filters button with its panel (sort, rating, languages, category), and below them the results
// by kind, the no-match text, or the recent searches while the query has fewer than two letters.
// The field (its display in TV mode) takes the focus on arrival, so the arrows work at once; Down
// goes on to the chips, the filters and the results.
FocusScope {
    id: screen
    objectName: "searchScreen"
    focus: true

    readonly property alias model: vm
    readonly property alias bar: bar
    readonly property alias results: results
    readonly property bool tv: TvScope.tv

    SearchModel {
        id: vm
    }

    // Puts a text into the field (the cursor after it) and makes it the query.
    function fill(text: string) {
        bar.setText(text)
        vm.setQuery(text)
    }

    Column {
        id: top
        width: parent.width

        SearchBar {
            id: bar
            objectName: "searchBar"
            width: parent.width
            model: vm
        }

        ChipRow {
            id: kinds
            objectName: "kindChips"
            width: parent.width
            height: 56
            leftMargin: 12
            rightMargin: 12
            topMargin: 8
            bottomMargin: 8
            labels: vm.kindLabels
            selected: vm.kind
            onSelect: index => vm.chooseKind(index)
        }

        Item {
            width: parent.width
            height: filters.height + 4
            TvButton {
                id: filters
                objectName: "filtersButton"
                x: 12
                kind: "text"
                icon: vm.filtersShown ? "expand_less" : "tune"
                text: vm.filtersLabel
                onTapped: vm.toggleFilters()
            }
        }

        FilterPanel {
            objectName: "filterPanel"
            visible: vm.filtersShown
            width: parent.width
            model: vm
        }
    }

    Item {
        id: body
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        ResultList {
            id: results
            objectName: "searchResults"
            readonly property bool shown: vm.showResults && vm.hasResults
            anchors.fill: parent
            // Without an answer the lines stay made but out of sight and out of reach (made visible
            // again, every tile would be drawn anew).
            opacity: shown ? 1 : 0
            enabled: shown
            search: vm
        }

        Text {
            objectName: "noMatch"
            visible: vm.showResults && !vm.hasResults
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 560)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: vm.noMatchText
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 16
        }

        RecentSearches {
            objectName: "recentSearches"
            anchors.fill: parent
            visible: !vm.showResults
            model: vm
            onPicked: text => screen.fill(text)
            onCleared: vm.clearRecents()
        }
    }
}
