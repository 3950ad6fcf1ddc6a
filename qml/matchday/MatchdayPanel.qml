pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Matchday

// The details of the selected event beside the list: its title and sport, then "WATCH ON" and one
// button per channel that carries it, the best first.
Rectangle {
    id: panel

    property MatchdayHomeModel model: null
    readonly property alias buttons: buttons
    readonly property bool tv: TvScope.tv

    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    Column {
        id: head
        x: 20
        y: 20
        width: panel.width - 40
        spacing: 6
        Text {
            objectName: "matchdayPanelTitle"
            width: parent.width
            text: panel.model ? panel.model.panelTitle : ""
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 26
            font.weight: Font.Black
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: panel.model ? panel.model.panelSport : ""
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        Item {
            width: 1
            height: 8
        }
        Text {
            text: Tr.tr("WATCH ON")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 13
            font.weight: Font.Black
            font.letterSpacing: 1.5
        }
    }
    ListView {
        id: buttons
        objectName: "matchdayWatch"
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        x: 14
        width: panel.width - 28
        spacing: 8
        topMargin: 4
        bottomMargin: 4
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: panel.model ? panel.model.panelChannels : null
        delegate: WatchButton {
            required property int index
            required name
            objectName: "matchdayWatch" + index
            x: 3
            width: buttons.width - 6
            first: index === 0
            onTapped: {
                if (panel.model)
                    panel.model.openPanelChannel(index)
            }
        }
    }
}
