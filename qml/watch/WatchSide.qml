pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets
import Kestrovane.Watch

// The side pane of a film or an episode: the season's episodes under "Episodes" with the season
// picker, then the related titles under "More like this".
Column {
    id: pane
    required property WatchSession session
    required property WatchPanes panes
    property bool tv: TvScope.tv
    spacing: 0

    Item {
        visible: pane.panes.episodes.length > 0
        width: pane.width
        height: Math.max(episodesHeading.implicitHeight, seasonPicker.visible ? seasonPicker.height : 0) + 8
        Text {
            id: episodesHeading
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.tr("Episodes")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: pane.tv ? 21 : 17
            font.weight: Font.ExtraBold
        }
        Pill {
            id: seasonPicker
            objectName: "seasonPicker"
            visible: pane.panes.seasonLabels.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "expand_more"
            label: pane.panes.seasonLabels[pane.panes.seasonIndex] ?? ""
            onTapped: pane.pickSeason()
        }
    }
    // By count, so that the tiles stay (and keep the focus) when only their marks change.
    Repeater {
        model: pane.panes.episodes.length
        delegate: EpisodeTile {
            id: episodeTile
            required property int index
            objectName: "episodeTile" + index
            width: pane.width
            // qmllint disable compiler
            entry: pane.panes.episodes[episodeTile.index] ?? ({})
            // qmllint enable compiler
            onTapped: pane.panes.playEpisode(episodeTile.key)
        }
    }
    Item {
        visible: pane.panes.episodes.length > 0
        width: 1
        height: 12
    }
    Text {
        width: pane.width
        bottomPadding: 8
        text: Tr.tr("More like this")
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: pane.tv ? 21 : 17
        font.weight: Font.ExtraBold
    }
    Text {
        objectName: "relatedEmpty"
        visible: pane.panes.related.length === 0
        width: pane.width
        text: Tr.tr("Nothing else in this category.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: pane.tv ? 17 : 14
        wrapMode: Text.Wrap
    }
    Repeater {
        model: pane.panes.related.length
        delegate: RelatedTile {
            id: relatedTile
            required property int index
            objectName: "relatedTile" + index
            width: pane.width
            // qmllint disable compiler
            entry: pane.panes.related[relatedTile.index] ?? ({})
            // qmllint enable compiler
            onTapped: pane.panes.openRelated(relatedTile.key)
        }
    }

    Component {
        id: seasonMenu
        PaneMenu {}
    }

    // qmllint disable compiler
    function pickSeason() {
        let entries = new Array(0)
        for (var i = 0; i < pane.panes.seasonLabels.length; ++i)
            entries.push({ id: i, title: pane.panes.seasonLabels[i] })
        var sheet = Sheets.open(seasonMenu, { opener: seasonPicker, entries: entries,
                                              current: Math.max(0, pane.panes.seasonIndex) })
        if (sheet)
            sheet.closed.connect(index => {
                if (index !== undefined)
                    pane.panes.chooseSeason(index)
            })
    }
    // qmllint enable compiler
}
