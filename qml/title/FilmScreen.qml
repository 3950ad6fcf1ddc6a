pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Details
import Kestrovane.Sheets
import Kestrovane.Title

// The page of one film: the hero with its short facts, the action buttons (the first one focused
// on arrival), the time left and the progress, and four tabs: Overview, Cast, More like this and
// Details. The model draws everything from the item at once, completes it when the details arrive
// and works it out again whenever the application state or the settings change.
Rectangle {
    id: page
    objectName: "filmScreen"
    required property FilmPageModel model
    readonly property bool tv: TvScope.tv
    // The arrows stay on this page (the screens under it stay where they are).
    Nav.trap: true

    color: Theme.bg

    // Scrolls the flickable so that the item is shown with a margin around it.
    function reveal(item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 24 < flick.contentY)
            flick.contentY = Math.max(0, top - 24)
        else if (bottom + 24 > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, bottom + 24 - flick.height))
    }

    // Whatever takes the focus on the page is scrolled into view (the tiles of More like this too).
    readonly property Item focusItem: Window.activeFocusItem
    onFocusItemChanged: {
        var p = page.focusItem
        while (p && p !== flick.contentItem)
            p = p.parent
        if (p)
            page.reveal(page.focusItem)
    }
    // The first button takes the focus when the page opens, not when the buttons change later.
    property bool arrived: false

    function pressButton(id: string) {
        if (id === "options")
            page.playOptions()
        else if (id === "collection")
            page.collections()
        else
            page.model.press(id)
    }
    // The sheets are given back untyped.
    // qmllint disable compiler
    function playOptions() {
        var sheet = Sheets.playOptions(page.model.itemKey, page.model.resumeMs, page.model.versionKeys)
        if (sheet)
            sheet.chosen.connect(request => page.model.playChosen(request))
    }
    // The collections sheet's changes do not notify: the page looks again once it closes.
    function collections() {
        var sheet = Sheets.showCollectionsSheet(page.model.itemKey)
        if (sheet)
            sheet.closed.connect(() => page.model.refresh())
    }
    // qmllint enable compiler

    component EmptyText: Text {
        topPadding: 14
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }

    TvSafe {
        anchors.fill: parent

        Flickable {
            id: flick
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: flick.width
                bottomPadding: 32

                DetailsHero {
                    objectName: "filmHero"
                    width: parent.width
                    title: page.model.title
                    backdrop: page.model.backdrop
                    poster: page.model.poster
                    tagline: page.model.tagline
                    facts: page.model.meta
                    onBack: Pages.pop()
                }

                // While the details are on their way: a thin running line.
                Item {
                    objectName: "detailsLoading"
                    width: parent.width
                    height: 2
                    clip: true
                    visible: page.model.loading
                    Rectangle {
                        id: runner
                        width: parent.width / 4
                        height: 2
                        color: Theme.accent
                        NumberAnimation on x {
                            running: page.model.loading
                            from: -runner.width
                            to: column.width
                            duration: 1200
                            loops: Animation.Infinite
                        }
                    }
                }

                Column {
                    x: 20
                    width: parent.width - 40
                    topPadding: 16
                    bottomPadding: 4
                    spacing: 10

                    Flow {
                        objectName: "filmButtons"
                        width: parent.width
                        spacing: 10
                        Nav.group: true
                        Repeater {
                            model: page.model.buttons
                            delegate: TvButton {
                                id: button
                                required property int index
                                required property string buttonId
                                required property string label
                                required property string glyph
                                required property string look
                                objectName: button.buttonId + "Button"
                                kind: button.look
                                icon: button.glyph
                                text: button.label
                                autofocus: button.index === 0 && !page.arrived
                                onTapped: page.pressButton(button.buttonId)
                                onFocusChange: focused => {
                                    if (focused)
                                        page.arrived = true
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "timeLeft"
                        visible: page.model.timeLeft.length > 0
                        width: parent.width
                        text: page.model.timeLeft
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: 13
                    }
                    ProgressStripe {
                        objectName: "filmProgress"
                        visible: page.model.hasProgress
                        width: 280
                        fraction: page.model.progress
                    }
                }

                DetailTabs {
                    objectName: "filmTabs"
                    width: parent.width
                    labels: [Tr.tr("Overview"), Tr.tr("Cast"), Tr.tr("More like this"), Tr.tr("Details")]
                    selected: page.model.tab
                    onSelect: index => page.model.tab = index
                }

                Column {
                    objectName: "tabBody"
                    x: 20
                    width: parent.width - 40
                    spacing: 8

                    // Overview.
                    Column {
                        objectName: "overviewTab"
                        visible: page.model.tab === 0
                        width: parent.width
                        topPadding: 8
                        Text {
                            objectName: "description"
                            width: parent.width
                            text: page.model.description.length > 0 ? page.model.description
                                                                    : Tr.tr("No description from your provider yet.")
                            color: page.model.description.length > 0 ? Theme.text : Theme.muted
                            font.family: Theme.textFont
                            font.pixelSize: 16
                            lineHeight: 1.45
                            wrapMode: Text.Wrap
                        }
                        DetailsHeading {
                            visible: page.model.genres.length > 0
                            width: parent.width
                            text: Tr.tr("Genres")
                        }
                        MetaChips {
                            visible: page.model.genres.length > 0
                            width: parent.width
                            texts: page.model.genres
                        }
                        DetailsHeading {
                            visible: page.model.directors.length > 0
                            width: parent.width
                            text: Tr.tr("Directed by")
                        }
                        Text {
                            visible: page.model.directors.length > 0
                            width: parent.width
                            text: page.model.directors
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pixelSize: 15
                            wrapMode: Text.Wrap
                        }
                    }

                    // Cast.
                    PeopleWrap {
                        objectName: "castTab"
                        visible: page.model.tab === 1 && page.model.cast.length > 0
                        width: parent.width
                        topPadding: 14
                        people: page.model.tab === 1 ? page.model.cast : []
                    }
                    EmptyText {
                        objectName: "noCast"
                        visible: page.model.tab === 1 && page.model.cast.length === 0
                        width: parent.width
                        text: Tr.tr("No cast listed. Add a TMDB key in Settings for photos and roles.")
                    }

                    // More like this.
                    TitleShelf {
                        objectName: "similarTab"
                        visible: page.model.tab === 2 && page.model.similar.length > 0
                        width: parent.width
                        topPadding: 14
                        items: page.model.tab === 2 ? page.model.similar : []
                        // qmllint disable compiler
                        onOpen: item => page.model.openItem(item.key)
                        // qmllint enable compiler
                    }
                    EmptyText {
                        objectName: "noSimilar"
                        visible: page.model.tab === 2 && page.model.similar.length === 0
                        width: parent.width
                        text: Tr.tr("Nothing else in this category.")
                    }

                    // Details.
                    Column {
                        objectName: "detailsTab"
                        visible: page.model.tab === 3
                        width: parent.width
                        DetailsHeading {
                            width: parent.width
                            text: Tr.tr("Facts")
                        }
                        FactsTable {
                            objectName: "filmFacts"
                            width: parent.width
                            rows: page.model.facts
                        }
                        DetailsHeading {
                            visible: page.model.fileFacts.length > 0
                            width: parent.width
                            text: Tr.tr("The file")
                        }
                        FactsTable {
                            objectName: "fileFacts"
                            visible: page.model.fileFacts.length > 0
                            width: parent.width
                            rows: page.model.fileFacts
                        }
                        DetailsHeading {
                            visible: page.model.copies.length > 0
                            width: parent.width
                            text: Tr.tr("Other copies in your library")
                        }
                        Repeater {
                            model: page.model.tab === 3 ? page.model.copies : []
                            delegate: FilmCopyRow {
                                width: parent ? parent.width : 0
                                onChosen: key => page.model.openItem(key)
                            }
                        }
                    }
                }
            }
        }
    }
}
