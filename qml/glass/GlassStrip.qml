pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Glass

// A titled strip of pills in a glass panel; a pill opens its item with the strip's zapping list.
// Without items it draws nothing and takes no room.
Item {
    id: strip

    property string title
    property GlassPillsModel pills: null
    // The scroll position of the list that holds the strip (the panel's blur follows it).
    property real moved: 0
    readonly property int count: pills ? pills.count : 0
    readonly property alias list: list

    visible: count > 0
    height: count > 0 ? panel.height + 16 : 0

    function focusFirst() {
        list.currentIndex = 0
        list.positionViewAtBeginning()
        var first = list.itemAtIndex(0)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    GlassPanel {
        id: panel
        x: 16
        width: strip.width - 32
        height: heading.height + 10 + list.height + 28
        radius: 22
        leftInset: 16
        rightInset: 16
        topInset: 14
        bottomInset: 14
        moved: strip.moved + strip.y

        Text {
            id: heading
            width: parent.width
            text: strip.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
        }
        ListView {
            id: list
            objectName: "pillList"
            y: heading.height + 10
            width: parent.width
            height: 52
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            model: strip.pills
            delegate: GlassPill {
                id: pill
                required property int index
                required property string key
                required property string name
                required property bool live
                objectName: "pill-" + key
                height: 52
                width: implicitWidth
                text: pill.name
                liveDot: pill.live
                onTapped: strip.pills.open(pill.index)
            }
        }
    }
}
