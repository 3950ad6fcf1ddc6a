import QtQuick
import Kestrovane.Controls
import Kestrovane.Player
import Kestrovane.Sheets
import Kestrovane.Playerscreen
import Kestrovane.Cast

// The full-screen player page: the video on black, and over it the busy indicator, the error
// banner, the statistics, the typed channel number, the toast bar and the controls. The keys go
// to the session's key map; with the controls shown the arrows move between the buttons.
Rectangle {
    id: screen
    objectName: "playerScreen"
    property PlayerSession session: null
    // The sheet of the player open over the page (channel list, channel sheet, option sheet), and
    // the Cast sheet: they close with the page.
    property var playerSheet: null
    property var castSheetShown: null

    function closeSheets() {
        // qmllint disable compiler
        if (screen.playerSheet)
            screen.playerSheet.close(undefined)
        if (screen.castSheetShown)
            screen.castSheetShown.close(undefined)
        // qmllint enable compiler
        screen.playerSheet = null
        screen.castSheetShown = null
    }
    Component.onDestruction: screen.closeSheets()

    color: "black"
    focus: true
    Nav.trap: true
    // With the controls hidden the arrows seek and zap here instead of moving the focus.
    Nav.ownKeys: screen.session && !screen.session.controlsShown ? Nav.AllArrows : Nav.NoKeys

    Keys.onPressed: event => {
        if (screen.session)
            event.accepted = screen.session.handleKey(event.key, event.modifiers, event.isAutoRepeat)
    }

    // True when the focus is nowhere or on the up-next card (just hidden).
    function focusWasOnCard(): bool {
        for (var item = screen.Window.activeFocusItem; item; item = item.parent) {
            if (item === upNext)
                return true
        }
        return screen.Window.activeFocusItem === null
    }

    Binding {
        target: screen.session
        property: "covered"
        // qmllint disable compiler
        value: Kit.host !== null && Kit.host.count > 0
        // qmllint enable compiler
    }

    Connections {
        target: screen.session
        function onFocusPlayRequested() {
            focusPlay.restart()
        }
        function onFocusRootRequested() {
            if (upNext.visible)
                upNext.takeFocus()
            else
                screen.forceActiveFocus()
        }
        function onChannelListRequested() {
            // qmllint disable compiler
            var sheet = Kit.host ? Kit.host.open(channelList, { session: screen.session }) : null
            if (!sheet) {
                screen.session.sheetClosed()
                return
            }
            screen.playerSheet = sheet
            sheet.closed.connect(result => {
                if (screen.playerSheet === sheet)
                    screen.playerSheet = null
                if (screen.session) {
                    screen.session.sheetClosed()
                    if (result !== undefined && result !== screen.session.index)
                        screen.session.zapTo(result)
                }
            })
            // qmllint enable compiler
        }
        function onChannelMenuRequested(itemKey: string) {
            // qmllint disable compiler
            var sheet = Sheets.showChannelSheet(itemKey, false)
            if (!sheet) {
                screen.session.sheetClosed()
                return
            }
            screen.playerSheet = sheet
            sheet.closed.connect(() => {
                if (screen.playerSheet === sheet)
                    screen.playerSheet = null
                if (screen.session)
                    screen.session.sheetClosed()
            })
            // qmllint enable compiler
        }
    }

    // The option sheets the session asks for; the chosen row goes back to it when the sheet is gone.
    Connections {
        target: screen.session
        function onOptionSheetRequested() {
            // qmllint disable compiler
            var model = screen.session.optionSheet
            var sheet = Kit.host && model ? Kit.host.open(optionSheet, { model: model }) : null
            if (!sheet) {
                screen.session.optionSheetClosed(-1)
                return
            }
            screen.playerSheet = sheet
            sheet.closed.connect(result => {
                if (screen.playerSheet === sheet)
                    screen.playerSheet = null
                if (screen.session)
                    screen.session.optionSheetClosed(result === undefined ? -1 : result)
            })
            // qmllint enable compiler
        }
        function onMessageRequested(text: string) {
            Kit.toast(text)
        }
        function onClosedChanged() {
            if (screen.session && screen.session.closed)
                screen.closeSheets()
        }
    }
    Component {
        id: optionSheet
        OptionSheet {}
    }

    // After the frame that shows the controls, the Play / pause button takes the focus.
    Timer {
        id: focusPlay
        interval: 0
        onTriggered: {
            if (screen.session && screen.session.controlsShown && !overlay.playButton.activeFocus)
                overlay.playButton.forceActiveFocus()
        }
    }

    Component {
        id: channelList
        ChannelListSheet {}
    }

    // The Cast sheet over the page; once the device took the stream, playing here pauses and the
    // sheet closes (the page stays, and the sheet can be opened again to control the device).
    Component {
        id: castSheet
        CastSheet {}
    }
    Connections {
        target: screen.session
        function onCastRequested(live: bool, poster: string, title: string, url: string) {
            // qmllint disable compiler
            var sheet = Kit.host ? Kit.host.open(castSheet, { live: live, poster: poster, title: title, url: url }) : null
            if (!sheet)
                return
            screen.castSheetShown = sheet
            sheet.closed.connect(() => {
                if (screen.castSheetShown === sheet)
                    screen.castSheetShown = null
            })
            sheet.castStarted.connect(() => {
                if (!screen.session || screen.session.closed)
                    return
                screen.session.castStarted()
                sheet.close(undefined)
            })
            // qmllint enable compiler
        }
    }

    VideoItem {
        id: video
        objectName: "playerVideo"
        anchors.fill: parent
        controller: screen.session ? screen.session.controller : null
        shape: screen.session ? screen.session.shape : "auto"
    }

    // A tap that no control takes shows or hides the controls.
    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (screen.session)
                screen.session.toggleControls()
        }
    }

    BusyIndicatorRing {
        anchors.centerIn: parent
        visible: screen.session !== null && screen.session.buffering && !screen.session.hasError
    }

    Rectangle {
        id: errorBanner
        objectName: "playerError"
        visible: screen.session !== null && screen.session.hasError
        anchors.centerIn: parent
        width: Math.min(560, screen.width - 48)
        height: errorColumn.implicitHeight + 40
        radius: 16
        color: Qt.rgba(0, 0, 0, 0.8)
        Column {
            id: errorColumn
            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 8
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "error"
                size: 36
                color: "#ff3d71"
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Tr.tr("This can't be played")
                color: "white"
                font.pixelSize: 18
                font.bold: true
            }
            Text {
                objectName: "playerErrorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.session ? screen.session.errorMessage : ""
                color: "#8c8ca1"
                font.pixelSize: 14
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.session && screen.session.errorSuggestsDecoder
                      ? Tr.tr("Press Back to leave. If this keeps happening, try Settings > Playback > Decoder > Software.")
                      : Tr.tr("Press Back to leave.")
                color: "#8c8ca1"
                font.pixelSize: 12
            }
        }
    }

    Rectangle {
        objectName: "playerStats"
        visible: screen.session !== null && screen.session.showStats
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        width: statsText.implicitWidth + 24
        height: statsText.implicitHeight + 16
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.7)
        Text {
            id: statsText
            anchors.centerIn: parent
            text: screen.session ? screen.session.statsText : ""
            color: "white"
            font.family: "monospace"
            font.pixelSize: 12
            lineHeight: 1.4
        }
    }

    Rectangle {
        id: typedBox
        objectName: "playerTyped"
        visible: screen.session !== null && screen.session.typed.length > 0
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 24
        anchors.rightMargin: 28
        width: Math.min(360, Math.max(typedColumn.implicitWidth, 160)) + 32
        height: typedColumn.implicitHeight + 24
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.75)
        Column {
            id: typedColumn
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: typedBox.width - 32
            spacing: 2
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: screen.session ? screen.session.typed : ""
                color: "#ffb02e"
                font.pixelSize: 56
                font.weight: Font.ExtraBold
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: screen.session ? screen.session.typedName : ""
                color: "white"
                font.pixelSize: 16
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: Tr.tr("OK to go now")
                color: "#8c8ca1"
                font.pixelSize: 12
            }
        }
    }

    Rectangle {
        objectName: "playerToast"
        visible: screen.session !== null && screen.session.flashText.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 96
        width: Math.min(toastText.implicitWidth + 40, screen.width - 48)
        height: toastText.implicitHeight + 20
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.8)
        Text {
            id: toastText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, screen.width - 88)
            text: screen.session ? screen.session.flashText : ""
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }

    // The next episode's offer takes the focus when it shows, and gives it back when it goes.
    UpNextCard {
        id: upNext
        visible: screen.session !== null && screen.session.hasUpNext
        session: screen.session
    }
    Timer {
        id: focusUpNext
        interval: 0
        onTriggered: {
            if (upNext.visible && screen.session && !screen.session.covered && !screen.session.controlsShown)
                upNext.takeFocus()
        }
    }
    Connections {
        target: screen.session
        function onUpNextChanged() {
            // A sheet over the page keeps its focus; the card takes it when the sheet goes.
            if (!screen.session || screen.session.covered)
                return
            if (screen.session.hasUpNext)
                upNext.takeFocus()
            else if (screen.focusWasOnCard() && screen.session.controlsShown)
                overlay.playButton.forceActiveFocus()
            else if (screen.focusWasOnCard())
                screen.forceActiveFocus()
        }
        function onCoveredChanged() {
            if (screen.session && !screen.session.covered)
                focusUpNext.restart()
        }
    }

    SkipChip {
        visible: screen.session !== null && screen.session.hasSkip && !screen.session.controlsShown
                 && !screen.session.hasUpNext
        session: screen.session
    }

    ControlsOverlay {
        id: overlay
        objectName: "playerControls"
        anchors.fill: parent
        visible: screen.session !== null && screen.session.controlsShown
        session: screen.session
    }
}
