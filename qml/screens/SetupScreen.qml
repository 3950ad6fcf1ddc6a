pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic as T
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens

// Where a provider is added: an Xtream Codes account or a playlist address typed into the form,
// public free playlists, or the demo; the providers saved before, to pick another, give a missing
// password or delete one. The screen owns no data: the application state's notifications change
// it (a load that succeeds makes the window show the shell). While a load runs only a progress
// circle shows; the typed form stays as it was, also after a failure.
Rectangle {
    id: screen
    objectName: "setupScreen"
    property real textScale: 1
    // Dialogs of other parts of the application, when they are there: `phoneSetup` completes
    // (closed(result)) with a source record {name, type, url, user, pass} or nothing; `syncSignIn`
    // signs in to the sync account. Without them their buttons do not show.
    property Component phoneSetup: null
    property Component syncSignIn: null
    readonly property alias form: form
    readonly property bool tv: TvScope.tv
    readonly property bool loading: AppState.loading
    readonly property bool browsing: screen.freePage !== null

    color: Theme.bg

    SetupForm {
        id: form
        app: AppState
    }

    // qmllint disable compiler
    function openSheet(component: Component, properties: var): var {
        return Kit.host ? Kit.host.open(component, properties) : null
    }
    function test() {
        const address = form.testAddress()
        if (address.length === 0) {
            Kit.toast(Tr.tr("Enter a server address first."))
            return
        }
        screen.openSheet(connectionDialog, { address: address, host: form.hostOf(address) })
    }
    function chooseSource(name: string) {
        if (form.openSource(name))
            return
        const sheet = screen.openSheet(passwordDialog, { sourceName: name })
        if (sheet)
            sheet.closed.connect(result => {
                if (typeof result === "string" && result.length > 0)
                    form.setSourcePassword(name, result)
            })
    }
    function setUpFromPhone() {
        const sheet = screen.openSheet(screen.phoneSetup, {})
        if (sheet)
            sheet.closed.connect(result => {
                if (result && typeof result === "object")
                    form.addRecord(result)
            })
    }
    // qmllint enable compiler

    Component {
        id: connectionDialog
        ConnectionDialog {}
    }
    Component {
        id: passwordDialog
        SourcePasswordDialog {}
    }

    Column {
        objectName: "loadingView"
        anchors.centerIn: parent
        visible: screen.loading && !screen.browsing
        spacing: 16
        T.BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Text {
            text: Tr.tr("Loading your library…")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 16 * screen.textScale
        }
    }

    TvSafe {
        anchors.fill: parent
        visible: !screen.loading && !screen.browsing

        RevealFlick {
            id: flick
            objectName: "setupFlick"
            anchors.fill: parent
            contentHeight: column.implicitHeight + 48

            Column {
                id: column
                objectName: "setupColumn"
                y: 24
                width: Math.min(460, flick.width - 48)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Tr.tr("KESTROVANE")
                    color: Theme.accent
                    font.family: Theme.textFont
                    font.pixelSize: 34 * screen.textScale
                    font.weight: Font.Black
                    font.letterSpacing: 4
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Tr.tr("Bring your own provider. We just play it.")
                    color: Theme.muted
                    wrapMode: Text.Wrap
                    font.family: Theme.textFont
                    font.pixelSize: 15 * screen.textScale
                }
                TvButton {
                    objectName: "phoneButton"
                    visible: screen.phoneSetup !== null
                    width: parent.width
                    kind: "outlined"
                    icon: "smartphone"
                    text: Tr.tr("Set up from your phone")
                    autofocus: screen.tv && visible
                    onTapped: screen.setUpFromPhone()
                }
                Text {
                    visible: screen.phoneSetup !== null
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Tr.tr("or enter it here")
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 14 * screen.textScale
                }
                Text {
                    objectName: "setupError"
                    visible: text.length > 0
                    width: parent.width
                    text: AppState.error
                    color: Theme.accent
                    wrapMode: Text.Wrap
                    font.family: Theme.textFont
                    font.pixelSize: 15 * screen.textScale
                    font.weight: Font.DemiBold
                }
                Column {
                    objectName: "savedSources"
                    visible: form.sources.length > 0
                    width: parent.width
                    spacing: 4
                    Repeater {
                        model: form.sources
                        SavedSourceRow {
                            width: column.width
                            onChosen: name => screen.chooseSource(name)
                            onRemoved: name => form.removeSource(name)
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.line
                    }
                }
                Row {
                    objectName: "typeChoice"
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: [{ type: "xtream", label: "Xtream" }, { type: "m3u", label: "M3U" }]
                        FocusSurface {
                            id: segment
                            required property int index
                            required property var modelData
                            // qmllint disable compiler
                            readonly property string type: String(modelData.type)
                            readonly property string label: Tr.tr(String(modelData.label))
                            // qmllint enable compiler
                            readonly property bool chosen: form.type === type
                            objectName: "type_" + type
                            width: (column.width - 8) / 2
                            height: screen.tv ? 52 : 44
                            radius: 22
                            semanticsLabel: label
                            fill: segment.chosen ? Theme.accent : Theme.washColor
                            autofocus: index === 0 && (!screen.tv || screen.phoneSetup === null)
                            onTapped: form.type = segment.type
                            Rectangle {
                                anchors.fill: parent
                                radius: segment.innerRadius
                                color: segment.fill
                            }
                            Text {
                                anchors.centerIn: parent
                                text: segment.label
                                color: segment.chosen ? Theme.onAccent : Theme.text
                                font.family: Theme.textFont
                                font.pixelSize: 15 * screen.textScale
                                font.weight: segment.chosen ? Font.Bold : Font.Medium
                            }
                        }
                    }
                }
                FormField {
                    objectName: "nameField"
                    label: "Name"
                    value: form.name
                    onValueEdited: text => form.name = text
                }
                FormField {
                    objectName: "addressField"
                    label: form.addressLabel
                    value: form.address
                    inputMethodHints: Qt.ImhUrlCharactersOnly
                    onValueEdited: text => form.address = text
                }
                FormField {
                    objectName: "userField"
                    visible: form.xtream
                    label: "Username"
                    value: form.user
                    inputMethodHints: Qt.ImhNoAutoUppercase
                    onValueEdited: text => form.user = text
                }
                FormField {
                    objectName: "passwordField"
                    visible: form.xtream
                    label: "Password"
                    obscured: true
                    value: form.password
                    onValueEdited: text => form.password = text
                }
                TvButton {
                    id: connectButton
                    objectName: "connectButton"
                    width: parent.width
                    kind: "filled"
                    text: Tr.tr("Connect")
                    onTapped: form.connectProvider()
                }
                Column {
                    width: parent.width
                    spacing: 4
                    TvButton {
                        objectName: "testButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Tr.tr("Test connection")
                        onTapped: screen.test()
                    }
                    TvButton {
                        id: freeButton
                        objectName: "freeButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Tr.tr("Browse free public channels")
                        onTapped: screen.openFree()
                    }
                    TvButton {
                        objectName: "syncButton"
                        visible: screen.syncSignIn !== null && !SyncState.signedIn
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Tr.tr("Use my sync account")
                        onTapped: screen.openSheet(screen.syncSignIn, {})
                    }
                    TvButton {
                        objectName: "demoModeButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Tr.tr("Try demo mode")
                        onTapped: form.tryDemo()
                    }
                }
            }
        }
    }

    // The free playlists picker, over the form while it is open (a new one each time).
    property FreePlaylistsScreen freePage: null
    function openFree() {
        screen.freePage = freeComponent.createObject(screen, { textScale: screen.textScale }) as FreePlaylistsScreen
    }
    function closeFree() {
        if (!screen.freePage)
            return
        screen.freePage.destroy()
        screen.freePage = null
        if (!screen.loading)
            freeButton.forceActiveFocus()
    }
    Component {
        id: freeComponent
        FreePlaylistsScreen {
            anchors.fill: parent
            onCloseRequested: screen.closeFree()
        }
    }

    // The control that held the focus when a load started gets it back when the form shows again.
    property Item focusBeforeLoad: null
    function restoreFocus() {
        const back = screen.focusBeforeLoad && screen.focusBeforeLoad.visible ? screen.focusBeforeLoad : connectButton
        back.forceActiveFocus()
    }
    onLoadingChanged: {
        if (screen.loading)
            screen.focusBeforeLoad = screen.Window.activeFocusItem
        else if (!screen.browsing)
            screen.restoreFocus()
    }

    // A field of the form: shows `value` and tells each edit; the form may set the value itself
    // (a pasted link taken apart).
    component FormField: TvTextField {
        id: field
        property string value
        signal valueEdited(string text)
        width: parent ? parent.width : 0
        onValueChanged: {
            if (field.text !== field.value)
                field.text = field.value
        }
        Component.onCompleted: field.text = field.value
        onEdited: text => field.valueEdited(text)
    }
}
