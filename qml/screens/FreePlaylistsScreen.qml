pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic as T
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens

// Public playlists of free channels, ticked across four tabs and added at once as one playlist
// source. Opened over another page; it asks to be closed by Back, its back button, or once the
// selection was added.
Rectangle {
    id: page
    objectName: "freePlaylistsScreen"
    property real textScale: 1
    readonly property alias model: lists
    readonly property bool tv: TvScope.tv
    signal closeRequested()

    color: Theme.bg

    FreePlaylistsModel {
        id: lists
        app: AppState
    }

    function add() {
        if (lists.selectedCount === 0)
            return
        if (!lists.needsConfirm) {
            lists.add()
            page.closeRequested()
            return
        }
        // qmllint disable compiler
        const sheet = Kit.host ? Kit.host.open(question, {}) : null
        if (sheet)
            sheet.closed.connect(result => {
                // A page closed meanwhile adds nothing.
                if (result === true && page && page.visible) {
                    lists.add()
                    page.closeRequested()
                }
            })
        // qmllint enable compiler
    }

    Component {
        id: question
        QuestionDialog {
            objectName: "bigListDialog"
            title: Tr.tr("This may take a while")
            message: lists.confirmText
            confirm: Tr.tr("Add anyway")
        }
    }

    Keys.onPressed: event => {
        if (RemoteKeys.isBack(event.key, Navigator.editable(page.Window.activeFocusItem))) {
            event.accepted = true
            page.closeRequested()
        }
    }

    TvSafe {
        anchors.fill: parent

        Item {
            id: topBar
            width: parent.width
            height: 64
            TvButton {
                id: backButton
                objectName: "freeBackButton"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                semanticsLabel: Tr.tr("Back")
                onTapped: page.closeRequested()
            }
            Text {
                anchors.left: backButton.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("Free public channels")
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: (page.tv ? 26 : 22) * page.textScale
                font.weight: Font.Bold
            }
        }

        Rectangle {
            id: notice
            x: 16
            anchors.top: topBar.bottom
            width: parent.width - 32
            height: noticeText.implicitHeight + 24
            radius: 12
            color: Theme.surface
            Text {
                id: noticeText
                x: 12
                y: 12
                width: parent.width - 24
                text: Tr.tr("These are public lists of free and publicly available channels kept by third parties (iptv-org and Free-TV). Kestrovane does not host them or check them. Some channels are offline or only work in some countries, and what you may watch depends on where you live. Tick the lists you want; they are combined into one library.")
                color: Theme.muted
                wrapMode: Text.Wrap
                lineHeight: 1.35
                font.family: Theme.textFont
                font.pixelSize: 14 * page.textScale
            }
        }

        ChipRow {
            id: tabs
            objectName: "freeTabs"
            anchors.top: notice.bottom
            anchors.topMargin: 4
            width: parent.width
            insets: 16
            labels: [Tr.tr("Categories"), Tr.tr("Countries"), Tr.tr("Languages"), Tr.tr("More")]
            selected: lists.tab
            onSelect: index => lists.tab = index
        }

        Item {
            id: body
            anchors.top: tabs.bottom
            anchors.bottom: bottomBar.top
            width: parent.width

            T.BusyIndicator {
                objectName: "countriesBusy"
                anchors.centerIn: parent
                visible: !lists.ready
                running: visible
            }

            Column {
                id: head
                x: 16
                width: parent.width - 32
                visible: lists.ready
                spacing: 4
                TvTextField {
                    id: search
                    objectName: "countrySearch"
                    visible: lists.searchable
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    hint: "Search countries"
                    onEdited: text => lists.filter = text
                    // The field starts empty each time the tab is shown, like the filter.
                    Connections {
                        target: lists
                        function onTabChanged() {
                            search.text = lists.filter
                        }
                    }
                }
                CheckRow {
                    objectName: "selectAllRow"
                    width: parent.width
                    bold: true
                    enabled: lists.shownCount > 0
                    title: lists.selectAllLabel
                    checked: lists.allShownSelected
                    onToggled: lists.toggleAll()
                }
            }

            ListView {
                id: listView
                objectName: "freeList"
                visible: lists.ready
                x: 16
                anchors.top: head.bottom
                anchors.topMargin: 4
                anchors.bottom: parent.bottom
                width: parent.width - 32
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                model: lists
                delegate: CheckRow {
                    required property int index
                    required property string listId
                    required property string name
                    required description
                    required checked
                    objectName: "list_" + listId
                    width: listView.width
                    title: name
                    onToggled: lists.toggle(index)
                }
            }
        }

        Rectangle {
            id: bottomBar
            anchors.bottom: parent.bottom
            width: parent.width
            height: 68
            color: Theme.surface
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.line
            }
            Text {
                objectName: "selectionText"
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: clearButton.left
                anchors.rightMargin: 8
                text: lists.selectedCount === 0 ? Tr.tr("Nothing selected") : lists.selectionText
                color: Theme.muted
                elide: Text.ElideRight
                font.family: Theme.textFont
                font.pixelSize: 15 * page.textScale
            }
            TvButton {
                id: clearButton
                objectName: "clearButton"
                anchors.right: addButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: lists.selectedCount > 0
                width: visible ? implicitWidth : 0
                text: Tr.tr("Clear")
                onTapped: lists.clear()
            }
            TvButton {
                id: addButton
                objectName: "addButton"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                kind: "filled"
                enabled: lists.selectedCount > 0
                opacity: enabled ? 1 : 0.4
                text: lists.addLabel.length > 0 ? lists.addLabel : Tr.tr("Add")
                onTapped: page.add()
            }
        }
    }

    // The first tab's chip takes the focus.
    function focusFirstTab() {
        const first = tabs.itemAtIndex(0)
        if (first)
            first.forceActiveFocus()
        else
            tabs.forceActiveFocus()
    }
    Component.onCompleted: page.focusFirstTab()
}
