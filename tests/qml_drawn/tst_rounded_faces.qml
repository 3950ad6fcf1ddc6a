import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Tiles

// Faces and tiles are cut to their rounded corners: in a grab of the screen the corner pixel of a
// card, a tile and a surface shows the screen behind, the middle shows the content.
TestCase {
    id: tc
    name: "RoundedFaces"
    when: windowShown
    width: 600
    height: 300

    readonly property color ground: "#0000ff"
    readonly property color picture: "#ff0000"

    Component {
        id: page
        Rectangle {
            width: 600
            height: 300
            color: tc.ground
            property alias card: card
            property alias surface: surface
            property alias tile: tile
            FocusCard {
                id: card
                x: 40
                y: 40
                width: 120
                height: 180
                radius: 14
                Rectangle {
                    anchors.fill: parent
                    color: tc.picture
                }
            }
            FocusSurface {
                id: surface
                x: 200
                y: 40
                width: 120
                height: 180
                radius: 20
                Rectangle {
                    anchors.fill: parent
                    color: tc.picture
                }
            }
            MediaTile {
                id: tile
                x: 360
                y: 40
                width: 120
                height: 180
            }
        }
    }

    function near(a, b) {
        return Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b) < 0.1
    }

    function test_cornersShowTheScreen_data() {
        return [
            { tag: "poster card", which: "card", inset: 0, content: tc.picture },
            { tag: "focus surface", which: "surface", inset: 3, content: tc.picture },
            { tag: "media tile", which: "tile", inset: 0, content: Theme.surfaceHi },
        ]
    }

    function test_cornersShowTheScreen(data) {
        const root = createTemporaryObject(page, tc.parent)
        const item = root[data.which]
        waitForRendering(root)
        verify(item.roundedFace, "the scene graph runs shader effects")
        const shot = grabImage(root)
        const x = item.x + data.inset
        const y = item.y + data.inset
        // Each corner, one pixel in, shows the screen; the middle shows the content.
        const corners = [[x + 1, y + 1], [item.x + item.width - data.inset - 2, y + 1],
                         [x + 1, item.y + item.height - data.inset - 2],
                         [item.x + item.width - data.inset - 2, item.y + item.height - data.inset - 2]]
        for (const [cx, cy] of corners)
            verify(near(shot.pixel(cx, cy), tc.ground), "corner " + cx + "," + cy + ": " + shot.pixel(cx, cy))
        const middle = shot.pixel(item.x + item.width / 2, item.y + 20)
        verify(near(middle, data.content), "middle: " + middle)
        // Along the edge, away from the corners, the content reaches the edge.
        verify(near(shot.pixel(x + 1, item.y + item.height / 2 - 30), data.content))
    }
}
