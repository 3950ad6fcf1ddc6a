pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Sheets
import Kestrovane.Discover

// What is trending, popular and top rated on the film-data service, as rows of poster cards that
// say whether the library has each title. A title of the library opens its page; any other opens a
// short sheet about it. "Only what I have" keeps the titles of the library. Pushed as a page; Back
// closes it. The first card (else "Try again", else the chip, else Back) takes the focus on
// arrival, and again when the lists arrive while the focus still rests where it was put.
Rectangle {
    id: page
    objectName: "discoverScreen"
    readonly property alias model: vm
    readonly property alias rows: rows
    readonly property bool tv: TvScope.tv
    // Where the page put the focus itself (arrival, or the lists arriving).
    property Item placed: null
    // The arrows stay on this page (the screens under it stay where they are).
    Nav.trap: true

    color: Theme.bg

    DiscoverModel {
        id: vm
        onStatusChanged: page.replaceSoon()
        // Other rows show from the top.
        onRowsChanged: {
            rows.positionViewAtBeginning()
            page.replaceSoon()
        }
    }

    Component.onCompleted: arrival.start()
    Timer {
        id: arrival
        interval: 0
        onTriggered: page.placeFocus()
    }
    // The page changed under a focus the user has not moved: it goes to the new first control.
    function replaceSoon() {
        const focused = page.Window.activeFocusItem
        if (focused === null || focused === page.placed || !focused.visible)
            arrival.restart()
    }
    function placeFocus() {
        const target = page.focusTarget()
        target.forceActiveFocus()
        page.placed = target
    }
    // The first card, else "Try again", else the chip, else Back.
    function focusTarget(): Item {
        if (vm.status === DiscoverModel.NoKey)
            return backButton
        if (vm.status === DiscoverModel.Failed)
            return retryButton
        const card = page.firstCard()
        return card !== null ? card : ownedChip
    }
    function firstCard(): Item {
        if (vm.status !== DiscoverModel.Shown || rows.count === 0)
            return null
        rows.currentIndex = 0
        rows.positionViewAtBeginning()
        rows.forceLayout()
        const row = rows.itemAtIndex(0) as DiscoverRow
        return row ? row.cardAt(0) : null
    }

    Component {
        id: aboutSheet
        AboutSheet {}
    }
    TvSafe {
        anchors.fill: parent

        Item {
            id: topBar
            objectName: "discoverTopBar"
            width: parent.width
            height: page.tv ? 72 : 64

            TvButton {
                id: backButton
                objectName: "backButton"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                semanticsLabel: Tr.tr("Back")
                onTapped: Pages.pop()
            }
            Text {
                objectName: "pageTitle"
                anchors.left: backButton.right
                anchors.leftMargin: 12
                anchors.right: ownedChip.visible ? ownedChip.left : parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("Discover")
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: page.tv ? 26 : 22
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            FocusSurface {
                id: ownedChip
                objectName: "ownedChip"
                readonly property bool chosen: vm.ownedOnly
                visible: vm.status !== DiscoverModel.NoKey
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: chipText.implicitWidth + 32 + 2 * ringWidth
                height: 40
                radius: 22
                semanticsLabel: chipText.text
                fill: chosen ? Theme.accent : Theme.washColor
                onTapped: vm.ownedOnly = !vm.ownedOnly
                Rectangle {
                    anchors.fill: parent
                    radius: ownedChip.innerRadius + 2
                    color: ownedChip.fill
                }
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: Tr.tr("Only what I have")
                    color: ownedChip.chosen ? Theme.onAccent : Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    font.weight: ownedChip.chosen ? Font.Bold : Font.Medium
                }
            }
        }

        Item {
            id: body
            anchors.top: topBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            Text {
                objectName: "keyNote"
                visible: vm.status === DiscoverModel.NoKey
                anchors.fill: parent
                anchors.margins: 24
                text: Tr.tr("Discover needs a TMDB key. Add yours in Settings > Network & metadata.")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 15
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            T.BusyIndicator {
                objectName: "discoverBusy"
                anchors.centerIn: parent
                visible: vm.status === DiscoverModel.Loading
                running: visible
            }

            Column {
                objectName: "failure"
                visible: vm.status === DiscoverModel.Failed
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                Text {
                    width: parent.width
                    text: Tr.tr("Could not load TMDB.")
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
                TvButton {
                    id: retryButton
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Tr.tr("Try again")
                    onTapped: vm.retry()
                }
            }

            ListView {
                id: rows
                objectName: "discoverRows"
                visible: vm.status === DiscoverModel.Shown
                anchors.fill: parent
                clip: true
                model: vm
                bottomMargin: 32
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 600
                delegate: DiscoverRow {
                    width: rows.width
                    onAbout: texts => Sheets.open(aboutSheet, texts)
                }
            }
        }
    }
}
