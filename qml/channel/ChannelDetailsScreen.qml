pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Details
import Kestrovane.Sheets
import Kestrovane.Channel

// The page of one live channel: the hero with its chips, what is on now, the buttons (Watch live
// focused on arrival), and four tabs: the day's programmes, the facts, the other copies and the
// similar channels. The model works everything out again whenever the application state changes.
Rectangle {
    id: page
    objectName: "channelDetailsScreen"
    required property ChannelPageModel model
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

    Connections {
        target: page.model
        function onProgrammeSheetRequested(programme: var) {
            Sheets.showProgrammeSheet(page.model.channelKey, programme, page.model.queueKeys())
        }
    }

    component Mark: Item {
        id: mark
        property string kind
        implicitWidth: kind === "now" ? nowText.implicitWidth : (kind.length > 0 ? 20 : 0)
        implicitHeight: 20
        Text {
            id: nowText
            anchors.verticalCenter: parent.verticalCenter
            visible: mark.kind === "now"
            text: Tr.tr("NOW")
            color: Theme.accent
            font.family: Theme.textFont
            font.pixelSize: 12
            font.weight: Font.ExtraBold
        }
        Icon {
            anchors.centerIn: parent
            visible: mark.kind !== "now" && mark.kind.length > 0
            size: 20
            name: mark.kind === "catchUp" ? "history" : mark.kind === "reminder" ? "notifications_active"
                                                                                    : "notifications_none"
            color: mark.kind === "upcoming" ? Theme.muted : Theme.accent
        }
    }

    // One channel of Other copies or Similar channels.
    component ChannelLine: FocusSurface {
        id: line
        required property var modelData
        // qmllint disable compiler
        readonly property string key: line.modelData.key
        readonly property string title: line.modelData.name
        readonly property string quality: line.modelData.quality
        // qmllint enable compiler
        width: parent ? parent.width : 0
        implicitHeight: (line.quality.length > 0 ? 64 : 52) + 2 * line.ringWidth
        radius: 10
        semanticsLabel: line.title
        onTapped: page.model.openChannel(line.key)
        onFocusChange: focused => {
            if (focused)
                page.reveal(line)
        }
        Rectangle {
            anchors.fill: parent
            radius: line.innerRadius
            color: line.hovered ? Theme.hoverColor : "transparent"
        }
        Icon {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "live_tv"
            color: Theme.accent
        }
        Column {
            x: 52
            width: parent.width - 64
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: line.title
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                visible: line.quality.length > 0
                text: line.quality
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 13
            }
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
                    objectName: "channelHero"
                    width: parent.width
                    title: page.model.name
                    poster: page.model.logo
                    facts: page.model.chips
                    onBack: Pages.pop()
                }

                Column {
                    id: upper
                    x: 20
                    width: parent.width - 40
                    topPadding: 16
                    spacing: 6

                    // On now.
                    Row {
                        visible: page.model.hasNow
                        width: parent.width
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: liveText.implicitWidth + 12
                            height: liveText.implicitHeight + 4
                            radius: 4
                            color: "#E53935"
                            Text {
                                id: liveText
                                anchors.centerIn: parent
                                text: Tr.tr("LIVE")
                                color: "white"
                                font.family: Theme.textFont
                                font.pixelSize: 11
                                font.weight: Font.ExtraBold
                            }
                        }
                        Text {
                            objectName: "nowTitle"
                            width: parent.width - liveText.implicitWidth - 22
                            text: page.model.nowTitle
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pixelSize: 20
                            font.weight: Font.ExtraBold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    Text {
                        objectName: "nowLine"
                        visible: page.model.hasNow
                        width: parent.width
                        text: page.model.nowLine
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                    Text {
                        visible: page.model.hasNow && page.model.nowDescription.length > 0
                        width: parent.width
                        text: page.model.nowDescription
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        lineHeight: 1.35
                    }
                    Item {
                        visible: page.model.hasNow
                        width: 1
                        height: 8
                    }

                    Flow {
                        objectName: "channelButtons"
                        width: parent.width
                        spacing: 10
                        Nav.group: true
                        TvButton {
                            objectName: "watchLiveButton"
                            kind: "filled"
                            icon: "live_tv"
                            text: Tr.tr("Watch live")
                            autofocus: true
                            onTapped: page.model.watchLive()
                        }
                        TvButton {
                            objectName: "startOverButton"
                            visible: page.model.canStartOver
                            kind: "outlined"
                            icon: "history"
                            text: Tr.tr("From the start")
                            onTapped: page.model.startOver()
                        }
                        TvButton {
                            objectName: "myListButton"
                            kind: "outlined"
                            icon: page.model.favourite ? "star" : "star_border"
                            text: page.model.favourite ? Tr.tr("In My list") : Tr.tr("My list")
                            onTapped: page.model.toggleFavourite()
                        }
                        TvButton {
                            objectName: "collectionButton"
                            kind: "outlined"
                            icon: "bookmark"
                            text: Tr.tr("Collection")
                            onTapped: Sheets.showCollectionsSheet(page.model.channelKey)
                        }
                        TvButton {
                            objectName: "optionsButton"
                            kind: "outlined"
                            icon: "tune"
                            text: Tr.tr("Channel options")
                            onTapped: Sheets.showChannelSheet(page.model.channelKey, false)
                        }
                    }
                }

                DetailTabs {
                    objectName: "channelTabs"
                    width: parent.width
                    labels: [Tr.tr("Today"), Tr.tr("Details"), Tr.tr("Other copies"), Tr.tr("Similar channels")]
                    selected: page.model.tab
                    onSelect: index => page.model.tab = index
                }

                Column {
                    objectName: "tabBody"
                    x: 20
                    width: parent.width - 40
                    spacing: 8

                    // Today.
                    EmptyText {
                        visible: page.model.tab === 0 && page.model.programmes.length === 0
                        width: parent.width
                        text: Tr.tr("No guide for this channel. Load a TV guide in Settings > Source & library.")
                    }
                    Repeater {
                        model: page.model.tab === 0 ? page.model.programmes : []
                        delegate: FocusSurface {
                            id: row
                            required property var modelData
                            required property int index
                            // qmllint disable compiler
                            readonly property string title: row.modelData.title
                            readonly property string time: row.modelData.time
                            readonly property string description: row.modelData.description
                            readonly property string mark: row.modelData.mark
                            // qmllint enable compiler
                            width: parent ? parent.width : 0
                            implicitHeight: Math.max(rowText.implicitHeight, 20) + 24 + 2 * row.ringWidth
                            radius: 10
                            semanticsLabel: row.title
                            onTapped: page.model.activateProgramme(row.index)
                            onFocusChange: focused => {
                                if (focused)
                                    page.reveal(row)
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: row.innerRadius
                                color: row.mark === "now" ? Theme.alpha(Theme.accent, 0.18)
                                                          : Theme.alpha(Theme.text, row.hovered ? 0.1 : 0.06)
                            }
                            Text {
                                x: 12
                                y: 12
                                width: 84
                                text: row.time
                                color: Theme.muted
                                font.family: Theme.textFont
                                font.pixelSize: 14
                                font.weight: Font.Bold
                            }
                            Column {
                                id: rowText
                                x: 96
                                y: 12
                                width: parent.width - 96 - 12 - markItem.width - 12
                                spacing: 2
                                Text {
                                    width: parent.width
                                    text: row.title
                                    color: Theme.text
                                    font.family: Theme.textFont
                                    font.pixelSize: 15
                                    font.weight: Font.Bold
                                    elide: Text.ElideRight
                                }
                                Text {
                                    width: parent.width
                                    visible: row.description.length > 0
                                    text: row.description
                                    color: Theme.muted
                                    font.family: Theme.textFont
                                    font.pixelSize: 13
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                            }
                            Mark {
                                id: markItem
                                kind: row.mark
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }

                    // Details.
                    DetailsHeading {
                        visible: page.model.tab === 1
                        width: parent.width
                        text: Tr.tr("Channel")
                    }
                    FactsTable {
                        objectName: "channelFacts"
                        visible: page.model.tab === 1
                        width: parent.width
                        rows: page.model.facts
                    }

                    // Other copies.
                    EmptyText {
                        visible: page.model.tab === 2 && page.model.copies.length === 0
                        width: parent.width
                        text: Tr.tr("No other copies of this channel in your library.")
                    }
                    Repeater {
                        model: page.model.tab === 2 ? page.model.copies : []
                        delegate: ChannelLine {}
                    }

                    // Similar channels.
                    EmptyText {
                        visible: page.model.tab === 3 && page.model.similar.length === 0
                        width: parent.width
                        text: Tr.tr("No other channels in this category.")
                    }
                    Repeater {
                        model: page.model.tab === 3 ? page.model.similar : []
                        delegate: ChannelLine {}
                    }
                }
            }
        }
    }
}
