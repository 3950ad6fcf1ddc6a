pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Deck

// The home of the deck layout: the library's films and series dealt one at a time as a fanned
// stack of cards. Left skips the top card ("Not tonight"), Up saves it to My List, Down opens its
// details and OK plays it; the view itself takes these keys, also while one of its buttons has
// the focus. Wide (TV mode or a window at least 800 wide): the info panel, the cards and a column
// of key buttons; narrow: the cards, the reason and three round buttons. When the cards run out,
// the end card offers a new deck.
FocusScope {
    id: home
    objectName: "deckHome"
    focus: true

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property color ink: "#10142E"

    DeckHomeModel {
        id: vm
    }

    // The arrows come to the view's own handler, which hands those it does not take to the
    // directional traversal.
    Nav.ownKeys: Nav.AllArrows

    Keys.onPressed: event => {
        const focused = home.Window.activeFocusItem
        const onButton = focused !== null && focused !== home
        if (vm.key(event.key, onButton)) {
            event.accepted = true
            return
        }
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return
        const arrows = [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down]
        const arrow = arrows.indexOf(event.key)
        if (arrow >= 0) {
            const dirs = [Navigator.Left, Navigator.Right, Navigator.Up, Navigator.Down]
            event.accepted = Navigator.move(focused, dirs[arrow]) || (!onButton && Navigator.focusFirst(body))
        } else if (onButton && RemoteKeys.isActivate(event.key)) {
            event.accepted = true
            const button = focused as FocusSurface
            if (button && !event.isAutoRepeat)
                button.tapped()
        }
    }

    // In TV mode the view holds the focus on arrival; a home built behind another tab (a look
    // chosen in Settings) leaves it where it is.
    Component.onCompleted: {
        if (TvScope.tv && home.visible)
            home.forceActiveFocus()
    }

    // When the cards run out or a new deck is dealt, the buttons that had the focus hide with
    // their body: the focus goes to the first button of the body that shows. (In TV mode the view
    // itself may hold the focus.)
    function refocus() {
        const focused = home.Window.activeFocusItem
        if (home.activeFocus && (focused === home ? !TvScope.tv : !focused.visible))
            Navigator.focusFirst(body)
    }
    Timer {
        id: refocusLater
        interval: 0
        onTriggered: home.refocus()
    }
    Connections {
        target: vm
        function onHasTopChanged() {
            refocusLater.restart()
        }
    }

    // The background: from the surface colour a little above the middle out to the page colour.
    Canvas {
        id: backdrop
        anchors.fill: parent
        readonly property color inner: Theme.surface
        readonly property color outer: Theme.bg
        onInnerChanged: requestPaint()
        onOuterChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            var cx = width / 2
            var cy = height * 0.42
            var r = Math.max(width, height) * 0.75
            var g = ctx.createRadialGradient(cx, cy, 0, cx, cy, r)
            g.addColorStop(0, backdrop.inner)
            g.addColorStop(1, backdrop.outer)
            ctx.fillStyle = g
            ctx.fillRect(0, 0, width, height)
        }
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.bottomMargin: progress.visible ? progress.height + 16 : 0

        // Wide: info panel 26, cards 46, keys 22.
        RowLayout {
            id: wideBody
            objectName: "deckWide"
            anchors.fill: parent
            anchors.leftMargin: 32
            anchors.rightMargin: 32
            anchors.topMargin: 24
            spacing: 0
            visible: vm.hasTop && home.wide

            Flickable {
                id: info
                objectName: "deckInfo"
                // Above the card just passed, which leans out of the card area over this column.
                z: 1
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: 26
                contentHeight: infoColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: infoColumn
                    width: info.width
                    spacing: 12
                    y: Math.max(0, (info.height - implicitHeight) / 2)

                    Text {
                        width: parent.width
                        text: Tr.tr("PICKED FOR YOU")
                        color: Theme.accent2
                        font.family: Theme.textFont
                        font.pixelSize: 13
                        font.bold: true
                        font.letterSpacing: 3
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "deckName"
                        width: parent.width
                        text: vm.name
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: 30
                        font.bold: true
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "deckInfoLine"
                        width: parent.width
                        text: vm.infoLine
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: 15
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        objectName: "deckReason"
                        visible: vm.reason.length > 0
                        width: Math.min(parent.width, reasonText.implicitWidth + 28)
                        height: reasonText.implicitHeight + 12
                        radius: 20
                        color: Theme.alpha(Theme.text, 0.14)
                        border.width: 1
                        border.color: Theme.alpha(Theme.text, 0.4)
                        Text {
                            id: reasonText
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, parent.width - 28)
                            text: vm.reason
                            color: Theme.text
                            font.family: Theme.textFont
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                    }
                    Text {
                        objectName: "deckPlot"
                        width: parent.width
                        visible: vm.plot.length > 0
                        text: vm.plot
                        color: Theme.muted
                        font.family: Theme.textFont
                        font.pixelSize: 14
                        lineHeight: 1.2
                        wrapMode: Text.Wrap
                        maximumLineCount: 12
                        elide: Text.ElideRight
                    }
                }
            }

            DeckArea {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: 46
                model: vm
                visible: home.wide
            }

            Item {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: 22

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(parent.width, 240)
                    anchors.right: parent.right
                    spacing: 12

                    DeckKey {
                        objectName: "deckSkipKey"
                        width: parent.width
                        glyph: "◀"
                        label: Tr.tr("Not tonight")
                        onTapped: vm.skip()
                    }
                    DeckKey {
                        objectName: "deckPlayKey"
                        width: parent.width
                        glyph: "OK"
                        label: Tr.tr("Play")
                        primary: true
                        onTapped: vm.play()
                    }
                    DeckKey {
                        objectName: "deckSaveKey"
                        width: parent.width
                        glyph: "▲"
                        label: Tr.tr("Save")
                        onTapped: vm.save()
                    }
                    DeckKey {
                        objectName: "deckDetailsKey"
                        width: parent.width
                        glyph: "▼"
                        label: Tr.tr("Details")
                        onTapped: vm.details()
                    }
                }
            }
        }

        // Narrow: the cards, the reason, three round buttons.
        ColumnLayout {
            id: narrowBody
            objectName: "deckNarrow"
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            visible: vm.hasTop && !home.wide

            DeckArea {
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: vm
                visible: !home.wide
            }
            Text {
                objectName: "deckNarrowReason"
                Layout.fillWidth: true
                text: vm.reason
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 22

                DeckRound {
                    objectName: "deckSkipRound"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "close"
                    label: Tr.tr("Not tonight")
                    onTapped: vm.skip()
                }
                DeckRound {
                    objectName: "deckPlayRound"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "play_arrow"
                    label: Tr.tr("Play")
                    primary: true
                    onTapped: vm.play()
                }
                DeckRound {
                    objectName: "deckSaveRound"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "add"
                    label: Tr.tr("Save")
                    onTapped: vm.save()
                }
            }
        }

        // The end card: the deck is empty or used up.
        Column {
            id: endCard
            objectName: "deckEnd"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 560)
            spacing: 14
            visible: !vm.hasTop

            Text {
                objectName: "deckEndTitle"
                width: parent.width
                text: vm.endTitle
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: home.wide ? 30 : 24
                font.bold: true
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                objectName: "deckEndText"
                width: parent.width
                text: vm.endText
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 15
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Item {
                width: 1
                height: 6
            }
            Flow {
                id: endKeys
                // Centred: as wide as the keys that fit on one line.
                readonly property real oneLine: 190 + (vm.canForget ? 10 + 230 : 0)
                width: Math.min(parent.width, oneLine)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10

                DeckKey {
                    objectName: "deckNewKey"
                    width: 190
                    glyph: "↻"
                    label: Tr.tr("New deck")
                    primary: true
                    onTapped: vm.newDeck()
                }
                DeckKey {
                    objectName: "deckForgetKey"
                    width: 230
                    visible: vm.canForget
                    glyph: "✕"
                    label: Tr.tr("Forget my skips")
                    onTapped: vm.forgetSkips()
                }
            }
        }
    }

    // The progress row: a mark per card (the top card's wider, in the accent) and "3 of 12".
    Row {
        id: progress
        objectName: "deckProgress"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        spacing: 6
        visible: vm.hasTop

        Repeater {
            model: vm.count
            Rectangle {
                required property int index
                anchors.verticalCenter: parent.verticalCenter
                width: index === vm.index ? 22 : 8
                height: 8
                radius: 4
                color: index === vm.index ? Theme.accent
                                          : Theme.alpha(Theme.text, index < vm.index ? 0.15 : 0.35)
                Behavior on width { NumberAnimation { duration: 200 } }
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
        Item {
            width: 6
            height: 1
        }
        Text {
            objectName: "deckPosition"
            anchors.verticalCenter: parent.verticalCenter
            text: vm.position
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 14
            font.bold: true
        }
    }

    // The message: an ink pill at the top, over everything; the pointer passes through.
    Rectangle {
        id: pill
        objectName: "deckMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        z: 10
        visible: vm.message.length > 0
        width: Math.min(home.width - 32, messageText.implicitWidth + 36)
        height: messageText.implicitHeight + 18
        radius: height / 2
        color: home.ink

        Text {
            id: messageText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, pill.width - 36)
            text: vm.message
            color: "white"
            font.family: Theme.textFont
            font.pixelSize: 15
            font.bold: true
            elide: Text.ElideRight
        }
    }
}
