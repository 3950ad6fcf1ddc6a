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
    readonly property bool hero: kind === "hero"

    height: loader.height

    function focusFirst() {
        var hero = loader.item as FeatureHero
        if (hero)
            hero.focusFirst()
        var shelf = loader.item as Shelf
        if (shelf)
            shelf.focusFirst()
    }

    Loader {
        id: loader
        width: row.width
        sourceComponent: row.hero ? heroComponent : shelfComponent
    }
    Binding {
        target: loader.item
        when: row.hero && loader.item !== null
        property: "model"
        value: row.home
    }
    Binding {
        target: loader.item
        when: loader.item !== null
        property: "topRow"
        value: row.topRow
    }
    Binding {
        target: loader.item
        when: !row.hero && loader.item !== null
        property: "title"
        value: row.fixedTitle ? Tr.tr(row.title) : row.title
    }
    Binding {
        target: loader.item
        when: !row.hero && loader.item !== null
        property: "tiles"
        value: row.tiles
    }
    Binding {
        target: loader.item
        when: !row.hero && loader.item !== null
        property: "dense"
        value: row.dense
    }

    Component {
        id: heroComponent
        FeatureHero {}
    }
    Component {
        id: shelfComponent
        Shelf {}
    }
}
