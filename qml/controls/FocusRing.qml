import QtQuick
import Kestrovane.Theme

// The focus ring of every focusable control, one rule for all: `strokeWidth` pixels along the
// item's edge with corners of `radius`, transparent until focused (so nothing moves when the focus
// arrives), the accent outside TV mode and the palette's ring colour in TV mode. When the face
// inside is filled (`fill`) with a colour the ring does not stand out from (a selected chip or
// segment in the accent), an inner stroke in a colour that stands out from both (the screen's
// background where it does) sets the ring off from the face.
Item {
    id: ring

    property bool focused: false
    property bool tv: TvScope.tv
    property real radius: 0
    property real strokeWidth: 3
    // The colour of the face along the ring's inner edge; transparent when the face is not filled.
    property color fill: "transparent"
    property bool animated: Theme.animated
    property int duration: 100

    readonly property color ringColor: tv ? Theme.ring : Theme.accent
    readonly property color color: focused ? ringColor : "transparent"
    readonly property color innerColor: Theme.ringInner(ringColor, fill, Theme.palette)
    readonly property bool twoTone: focused && innerColor.a > 0
    readonly property real innerWidth: 2

    Rectangle {
        anchors.fill: parent
        radius: ring.radius
        color: "transparent"
        border.width: ring.strokeWidth
        border.color: ring.color
        Behavior on border.color {
            enabled: ring.animated
            ColorAnimation {
                duration: ring.duration
            }
        }
    }
    Rectangle {
        objectName: "ringInner"
        anchors.fill: parent
        anchors.margins: ring.strokeWidth
        radius: Math.max(0, ring.radius - ring.strokeWidth)
        color: "transparent"
        border.width: ring.innerWidth
        border.color: ring.innerColor
        visible: ring.twoTone
    }
}
