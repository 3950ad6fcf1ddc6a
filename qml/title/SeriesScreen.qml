pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Details
import Kestrovane.Sheets
import Kestrovane.Title

// The page of one series: the hero with its facts, the continue button (focused once the episodes
// are in) with My list, Collection and the trailer, the next-up line, and five tabs: the episodes
// of one season at a time, the overview, the cast, similar series and the facts. The model works
// everything out again whenever the application state changes.
Rectangle {
    id: page
    objectName: "seriesScreen"
    required property SeriesPageModel model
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

    // The first button: the continue button once there is one, else My list. (Asked of the model:
    // while the page is made, before it is placed, nothing in it reads as visible.)
    function focusFirst() {
        if (page.model.playLabel.length > 0)
            playButton.forceActiveFocus()
        else
            myListButton.forceActiveFocus()
    }
    Component.onCompleted: page.focusFirst()
    Connections {
        target: page.model
        // The episodes arrived while the focus still waits on My list: on to the continue button.
        function onLoaded() {
            if (page.model.playLabel.length > 0 && (myListButton.focus || myListButton.activeFocus))
                playButton.forceActiveFocus()
        }
    }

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
                    objectName: "seriesHero"
                    width: parent.width
                    title: page.model.name
                    backdrop: page.model.backdrop
                    poster: page.model.poster
                    posterSource: page.model.posterSource
                    tagline: page.model.tagline
                    facts: page.model.meta
                    onBack: Pages.pop()
                }

                // While the details and episodes are asked for.
                Item {
                    objectName: "seriesLoading"
                    visible: page.model.loading
                    width: parent.width
                    height: 2
                    clip: true
                    Rectangle {
                        id: runner
                        width: parent.width / 3
                        height: 2
                        color: Theme.accent
                        NumberAnimation on x {
                            running: page.model.loading && Theme.animated
                            from: -runner.width
                            to: page.width
                            duration: 1200
                            loops: Animation.Infinite
                        }
                    }
                }

                Column {
                    x: 20
                    width: parent.width - 40
                    topPadding: 16
                    spacing: 8

                    Flow {
                        objectName: "seriesButtons"
                        width: parent.width
                        spacing: 10
                        Nav.group: true
                        TvButton {
                            id: playButton
                            objectName: "continueButton"
                            visible: page.model.playLabel.length > 0
                            kind: "filled"
                            icon: page.model.playAgain ? "replay" : "play_arrow"
                            text: page.model.playLabel
                            onTapped: page.model.playNext()
                        }
                        TvButton {
                            id: myListButton
                            objectName: "myListButton"
                            kind: "outlined"
                            icon: page.model.favourite ? "favorite" : "favorite_border"
                            text: page.model.favourite ? Tr.tr("In My list") : Tr.tr("My list")
                            onTapped: page.model.toggleFavourite()
                        }
                        TvButton {
                            objectName: "collectionButton"
                            kind: "outlined"
                            icon: page.model.inCollection ? "bookmark" : "bookmark_border"
                            text: page.model.inCollection ? Tr.tr("In a collection") : Tr.tr("Collection")
                            onTapped: Sheets.showCollectionsSheet(page.model.seriesKey)
                        }
                        TvButton {
                            objectName: "trailerButton"
                            visible: page.model.hasTrailer
                            kind: "outlined"
                            icon: "movie"
                            text: Tr.tr("Trailer")
                            onTapped: page.model.openTrailer()
                        }
                    }
                    Text {
                        objectName: "nextLine"
                        visible: page.model.nextLine.length > 0
                        width: parent.width
                        text: page.model.nextLine
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }

                DetailTabs {
                    objectName: "seriesTabs"
                    width: parent.width
                    labels: [Tr.tr("Episodes"), Tr.tr("Overview"), Tr.tr("Cast"), Tr.tr("More like this"),
                        Tr.tr("Details")]
                    selected: page.model.tab
                    onSelect: index => page.model.tab = index
                }

                Column {
                    objectName: "tabBody"
                    x: 20
                    width: parent.width - 40
                    spacing: 8

                    SeriesEpisodes {
                        objectName: "episodesTab"
                        visible: page.model.tab === 0
                        width: parent.width
                        model: page.model
                        onReveal: item => page.reveal(item)
                    }

                    SeriesOverview {
                        objectName: "overviewTab"
                        visible: page.model.tab === 1
                        width: parent.width
                        model: page.model
                    }

                    // Cast.
                    PeopleWrap {
                        objectName: "castTab"
                        visible: page.model.tab === 2 && page.model.cast.length > 0
                        width: parent.width
                        topPadding: 8
                        people: page.model.cast
                    }
                    EmptyText {
                        visible: page.model.tab === 2 && page.model.cast.length === 0
                        width: parent.width
                        text: Tr.tr("No cast listed. Add a TMDB key in Settings for photos and roles.")
                    }

                    // More like this.
                    TitleShelf {
                        objectName: "similarTab"
                        visible: page.model.tab === 3 && page.model.similar.length > 0
                        width: parent.width
                        topPadding: 8
                        items: page.model.similar
                        // qmllint disable compiler
                        onOpen: item => page.model.openTitle(item.key)
                        // qmllint enable compiler
                    }
                    EmptyText {
                        visible: page.model.tab === 3 && page.model.similar.length === 0
                        width: parent.width
                        text: Tr.tr("Nothing else in this category.")
                    }

                    // Details.
                    DetailsHeading {
                        visible: page.model.tab === 4
                        width: parent.width
                        text: Tr.tr("Facts")
                    }
                    FactsTable {
                        objectName: "seriesFacts"
                        visible: page.model.tab === 4
                        width: parent.width
                        rows: page.model.facts
                    }
                }
            }
        }
    }
}
