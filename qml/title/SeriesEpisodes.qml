pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Title

// The Episodes tab: "Loading episodes…" or the provider's empty answer, else the season chips (with
// more than one season), the season's count line with its Mark season button, and one row per
// episode of the season on screen.
Column {
    id: tab
    required property SeriesPageModel model
    // Asks the page to scroll the item into view.
    signal reveal(Item item)
    spacing: 8

    Text {
        objectName: "episodesEmpty"
        visible: tab.model.emptyText.length > 0
        width: tab.width
        topPadding: 16
        text: tab.model.emptyText
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }
    ChipRow {
        objectName: "seasonChips"
        visible: tab.model.seasonLabels.length > 1
        width: tab.width
        labels: tab.model.seasonLabels
        selected: tab.model.seasonIndex
        // Coming down from the tabs lands on the season on screen.
        currentIndex: tab.model.seasonIndex
        onSelect: index => tab.model.chooseSeason(index)
    }
    Item {
        visible: tab.model.seasonLine.length > 0
        width: tab.width
        height: Math.max(countLine.implicitHeight, markButton.height)
        Text {
            id: countLine
            objectName: "seasonLine"
            width: parent.width - markButton.width - 12
            anchors.verticalCenter: parent.verticalCenter
            text: tab.model.seasonLine
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        TvButton {
            id: markButton
            objectName: "markSeasonButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            kind: "text"
            icon: tab.model.seasonWatched ? "visibility_off" : "check_circle"
            text: tab.model.seasonWatched ? Tr.tr("Mark season not watched") : Tr.tr("Mark season watched")
            onTapped: tab.model.markSeason()
        }
    }
    // By count, so that the rows stay (and keep the focus) when only their marks change.
    Repeater {
        model: tab.model.rows.length
        delegate: EpisodeRow {
            id: row
            required property int index
            objectName: "episodeRow" + index
            // qmllint disable compiler
            entry: tab.model.rows[row.index] ?? ({})
            // qmllint enable compiler
            onPlay: i => tab.model.playEpisode(i)
            onToggleMark: i => tab.model.toggleWatched(i)
            onFocusChange: focused => {
                if (focused)
                    tab.reveal(row)
            }
        }
    }
}
