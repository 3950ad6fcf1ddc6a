pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Settings

// The Network & metadata page of the settings: the User-Agent sent to providers, the connection
// test against the current provider, the user's own TMDB key, the OpenSubtitles key and account,
// and the poster look-up. Every change is stored at once.
FocusScope {
    id: page
    objectName: "networkPage"
    focus: true
    readonly property alias model: network
    readonly property bool tv: TvScope.tv

    NetworkPageModel {
        id: network
        settings: SettingsState
        app: AppState
        onMessage: text => Kit.toast(text)
    }

    // qmllint disable compiler
    function openDialog(component: Component, properties: var): var {
        return Kit.host ? Kit.host.open(component, properties) : null
    }
    // qmllint enable compiler
    function testConnection() {
        const test = network.startTest()
        if (test)
            page.openDialog(testDialog, { test: test })
    }

    Component {
        id: agentDialog
        UserAgentDialog {
            model: network
        }
    }
    Component {
        id: tmdbDialog
        TmdbKeyDialog {
            model: network
        }
    }
    Component {
        id: osDialog
        OpenSubtitlesDialog {
            model: network
        }
    }
    Component {
        id: testDialog
        ConnectionTestDialog {}
    }

    // A row with a clear button beside it while `clearable`; `name` names the row, and the button
    // after it with "ClearButton".
    component ClearableRow: Item {
        id: clearable
        property string name
        property alias row: settingsRow
        property bool clearable: false
        property string clearTip
        property alias icon: settingsRow.icon
        property alias title: settingsRow.title
        property alias subtitle: settingsRow.subtitle
        signal activated
        signal cleared
        implicitHeight: settingsRow.implicitHeight

        SettingsRow {
            id: settingsRow
            objectName: clearable.name
            width: clearable.clearable ? clearable.width - clearButton.width - 8 : clearable.width
            height: clearable.height
            onTapped: clearable.activated()
        }
        FocusSurface {
            id: clearButton
            objectName: clearable.name + "ClearButton"
            visible: clearable.clearable
            enabled: clearable.clearable
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            radius: 24
            semanticsLabel: clearable.clearTip
            onTapped: clearable.cleared()
            T.ToolTip.visible: clearButton.hovered
            T.ToolTip.text: clearable.clearTip

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: clearButton.focused ? Theme.focusColor : clearButton.hovered ? Theme.hoverColor : "transparent"
            }
            Icon {
                anchors.centerIn: parent
                name: "close"
                color: Theme.muted
            }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 8
            width: Math.min(flick.width - 16, 900)
            spacing: 2

            SettingsHeader {
                width: column.width
                text: "Requests"
            }
            ChoiceRow {
                objectName: "userAgentRow"
                width: column.width
                focus: true
                icon: "badge"
                title: Tr.tr("User-Agent")
                subtitle: Tr.tr("Some providers only answer familiar players. Try VLC if a source refuses to connect.")
                value: network.agentChoice
                options: network.agentOptions
                onChanged: v => {
                    if (network.chooseAgent(v))
                        page.openDialog(agentDialog, {})
                }
            }
            Text {
                objectName: "userAgentLine"
                visible: network.userAgent.length > 0
                // Under the row's title.
                x: 59
                width: column.width - 75
                topPadding: 4
                bottomPadding: 6
                text: network.userAgent
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            ActionRow {
                objectName: "testConnectionRow"
                width: column.width
                actionable: true
                icon: "network_check"
                title: Tr.tr("Test connection")
                subtitle: Tr.tr("Checks DNS, IPv4 and IPv6 and an HTTP request to your provider. No logins are shown.")
                onTapped: page.testConnection()
            }
            SettingsHeader {
                width: column.width
                text: "Movie & series details"
            }
            ClearableRow {
                id: tmdbEntry
                name: "tmdbRow"
                width: column.width
                icon: "movie"
                title: Tr.tr("TMDB API key")
                subtitle: Tr.tr(network.tmdbSubtitle)
                clearable: network.hasTmdbKey
                clearTip: Tr.tr("Remove key")
                onActivated: page.openDialog(tmdbDialog, {})
                onCleared: {
                    network.clearTmdbKey()
                    tmdbEntry.row.forceActiveFocus()
                }
            }
            ClearableRow {
                id: osEntry
                name: "openSubtitlesRow"
                width: column.width
                icon: "subtitles"
                title: Tr.tr("OpenSubtitles")
                subtitle: Tr.tr(network.osSubtitle)
                clearable: network.hasOsKey
                clearTip: Tr.tr("Remove")
                onActivated: page.openDialog(osDialog, {})
                onCleared: {
                    network.clearOsLogin()
                    osEntry.row.forceActiveFocus()
                }
            }
            SwitchRow {
                objectName: "postersRow"
                width: column.width
                icon: "image"
                title: Tr.tr("Fill in missing posters")
                subtitle: Tr.tr(network.postersSubtitle)
                value: network.realPosters
                onChanged: on => network.setRealPosters(on)
            }
            ActionRow {
                objectName: "keyPageRow"
                width: column.width
                actionable: true
                icon: "open_in_new"
                title: Tr.tr("Get a free TMDB key")
                subtitle: "themoviedb.org > " + Tr.tr("Settings") + " > " + Tr.tr("API")
                onTapped: network.openKeyPage()
            }
        }
    }
}
