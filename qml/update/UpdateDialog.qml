pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Update

// "Version … is available": the release notes, then the download with its progress, the install,
// or why it failed. The buttons are the phase's (UpdateDialogModel::buttons), the one it names
// focused; Back takes the phase's way out ("Later", "Cancel", "Close"; none while installing).
// Tapping beside it does not close it.
Sheet {
    id: dialog
    objectName: "updateDialog"
    // The release (a kv::UpdateInfo, as UpdateCheck hands it over).
    property var info
    readonly property alias model: updateModel
    readonly property bool tv: TvScope.tv
    panelWidth: 520 + 48

    UpdateDialogModel {
        id: updateModel
        info: dialog.info
        onClosed: dialog.close(undefined)
        onPhaseChanged: refocus.restart()
    }
    onClosed: updateModel.close()
    Component.onCompleted: refocus.restart()

    // The phase's button takes the focus once its buttons are made; while installing (no button)
    // the dialog's body keeps it, so that Back stays here.
    Timer {
        id: refocus
        interval: 0
        onTriggered: dialog.focusPhase()
    }
    function focusPhase() {
        for (var i = 0; i < phaseButtons.count; ++i) {
            var b = phaseButtons.itemAt(i) as UpdateButton
            if (b && b.visible && b.focusMe) {
                b.forceActiveFocus()
                return
            }
        }
        body.forceActiveFocus()
    }

    // Taps beside the panel land here rather than on the scrim that would close it (inside an item
    // of no size, so that the panel's height does not follow it).
    Item {
        MouseArea {
            x: -dialog.panel.x
            y: -dialog.panel.y
            width: dialog.width
            height: dialog.height
            onWheel: wheel => wheel.accepted = true
        }
    }

    Column {
        id: body
        objectName: "updateBody"
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 16

        Keys.onPressed: event => {
            if (RemoteKeys.isBack(event.key, false)) {
                event.accepted = true
                updateModel.back()
            }
        }

        Text {
            objectName: "updateTitle"
            width: parent.width
            text: updateModel.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }

        Row {
            id: line
            width: parent.width
            spacing: 12
            Canvas {
                id: spinner
                objectName: "updateSpinner"
                visible: updateModel.phase === UpdateDialogModel.Installing
                width: dialog.tv ? 26 : 22
                height: width
                anchors.verticalCenter: parent.verticalCenter
                property color stroke: Theme.accent
                onStrokeChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    ctx.lineWidth = 3
                    ctx.lineCap = "round"
                    ctx.strokeStyle = spinner.stroke
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, width / 2 - 2, 0, Math.PI * 1.4)
                    ctx.stroke()
                }
                RotationAnimation on rotation {
                    running: spinner.visible
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                }
            }
            Text {
                objectName: "updateMessage"
                width: line.width - (spinner.visible ? spinner.width + line.spacing : 0)
                text: updateModel.message
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: dialog.tv ? 18 : 15
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
        }

        // What's new: the plain notes, scrolled by the wheel or, once focused, by Up and Down.
        Column {
            width: parent.width
            spacing: 8
            visible: updateModel.phase === UpdateDialogModel.Ready && updateModel.notes.length > 0
            Text {
                objectName: "updateNotesHeading"
                text: updateModel.notesHeading
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: dialog.tv ? 18 : 15
                font.weight: Font.Bold
            }
            FocusSurface {
                id: notesArea
                objectName: "updateNotes"
                width: parent.width
                height: Math.min(220, notesText.implicitHeight + 2 * ringWidth + 16)
                radius: 12
                keyActivation: false
                Nav.ownKeys: Nav.Vertical
                Keys.onPressed: event => {
                    var step = dialog.tv ? 72 : 60
                    if (event.key === Qt.Key_Down) {
                        event.accepted = true
                        if (notes.contentY < notes.contentHeight - notes.height - 0.5)
                            notes.contentY = Math.min(notes.contentHeight - notes.height, notes.contentY + step)
                        else
                            Navigator.move(notesArea, Navigator.Down)
                    } else if (event.key === Qt.Key_Up) {
                        event.accepted = true
                        if (notes.contentY > 0.5)
                            notes.contentY = Math.max(0, notes.contentY - step)
                        else
                            Navigator.move(notesArea, Navigator.Up)
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: notesArea.innerRadius
                    color: Theme.alpha(Theme.text, 0.05)
                }
                Flickable {
                    id: notes
                    objectName: "updateNotesView"
                    anchors.fill: parent
                    anchors.margins: 8
                    contentWidth: width
                    contentHeight: notesText.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Text {
                        id: notesText
                        objectName: "updateNotesText"
                        width: notes.width - 12
                        text: updateModel.notes
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: dialog.tv ? 17 : 14
                        wrapMode: Text.Wrap
                        lineHeight: 1.2
                    }
                }
                // Where the shown part lies in the notes, while they are longer than the area.
                Rectangle {
                    objectName: "updateNotesScroll"
                    visible: notes.contentHeight > notes.height + 0.5
                    x: parent.width - width - 4
                    y: notes.y + notes.height * notes.contentY / Math.max(1, notes.contentHeight)
                    width: 4
                    height: notes.height * notes.height / Math.max(1, notes.contentHeight)
                    radius: 2
                    color: Theme.alpha(Theme.text, 0.35)
                }
            }
        }

        // The download: a bar filled to the share received (or one that only shows activity while
        // the size is unknown) and the amount in megabytes.
        Column {
            width: parent.width
            spacing: 8
            visible: updateModel.phase === UpdateDialogModel.Downloading
            Rectangle {
                id: track
                objectName: "updateProgress"
                width: parent.width
                height: dialog.tv ? 8 : 6
                radius: height / 2
                color: Theme.alpha(Theme.text, 0.15)
                clip: true
                Rectangle {
                    objectName: "updateProgressFill"
                    visible: !updateModel.indeterminate
                    width: track.width * updateModel.fraction
                    height: track.height
                    radius: track.radius
                    color: Theme.accent
                }
                Rectangle {
                    id: activity
                    objectName: "updateProgressActivity"
                    visible: updateModel.indeterminate
                    width: track.width * 0.3
                    height: track.height
                    radius: track.radius
                    color: Theme.accent
                    x: track.width * 0.35
                    NumberAnimation on x {
                        running: activity.visible && Theme.animated
                        from: -activity.width
                        to: track.width
                        duration: 1400
                        loops: Animation.Infinite
                    }
                }
            }
            Text {
                objectName: "updateAmount"
                text: updateModel.amount
                color: Theme.muted
                font.family: Theme.textFont
                font.pointSize: 12
            }
        }

        Row {
            id: buttons
            objectName: "updateButtons"
            anchors.right: parent.right
            spacing: 8
            Repeater {
                id: phaseButtons
                model: updateModel.buttons
                UpdateButton {
                    onAct: key => updateModel.act(key)
                }
            }
        }
    }
}
