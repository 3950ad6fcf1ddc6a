pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Controls
import Kestrovane.Home

// One row of a shelf home: the featured title or a shelf. Its controls on the topmost row read the
// vertical arrows themselves (the home turns Up into leaving it).
Item {
    id: row

    required property int index
    required property string kind
    required property string title
    required property bool fixedTitle
    required property ShelfModel tiles
    property HomeModel home
    property bool dense: false
    readonly property bool topRow: index === 0

    height: loader.item ? loader.item.height : 0

    function focusFirst() {
        if (row.kind === "hero") {
            const hero = loader.item as FeatureHero
            if (hero)
                hero.focusFirst()
        } else {
            const shelf = loader.item as Shelf
            if (shelf)
                shelf.focusFirst()
        }
    }

    Loader {
        id: loader
        width: row.width
        sourceComponent: row.kind === "hero" ? heroComponent : shelfComponent
    }

    Component {
        id: heroComponent
        FeatureHero {
            width: row.width
            model: row.home
            topRow: row.topRow
        }
    }
    Component {
        id: shelfComponent
        Shelf {
            width: row.width
            title: row.fixedTitle ? Tr.tr(row.title) : row.title
            tiles: row.tiles
            dense: row.dense
            topRow: row.topRow
        }
    }
}
