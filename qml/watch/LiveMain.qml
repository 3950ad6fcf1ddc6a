import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details
import Kestrovane.Watch

// The main pane of a live channel: its logo, name and category, My list and Full player, and the
// card with what is on now and next.
Column {
    id: pane
    required property WatchSession session
    required property WatchPanes panes
    property bool tv: TvScope.tv
    spacing: 12

    Item {
        width: pane.width
        height: Math.max(logoBox.visible ? logoBox.height : 0, names.implicitHeight)
        Rectangle {
            id: logoBox
            visible: pane.panes.logo.length > 0
            width: 48
            height: 48
            radius: 8
            color: Theme.surfaceHi
            clip: true
            Image {
                anchors.fill: parent
                anchors.margins: 4
                source: pane.panes.logo
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                sourceSize.width: 96
            }
        }
        Column {
            id: names
            anchors.left: logoBox.visible ? logoBox.right : parent.left
            anchors.leftMargin: logoBox.visible ? 12 : 0
            anchors.right: parent.right
            spacing: 2
            Text {
                objectName: "channelTitle"
                width: parent.width
                text: pane.panes.channelName
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: pane.tv ? 28 : 22
                font.weight: Font.ExtraBold
                lineHeight: 1.2
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                visible: text.length > 0
                width: parent.width
                text: pane.panes.categoryName
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: pane.tv ? 17 : 14
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    Flow {
        width: pane.width
        spacing: 8
        Pill {
            objectName: "myListPill"
            icon: pane.panes.favorite ? "favorite" : "favorite_outlined"
            label: pane.panes.favorite ? Tr.tr("In My list") : Tr.tr("My list")
            on: pane.panes.favorite
            onTapped: pane.panes.toggleFavorite()
        }
        Pill {
            objectName: "fullPlayerPill"
            icon: "fullscreen"
            label: Tr.tr("Full player")
            onTapped: pane.session.fullScreen()
        }
    }
    PaneCard {
        objectName: "guideCard"
        width: pane.width
        Text {
            objectName: "noGuide"
            visible: !pane.panes.hasNow && !pane.panes.hasNext
            width: parent.width
            text: Tr.tr("No guide for this channel.")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: pane.tv ? 17 : 14
            wrapMode: Text.Wrap
        }
        Column {
            visible: pane.panes.hasNow
            width: parent.width
            spacing: 4
            Text {
                objectName: "onNowLabel"
                text: Tr.tr("On now")
                color: Theme.accent
                font.family: Theme.textFont
                font.pixelSize: 12
                font.weight: Font.ExtraBold
            }
            Text {
                objectName: "nowTitle"
                width: parent.width
                text: pane.panes.nowTitle
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: pane.tv ? 19 : 16
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                text: pane.panes.nowTimes
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
            }
            Item {
                width: 1
                height: 2
            }
            ProgressStripe {
                width: parent.width
                fraction: pane.panes.nowProgress
            }
        }
        Item {
            visible: pane.panes.hasNow && pane.panes.hasNext
            width: 1
            height: 14
        }
        Column {
            visible: pane.panes.hasNext
            width: parent.width
            spacing: 4
            Text {
                objectName: "nextLabel"
                text: Tr.tr("Next")
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
                font.weight: Font.ExtraBold
            }
            Text {
                objectName: "nextTitle"
                width: parent.width
                text: pane.panes.nextTitle
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: pane.tv ? 17 : 14
                wrapMode: Text.Wrap
            }
            Text {
                text: pane.panes.nextTimes
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
            }
        }
    }
}
