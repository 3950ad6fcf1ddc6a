import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls

// The icon font has the filled forms only: an "_outlined" name is drawn as the outline of the
// filled glyph, so that it reads apart from the filled one; "_rounded" takes the plain glyph.
TestCase {
    id: tc
    name: "Icons"
    when: windowShown
    width: 300
    height: 100

    Component {
        id: iconOf
        Rectangle {
            property alias icon: icon
            property string name
            width: 64
            height: 64
            color: "black"
            Icon {
                id: icon
                anchors.centerIn: parent
                name: parent.name
                size: 48
                color: "white"
            }
        }
    }

    // Pixels lit by the glyph.
    function ink(box) {
        const shot = grabImage(box)
        let lit = 0
        for (let y = 0; y < box.height; ++y)
            for (let x = 0; x < box.width; ++x)
                if (shot.pixel(x, y).r > 0.5)
                    ++lit
        return lit
    }

    function test_names_data() {
        return [
            { tag: "outlined", name: "home_outlined", glyph: "home", outlined: true },
            { tag: "filled", name: "home", glyph: "home", outlined: false },
            { tag: "rounded", name: "grid_view_rounded", glyph: "grid_view", outlined: false },
        ]
    }
    function test_names(data) {
        const box = createTemporaryObject(iconOf, tc.parent, { name: data.name })
        compare(box.icon.glyph, data.glyph)
        compare(box.icon.outlined, data.outlined)
    }

    function test_outlinedReadsApart_data() {
        return [
            { tag: "home" }, { tag: "live_tv" }, { tag: "movie" }, { tag: "settings" }, { tag: "explore" },
        ]
    }
    function test_outlinedReadsApart(data) {
        const filled = createTemporaryObject(iconOf, tc.parent, { name: data.tag })
        const outlined = createTemporaryObject(iconOf, tc.parent, { x: 100, name: data.tag + "_outlined" })
        waitForRendering(outlined)
        const full = ink(filled)
        const edge = ink(outlined)
        verify(full > 200, "the filled glyph is drawn: " + full)
        verify(edge > 50, "the outlined glyph is drawn: " + edge)
        verify(edge < full * 0.8, "outlined " + edge + " vs filled " + full)
    }
}
