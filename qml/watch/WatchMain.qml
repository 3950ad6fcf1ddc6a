pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Watch

// The main pane of a film or an episode: the title (and the episode's line), the facts, the
// action pills, and the card with the description, the genres and the credits.
Column {
    id: pane
    required property WatchSession session
    required property WatchPanes panes
    property bool tv: TvScope.tv
    spacing: 0

    Text {
        objectName: "watchTitle"
        width: pane.width
        text: pane.panes.title
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: pane.tv ? 28 : 22
        font.weight: Font.ExtraBold
        lineHeight: 1.2
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "watchSecondLine"
        visible: text.length > 0
        width: pane.width
        topPadding: 2
        text: pane.panes.secondLine
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: pane.tv ? 18 : 15
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "watchFacts"
        visible: text.length > 0
        width: pane.width
        topPadding: 6
        text: pane.panes.facts
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: pane.tv ? 16 : 13
        wrapMode: Text.Wrap
    }
    Item {
        width: 1
        height: 12
    }
    Flow {
        id: pills
        objectName: "watchPills"
        width: pane.width
        spacing: 8
        Pill {
            objectName: "myListPill"
            icon: pane.panes.favorite ? "favorite" : "favorite_outlined"
            label: pane.panes.favorite ? Tr.tr("In My list") : Tr.tr("My list")
            on: pane.panes.favorite
            onTapped: pane.panes.toggleFavorite()
        }
        Pill {
            objectName: "watchedPill"
            icon: pane.panes.watched ? "check_circle" : "check_circle_outlined"
            label: pane.panes.watched ? Tr.tr("Mark not watched") : Tr.tr("Mark watched")
            on: pane.panes.watched
            onTapped: pane.panes.toggleWatched()
        }
        Pill {
            objectName: "collectionPill"
            icon: "bookmark"
            label: pane.panes.inCollection ? Tr.tr("In a collection") : Tr.tr("Collection")
            onTapped: pane.collections()
        }
        Pill {
            id: copiesPill
            objectName: "copiesPill"
            visible: pane.panes.copies.length > 0
            icon: "layers"
            label: Tr.tr("Other copies")
            onTapped: pane.otherCopies(copiesPill)
            T.ToolTip.visible: copiesPill.hovered
            T.ToolTip.text: Tr.tr("Other copies")
        }
        Pill {
            objectName: "trailerPill"
            visible: pane.panes.hasTrailer
            icon: "smart_display"
            label: Tr.tr("Trailer")
            onTapped: pane.panes.openTrailer()
        }
        Pill {
            objectName: "detailsPill"
            icon: "info"
            label: Tr.tr("Details")
            onTapped: pane.session.openDetails()
        }
    }
    Item {
        width: 1
        height: 14
    }
    PaneCard {
        width: pane.width
        spacing: 10
        Text {
            id: description
            objectName: "watchDescription"
            width: parent.width
            text: pane.panes.placeholder ? Tr.tr("No description from your provider yet.") : pane.panes.description
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: pane.tv ? 17 : 14
            lineHeight: 1.45
            wrapMode: Text.Wrap
            maximumLineCount: pane.panes.descriptionLines > 0 ? pane.panes.descriptionLines : 100000
            elide: pane.panes.descriptionLines > 0 ? Text.ElideRight : Text.ElideNone
        }
        TvButton {
            objectName: "moreButton"
            visible: pane.panes.moreButton !== "none"
            kind: "text"
            text: pane.panes.moreButton === "less" ? Tr.tr("Show less") : Tr.tr("Show more")
            onTapped: pane.session.togglePlot()
        }
        Flow {
            objectName: "watchGenres"
            visible: pane.panes.genres.length > 0
            width: parent.width
            spacing: 6
            Repeater {
                model: pane.panes.genres
                delegate: Rectangle {
                    id: chip
                    required property string modelData
                    width: chipText.implicitWidth + 20
                    height: chipText.implicitHeight + 8
                    radius: 20
                    color: Theme.alpha(Theme.text, 0.08)
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.modelData
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: pane.tv ? 15 : 12
                    }
                }
            }
        }
        Text {
            objectName: "watchDirectors"
            visible: text.length > 0
            width: parent.width
            text: pane.panes.directors
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: pane.tv ? 16 : 13
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "watchCast"
            visible: text.length > 0
            width: parent.width
            text: pane.panes.castLine
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: pane.tv ? 16 : 13
            wrapMode: Text.Wrap
        }
    }

    Component {
        id: copiesMenu
        PaneMenu {}
    }

    // qmllint disable compiler
    // The collections sheet's changes do not notify: the panes look again once it closes.
    function collections() {
        var sheet = Sheets.showCollectionsSheet(pane.panes.subjectKey)
        if (sheet)
            sheet.closed.connect(() => pane.panes.refresh())
    }
    function otherCopies(opener) {
        var entries = []
        for (var i = 0; i < pane.panes.copies.length; ++i)
            entries.push({ id: pane.panes.copies[i].key, title: pane.panes.copies[i].label })
        var sheet = Sheets.open(copiesMenu, { opener: opener, entries: entries })
        if (sheet)
            sheet.closed.connect(key => {
                if (key !== undefined)
                    pane.panes.playCopy(key)
            })
    }
    // qmllint enable compiler
}
