pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav

// The top bar of text tabs (wide windows and TV mode): the brand, the layout's tabs, Settings and
// the clock; in `spotlight` one centred capsule of tabs with Settings at the right. Tabs switch only
// through `select`.
Item {
    id: bar

    property string layout: "marquee"
    property int tab: 0
    readonly property bool anime: AppState ? AppState.animeVisible : true
    readonly property bool companion: AppState ? AppState.pellixVisible : false
    readonly property var tabs: NavTables.topTabs(bar.layout, bar.anime, bar.companion)
    readonly property bool pill: layout === "spotlight" || layout === "daylight"
    readonly property bool square: layout === "bento"
    readonly property bool spotlight: layout === "spotlight"

    signal select(int tab)

    implicitHeight: spotlight ? spotRow.height + 16 : 60

    Component {
        id: tabButton
        NavTab {
            required property int modelData
            objectName: "tab" + modelData
            label: Tr.tr(NavTables.label(bar.layout, modelData))
            selected: modelData === bar.tab
            pill: bar.pill
            square: bar.square
            onTap: bar.select(modelData)
        }
    }

    // spotlight
    Item {
        id: spotRow
        visible: bar.spotlight
        x: 16
        y: 10
        width: bar.width - 32
        height: capsule.height

        Rectangle {
            id: capsule
            readonly property real natural: capsuleRow.implicitWidth + 8
            anchors.horizontalCenter: parent.horizontalCenter
            width: natural
            height: capsuleRow.implicitHeight + 8
            scale: Math.min(1, (spotRow.width * 6 / 8) / Math.max(1, natural))
            radius: 40
            color: Theme.alpha(Theme.text, 0.08) // the palette's wash at 8 %

            Row {
                id: capsuleRow
                anchors.centerIn: parent
                spacing: 4
                Repeater {
                    model: bar.spotlight ? bar.tabs : []
                    delegate: tabButton
                }
            }
        }

        NavTab {
            id: spotSettings
            objectName: bar.spotlight ? "tab6" : ""
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.spotlight
            label: Tr.tr("Settings")
            icon: "settings_outlined"
            selected: bar.tab === 6
            pill: true
            onTap: bar.select(6)
            scale: Math.min(1, (spotRow.width / 8) / Math.max(1, spotSettings.implicitWidth))
            transformOrigin: Item.Right
        }
    }

    // every other layout
    Rectangle {
        visible: !bar.spotlight
        anchors.fill: parent
        color: Theme.surface

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.line
        }

        Row {
            id: lead
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Rectangle {
                visible: bar.layout === "daylight"
                width: 12
                height: 12
                radius: 6
                color: Theme.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: Tr.tr("KESTROVANE")
                color: bar.layout === "daylight" ? Theme.text : Theme.accent
                font.family: Theme.textFont
                font.pixelSize: 17
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.6
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Flickable {
            id: strip
            anchors.left: lead.right
            anchors.leftMargin: 24
            anchors.right: trail.left
            anchors.rightMargin: 16
            height: parent.height
            contentWidth: tabRow.implicitWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: tabRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: bar.square ? 2 : 4
                Repeater {
                    model: bar.spotlight ? [] : bar.tabs
                    delegate: tabButton
                }
                NavTab {
                    objectName: bar.spotlight ? "" : "tab6"
                    visible: !bar.spotlight
                    label: Tr.tr("Settings")
                    icon: "settings_outlined"
                    selected: bar.tab === 6
                    pill: bar.pill
                    square: bar.square
                    onTap: bar.select(6)
                }
            }
        }

        NavClock {
            id: trail
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
