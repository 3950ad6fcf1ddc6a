pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Player
import Kestrovane.Widgets

// The floating mini player above every route: while the mini player holds a session, a small 16:9
// picture rests in a corner, can be dragged anywhere inside the view and glides to the nearest
// corner when dropped; a tap (OK) opens it full screen, a long press closes it, and a row of round
// buttons steps channels, pauses, mutes, expands and closes. The overlay itself takes no input.
Item {
    id: overlay

    // Safe-area insets (none on the desktop; tests set them).
    property real insetLeft: 0
    property real insetTop: 0
    property real insetRight: 0
    property real insetBottom: 0
    readonly property bool tv: TvScope.tv
    readonly property alias miniWindow: win

    // The geometry of the window for a view of this size.
    readonly property real winWidth: tv ? 360 : Math.max(200, Math.min(300, 0.58 * width))
    readonly property real winHeight: winWidth * 9 / 16
    readonly property real margin: tv ? 48 : 12
    // Room for a bottom navigation bar outside TV mode.
    readonly property real bottomGap: tv ? margin : insetBottom + 76
    // The drag range: never a lower bound above the upper (a view smaller than the window keeps it
    // at 0).
    readonly property real maxX: Math.max(0, width - winWidth)
    readonly property real maxY: Math.max(0, height - winHeight)

    // The corner the window rests at, and the point while it is dragged (none at rest).
    property bool atRight: true
    property bool atBottom: true
    property bool dragging: false
    property point dragAt: Qt.point(0, 0)

    readonly property real restX: atRight ? width - winWidth - margin - insetRight : insetLeft + margin
    readonly property real restY: atBottom ? height - winHeight - bottomGap : margin + insetTop

    // A session with another player gets a fresh window at the bottom right.
    readonly property int sessionId: MiniPlayer.sessionId
    onSessionIdChanged: {
        atRight = true
        atBottom = true
        dragging = false
    }

    // The drag from the point it started at (or the resting point), clamped to the view.
    function dragTo(startX: real, startY: real, dx: real, dy: real) {
        dragAt = Qt.point(Math.max(0, Math.min(maxX, startX + dx)), Math.max(0, Math.min(maxY, startY + dy)))
        dragging = true
    }
    // The drop: the corner whose quarter holds the window's centre (the middle line goes right and
    // down); the window glides there.
    function drop() {
        if (!dragging)
            return
        atRight = (dragAt.x + winWidth / 2) / width >= 0.5
        atBottom = (dragAt.y + winHeight / 2) / height >= 0.5
        dragging = false
    }

    // The shadow that raises the window above the page.
    Rectangle {
        visible: win.visible
        x: win.x - 6
        y: win.y - 4
        width: win.width + 12
        height: win.height + 12
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    Rectangle {
        id: win
        objectName: "miniWindow"
        visible: MiniPlayer.active
        width: overlay.winWidth
        height: overlay.winHeight
        x: overlay.dragging ? overlay.dragAt.x : overlay.restX
        y: overlay.dragging ? overlay.dragAt.y : overlay.restY
        radius: 12
        color: "black"
        clip: true

        Behavior on x {
            enabled: !overlay.dragging
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }
        Behavior on y {
            enabled: !overlay.dragging
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutCubic
            }
        }

        // OK opens it full screen; the long-press keys close it. The pointer goes through the
        // drag area above. The picture is the surface's face, cut to its rounded corners.
        FocusSurface {
            id: surface
            objectName: "miniSurface"
            anchors.fill: parent
            radius: 12
            longPressable: true
            semanticsLabel: "Open " + MiniPlayer.title + " full screen"
            onTapped: MiniPlayer.expand()
            onLongPressed: MiniPlayer.close()

            VideoItem {
                objectName: "miniVideo"
                width: surface.width - 2 * surface.ringWidth
                height: surface.height - 2 * surface.ringWidth
                controller: MiniPlayer.controller
            }
        }

        // A pan anywhere on the window drags it; a click opens it full screen; a press and hold
        // closes it.
        MouseArea {
            id: dragArea
            objectName: "miniDrag"
            anchors.fill: parent
            preventStealing: true
            property point pressAt
            property point startAt
            property bool moved: false
            onPressed: mouse => {
                const p = mapToItem(overlay, mouse.x, mouse.y)
                pressAt = p
                startAt = Qt.point(win.x, win.y)
                moved = false
            }
            onPositionChanged: mouse => {
                const p = mapToItem(overlay, mouse.x, mouse.y)
                const dx = p.x - pressAt.x
                const dy = p.y - pressAt.y
                if (!moved && Math.abs(dx) + Math.abs(dy) < 6)
                    return
                moved = true
                overlay.dragTo(startAt.x, startAt.y, dx, dy)
            }
            onReleased: {
                if (moved)
                    overlay.drop()
            }
            onCanceled: overlay.drop()
            onClicked: {
                if (!moved)
                    MiniPlayer.expand()
            }
            onPressAndHold: {
                if (!moved)
                    MiniPlayer.close()
            }
        }

        Item {
            width: 22
            height: 22
            anchors.centerIn: parent
            visible: MiniPlayer.buffering
            Canvas {
                anchors.fill: parent
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    ctx.lineWidth = 2.5
                    ctx.strokeStyle = "white"
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, width / 2 - 2, 0, Math.PI * 1.4)
                    ctx.stroke()
                }
                RotationAnimation on rotation {
                    running: MiniPlayer.buffering && win.visible
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                }
            }
        }

        // The title strip.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: title.implicitHeight + 20
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: Qt.rgba(0, 0, 0, 0.75)
                }
                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }
            Text {
                id: title
                objectName: "miniTitle"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                text: MiniPlayer.title
                color: "white"
                font.family: Theme.textFont
                font.bold: true
                font.pixelSize: overlay.tv ? 15 : 12
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        Row {
            id: buttons
            objectName: "miniButtons"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 6
            spacing: 2

            MiniButton {
                visible: MiniPlayer.hasQueue
                icon: "skip_previous"
                label: Tr.tr("Previous channel")
                onActivated: MiniPlayer.step(-1)
            }
            MiniButton {
                visible: MiniPlayer.hasQueue
                icon: "skip_next"
                label: Tr.tr("Next channel")
                onActivated: MiniPlayer.step(1)
            }
            MiniButton {
                objectName: "miniPlay"
                icon: MiniPlayer.playing ? "pause" : "play_arrow"
                label: MiniPlayer.playing ? Tr.tr("Pause") : Tr.tr("Play")
                onActivated: MiniPlayer.togglePlay()
            }
            MiniButton {
                objectName: "miniMute"
                icon: MiniPlayer.muted ? "volume_off" : "volume_up"
                label: MiniPlayer.muted ? Tr.tr("Unmute") : Tr.tr("Mute")
                onActivated: MiniPlayer.toggleMute()
            }
            MiniButton {
                objectName: "miniExpand"
                icon: "open_in_full"
                label: Tr.tr("Full screen")
                onActivated: MiniPlayer.expand()
            }
            MiniButton {
                objectName: "miniClose"
                icon: "close"
                label: Tr.tr("Close mini player")
                onActivated: MiniPlayer.close()
            }
        }

        // The frame in the accent.
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 1.5
            border.color: Theme.alpha(Theme.accent, 0.7)
        }
    }

    component MiniButton: FocusSurface {
        id: button
        property string icon
        property string label
        signal activated

        readonly property real disc: button.tv ? 36 : 30
        width: disc + 2 * ringWidth
        height: disc + 2 * ringWidth
        radius: 16
        semanticsLabel: label
        onTapped: button.activated()

        Rectangle {
            width: button.disc
            height: button.disc
            radius: button.disc / 2
            color: button.hovered || button.focused ? Qt.rgba(0, 0, 0, 0.8) : Qt.rgba(0, 0, 0, 0.55)
            Icon {
                anchors.centerIn: parent
                name: button.icon
                size: button.tv ? 20 : 17
                color: "white"
            }
        }
    }
}
