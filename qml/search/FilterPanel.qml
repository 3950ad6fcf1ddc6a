pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Search

// The open filter panel: the sort chips, the rating chips, the language chips (when the library
// shows any language) and the kind's category chips, or the hint to pick a kind first.
Column {
    id: panel

    property SearchModel model: null

    component Chips: ChipRow {
        width: panel.width
        height: 56
        leftMargin: 12
        rightMargin: 12
        topMargin: 8
        bottomMargin: 8
    }

    Chips {
        objectName: "sortChips"
        labels: panel.model ? panel.model.sortLabels : []
        selected: panel.model ? panel.model.sort : 0
        onSelect: index => {
            if (panel.model)
                panel.model.chooseSort(index)
        }
    }
    Chips {
        objectName: "ratingChips"
        labels: panel.model ? panel.model.ratingLabels : []
        selected: panel.model ? panel.model.rating : 0
        onSelect: index => {
            if (panel.model)
                panel.model.chooseRating(index)
        }
    }
    LanguageRow {
        objectName: "languageChips"
        visible: count > 0
        width: panel.width
        height: visible ? 44 : 0
        model: panel.model ? panel.model.languages : null
        onToggle: code => {
            if (panel.model)
                panel.model.toggleLanguage(code)
        }
    }
    Chips {
        objectName: "categoryChips"
        visible: panel.model !== null && panel.model.categoryChips.length > 0
        height: visible ? 56 : 0
        labels: panel.model ? panel.model.categoryChips : []
        selected: panel.model ? panel.model.categoryChip : 0
        onSelect: index => {
            if (panel.model)
                panel.model.chooseCategory(index)
        }
    }
    Item {
        visible: panel.model === null || panel.model.categoryChips.length === 0
        width: panel.width
        height: visible ? hint.implicitHeight + 16 : 0
        Text {
            id: hint
            objectName: "categoryHint"
            x: 16
            y: 8
            width: parent.width - 32
            wrapMode: Text.Wrap
            text: Tr.tr("Pick Channels, Movies or Series to narrow by category.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 13
        }
    }
}
