import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Watch

// The watch page: the top bar, then the stage with the main pane and the side pane, laid out by the
// window's size: two columns from 900 wide (the side column 380, 440 from 1300), the stage fixed at
// the top of a narrow window taller than wide, else one scrolling column. The page takes the focus
// on arrival with the stage's Play / pause button focused; the keys that no focused element used go
// to the session's key map, and Back or Escape leave. On a live page Up and Down zap, so the bar's
// buttons leave them to the page; on a film Left and Right seek.
FocusScope {
    id: page
    objectName: "watchScreen"
    required property WatchSession session
    required property WatchPanes panes
    readonly property bool tv: TvScope.tv
    readonly property string body: page.session.body
    readonly property bool twoColumns: page.body === "twoColumns"
    readonly property bool fixedStage: page.body === "fixedStage"
    readonly property alias stage: stage
    // The bottom margin of a TV picture (TvSafe's).
    readonly property int tvBottom: page.tv ? 28 : 0
    Nav.trap: true
    // With the page itself focused (no button), the arrows of the key map stay on the page too.
    Nav.ownKeys: page.session.live ? Nav.Vertical : Nav.Horizontal
    focus: true

    // The page fills the window: its size is the window's for the layout rules.
    Binding {
        target: page.session
        property: "windowWidth"
        value: page.width
        when: page.width > 0
    }
    Binding {
        target: page.session
        property: "windowHeight"
        value: page.height
        when: page.height > 0
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
            event.accepted = true
            page.session.back()
            return
        }
        event.accepted = page.session.handleKey(event.key, event.modifiers, event.isAutoRepeat)
    }

    function arrive() {
        stage.playButton.forceActiveFocus()
    }
    Component.onCompleted: page.arrive()
    Connections {
        target: page.session
        function onFocusRequested() {
            page.arrive()
        }
    }

    // Scrolls the column holding the item so that it is shown with a margin around it.
    function reveal(flick: Flickable, item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 24 < flick.contentY)
            flick.contentY = Math.max(0, top - 24)
        else if (bottom + 24 > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, bottom + 24 - flick.height))
    }
    readonly property Item focusItem: Window.activeFocusItem
    onFocusItemChanged: {
        for (var p = page.focusItem; p; p = p.parent) {
            if (p === mainFlick.contentItem) {
                page.reveal(mainFlick, page.focusItem)
                return
            }
            if (p === sideFlick.contentItem) {
                page.reveal(sideFlick, page.focusItem)
                return
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    // Away from the edges of a TV picture in TV mode.
    TvSafe {
        anchors.fill: parent
        Item {
            id: content
            anchors.fill: parent

            WatchTopBar {
                id: topBar
                width: content.width
                height: implicitHeight
                session: page.session
                panes: page.panes
            }

            Item {
                id: body
                objectName: "watchBody"
                y: topBar.height
                width: content.width
                // The columns scroll down to the window's edge, past the TV margin at the bottom.
                height: Math.max(0, content.height - topBar.height + page.tvBottom)

                // The stage's place when it stays at the top of a narrow, tall window.
                Item {
                    id: fixedSlot
                    width: body.width
                    height: page.fixedStage ? stage.y + stage.height : 0
                }

                Flickable {
                    id: mainFlick
                    objectName: "watchMainColumn"
                    y: fixedSlot.height
                    width: page.twoColumns ? body.width - page.session.sideWidth : body.width
                    height: body.height - fixedSlot.height
                    contentWidth: width
                    contentHeight: mainColumn.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Column {
                        id: mainColumn
                        width: mainFlick.width
                        bottomPadding: 24 + page.tvBottom
                        Item {
                            id: stageSlot
                            width: parent.width
                            height: page.fixedStage ? 0 : stage.y + stage.height
                        }
                        // The main pane: the channel's for a live channel, else the title's.
                        Item {
                            id: mainPane
                            objectName: "watchMainPane"
                            x: 16
                            width: parent.width - 32
                            height: page.session.live ? liveMain.implicitHeight : watchMain.implicitHeight
                            WatchMain {
                                id: watchMain
                                visible: !page.session.live
                                width: parent.width
                                session: page.session
                                panes: page.panes
                            }
                            LiveMain {
                                id: liveMain
                                visible: page.session.live
                                width: parent.width
                                session: page.session
                                panes: page.panes
                            }
                        }
                        Item {
                            width: parent.width
                            height: page.twoColumns ? 0 : 8
                        }
                        Item {
                            id: sideSlot
                            width: parent.width
                            height: page.twoColumns ? 0 : sidePane.height
                        }
                    }
                }

                Flickable {
                    id: sideFlick
                    objectName: "watchSideColumn"
                    visible: page.twoColumns
                    x: body.width - width
                    width: page.twoColumns ? page.session.sideWidth : 0
                    height: body.height
                    contentWidth: width
                    contentHeight: page.twoColumns ? sidePane.height + 24 + page.tvBottom : 0
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                }

                WatchStage {
                    id: stage
                    parent: page.fixedStage ? fixedSlot : stageSlot
                    // Inset on a wide window, edge to edge on a narrow one.
                    readonly property int inset: page.session.roundedStage ? 16 : 0
                    x: stage.inset
                    y: stage.inset / 2
                    width: (parent ? parent.width : 0) - 2 * stage.inset
                    height: implicitHeight
                    session: page.session
                }

                // The side pane: the channel list for a live channel, else the episodes and more.
                Item {
                    id: sidePane
                    objectName: "watchSidePane"
                    parent: page.twoColumns ? sideFlick.contentItem : sideSlot
                    // Beside the stage: 16 from the window's edge; under it: 16 from both edges.
                    x: page.twoColumns ? 0 : 16
                    width: parent ? parent.width - (page.twoColumns ? 16 : 32) : 0
                    height: page.session.live ? liveSide.implicitHeight : watchSide.implicitHeight
                    WatchSide {
                        id: watchSide
                        visible: !page.session.live
                        width: parent.width
                        session: page.session
                        panes: page.panes
                    }
                    LiveSide {
                        id: liveSide
                        visible: page.session.live
                        width: parent.width
                        session: page.session
                        panes: page.panes
                    }
                }
            }
        }
    }
}
