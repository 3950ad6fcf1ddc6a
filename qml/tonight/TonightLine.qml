pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// One line of the timeline: the time column (the start, or "Any time"; "NOW" under it for what is
// on now), the rail with its marker (filled for what is on now), and the card with the picture,
// the title over the subtitle, the tag and, for what is on now, the progress bar along its foot.
// The card is white with an accent border while it is the current line.
Item {
    id: line

    required property int index
    required property string time
    required property bool timed
    required property bool now
    required property string title
    required property string subtitle
    required property string tag
    required property string tagStyle
    required property real progress
    required property string poster
    required property string spoken

    property bool wide: true
    property bool current: false
    readonly property alias card: card

    signal activated
    signal held
    signal focused

    readonly property color brown: "#241d14"
    readonly property real timeWidth: wide ? 84 : 66
    readonly property real thumbWidth: wide ? 92 : 64
    readonly property real thumbHeight: wide ? 56 : 44

    implicitHeight: card.height + 12

    // The time column.
    Column {
        id: timeColumn
        x: 0
        width: line.timeWidth
        y: 6 + (card.height - height) / 2
        Text {
            objectName: "tonightTime"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: line.time
            color: Theme.text
            font.family: "serif"
            font.pixelSize: line.timed ? (line.wide ? 22 : 18) : 14
            font.italic: !line.timed
            elide: Text.ElideLeft
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignRight
            visible: line.now
            text: Tr.tr("NOW")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 1.2
        }
    }

    // The rail and its marker.
    Item {
        id: rail
        x: line.timeWidth + 8
        width: 20
        height: line.height
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 2
            height: parent.height
            color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
        }
        Rectangle {
            objectName: "tonightMarker"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 6 + card.height / 2 - height / 2
            width: 14
            height: 14
            radius: 7
            color: line.now ? Theme.accent : Theme.bg
            border.width: 3
            border.color: Theme.accent
        }
    }

    FocusSurface {
        id: card
        objectName: "tonightLine" + line.index
        x: rail.x + rail.width + 8
        y: 6
        width: line.width - x
        height: Math.max(line.thumbHeight + 20, texts.implicitHeight + 20)
        radius: 12
        longPressable: line.timed
        // The timeline moves by its own keys (see TonightHome).
        Nav.ownKeys: Nav.AllArrows
        semanticsLabel: line.spoken
        onTapped: line.activated()
        onLongPressed: line.held()
        onFocusChange: has => {
            if (has)
                line.focused()
        }

        Rectangle {
            id: face
            anchors.fill: parent
            anchors.margins: card.ringWidth
            radius: card.innerRadius
            color: line.current ? "white" : Theme.surface
            border.width: line.current ? 2 : 1
            border.color: line.current ? Theme.accent : Theme.line
            clip: true

            // The picture: a diagonal gradient under the poster.
            Rectangle {
                id: thumb
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: line.thumbWidth
                height: line.thumbHeight
                radius: 6
                clip: true
                // Diagonal: a vertical gradient turned by 45 degrees, large enough to cover.
                Rectangle {
                    anchors.centerIn: parent
                    width: Math.hypot(parent.width, parent.height)
                    height: width
                    rotation: -45
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: Theme.accent2
                        }
                        GradientStop {
                            position: 1
                            color: line.brown
                        }
                    }
                }
                NetImage {
                    anchors.fill: parent
                    visible: line.poster.length > 0
                    url: line.poster
                    fit: Image.PreserveAspectCrop
                    cacheWidth: 200
                }
            }

            Column {
                id: texts
                anchors.left: thumb.right
                anchors.leftMargin: 12
                anchors.right: tagBox.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "tonightTitle"
                    width: parent.width
                    text: line.title
                    color: line.current ? line.brown : Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: line.wide ? 17 : 15
                    font.weight: Font.DemiBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "tonightSubtitle"
                    width: parent.width
                    text: line.subtitle
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: line.wide ? 13 : 12
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }

            Rectangle {
                id: tagBox
                objectName: "tonightTag"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: tagText.implicitWidth + 14
                height: 22
                radius: 4
                color: line.tagStyle === "accent" ? Theme.accent : line.tagStyle === "accent2" ? Theme.accent2 : Theme.surfaceHi
                Text {
                    id: tagText
                    anchors.centerIn: parent
                    text: line.tag
                    color: line.tagStyle === "plain" ? Theme.muted : "white"
                    font.family: Theme.textFont
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    font.letterSpacing: 0.8
                }
            }

            // What is on now: how far it has got.
            Rectangle {
                objectName: "tonightProgress"
                visible: line.progress >= 0
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 3
                color: Theme.surfaceHi
                Rectangle {
                    objectName: "tonightProgressFill"
                    width: parent.width * Math.max(0, line.progress)
                    height: parent.height
                    color: Theme.accent
                }
            }
        }
    }
}
