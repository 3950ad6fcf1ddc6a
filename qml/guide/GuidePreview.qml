pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles
import Kestrovane.Guide

// The preview pane above the guide: the running picture of the selected channel (after 600 ms,
// muted, over its logo), the channel's name, the programme shown (the focused one, else the one on
// now) with its times and what follows, and the buttons Watch and Mini player, whose labels show
// only in a window 700 pixels wide or wider.
Rectangle {
    id: pane
    objectName: "guidePreview"

    required property GuideModel guide
    property bool wide: true

    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    radius: 14
    implicitHeight: Math.max(picture.height, info.implicitHeight) + 24

    component PaneButton: FocusCard {
        id: button
        property string icon
        property string label
        property bool primary: false
        readonly property real padX: pane.wide ? 14 : 10
        readonly property real padY: pane.wide ? 9 : 7
        radius: 20
        semanticsLabel: label
        width: content.implicitWidth + 2 * padX
        height: content.implicitHeight + 2 * padY
        readonly property color ink: primary ? Theme.onAccent : Theme.text
        Rectangle {
            anchors.fill: parent
            radius: button.radius
            color: button.primary ? Theme.accent : Theme.washColor
        }
        Row {
            id: content
            x: button.padX
            y: button.padY
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: button.icon
                size: 18
                color: button.ink
            }
            Text {
                objectName: "buttonLabel"
                visible: pane.wide
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                color: button.ink
                font.family: Theme.textFont
                font.pixelSize: 14
                font.weight: Font.Bold
            }
        }
    }

    Rectangle {
        id: picture
        x: 12
        y: 12
        width: pane.wide ? 220 : 128
        height: Math.round(width * 9 / 16)
        radius: 8
        color: Theme.surfaceHi
        clip: true
        // A new preview for each channel once the selection rests (one that failed does not hold
        // back the next channel); while the focus runs across channels the one preview follows it
        // and opens nothing before its delay.
        property string restingKey: ""
        Timer {
            id: rest
            interval: 300
            onTriggered: picture.restingKey = pane.guide.previewTile.key
        }
        Connections {
            target: pane.guide
            function onPreviewChanged() {
                rest.restart()
            }
        }
        Repeater {
            model: [picture.restingKey]
            delegate: LivePreview {
                width: picture.width
                height: picture.height
                item: pane.guide.previewTile
                active: pane.visible
                NetImage {
                    anchors.fill: parent
                    anchors.margins: 12
                    visible: pane.guide.previewLogo.length > 0
                    url: pane.guide.previewLogo
                    fit: Image.PreserveAspectFit
                }
            }
        }
        Rectangle {
            x: 6
            y: 6
            width: badge.implicitWidth + 10
            height: badge.implicitHeight + 4
            radius: 4
            color: "#E5484D"
            Text {
                id: badge
                anchors.centerIn: parent
                text: Tr.tr("LIVE")
                color: "white"
                font.family: Theme.textFont
                font.pixelSize: 10
                font.weight: Font.ExtraBold
                font.letterSpacing: 1
            }
        }
    }

    Column {
        id: info
        anchors.left: picture.right
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        spacing: 4
        Text {
            width: parent.width
            text: pane.guide.previewName
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 13
            font.weight: Font.Bold
        }
        Text {
            objectName: "previewTitle"
            width: parent.width
            text: pane.guide.previewTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: pane.wide ? 22 : 17
            font.weight: Font.ExtraBold
        }
        Text {
            objectName: "previewTimes"
            visible: pane.guide.previewHasProgramme
            width: parent.width
            text: pane.guide.previewTimes + pane.guide.previewNext
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 13
        }
        Item {
            width: 1
            height: 4
        }
        Flow {
            objectName: "previewButtons"
            width: parent.width
            spacing: 8
            Nav.group: true
            PaneButton {
                objectName: "guideWatch"
                icon: "play_arrow"
                label: Tr.tr("Watch")
                primary: true
                onTapped: pane.guide.watchPreview()
            }
            PaneButton {
                objectName: "guideMini"
                icon: "picture_in_picture_alt"
                label: Tr.tr("Mini player")
                onTapped: pane.guide.miniPlayer()
            }
        }
    }
}
