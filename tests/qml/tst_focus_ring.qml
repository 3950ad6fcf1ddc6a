import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Controls

// The focus ring shows on every face: on a chip already selected (filled with the accent the ring
// is drawn in) the pixels just inside the ring differ from the chip's fill, in and out of TV mode;
// on a face the ring stands out from by itself there is one stroke only.
TestCase {
    id: tc
    name: "FocusRing"
    when: windowShown
    width: 500
    height: 200

    Component {
        id: page
        TvScope {
            width: 500
            height: 200
            property alias chips: chips
            property alias button: button
            Rectangle {
                anchors.fill: parent
                color: Theme.bg
            }
            ChipRow {
                id: chips
                width: 500
                labels: ["All", "News", "Sport"]
                selected: 0
            }
            TvButton {
                id: button
                y: 80
                kind: "filled"
                text: "Add source"
            }
        }
    }

    function differs(a, b) {
        return Math.abs(a.r - b.r) + Math.abs(a.g - b.g) + Math.abs(a.b - b.b) > 0.3
    }

    function test_ringOnAFilledFace_data() {
        return [
            // The accent ring on the accent: an inner stroke sets it off.
            { tag: "selected chip", tv: false, item: "chip", twoTone: true },
            // White on the accent shows by itself: one stroke.
            { tag: "selected chip, TV mode", tv: true, item: "chip", twoTone: false },
            { tag: "filled button", tv: false, item: "button", twoTone: true },
        ]
    }

    function test_ringOnAFilledFace(data) {
        const root = createTemporaryObject(page, tc.parent, { tv: data.tv })
        const face = data.item === "chip" ? root.chips.itemAtIndex(0) : root.button
        verify(face)
        face.forceActiveFocus()
        verify(face.focused)
        waitForRendering(face)
        const shot = grabImage(face)
        const y = Math.round(face.height / 2)
        const w = face.ringWidth
        // The ring's outer stroke, just inside the ring, and well inside the face (left of the text).
        const outer = shot.pixel(1, y)
        const edge = shot.pixel(w + 1, y)
        const inside = shot.pixel(w + 6, y)
        verify(!differs(inside, face.fill), "the face is filled as it says: " + inside + " " + face.fill)
        compare(face.ring.twoTone, data.twoTone)
        if (data.twoTone)
            verify(differs(edge, inside), "the inner stroke sets the ring off: " + edge + " on " + inside)
        else
            verify(differs(outer, inside), "the ring stands out by itself: " + outer + " on " + inside)
    }

    function test_oneStrokeWhereTheRingShows() {
        const root = createTemporaryObject(page, tc.parent, { tv: false })
        const chip = root.chips.itemAtIndex(1)
        chip.forceActiveFocus()
        verify(chip.focused)
        verify(!chip.ring.twoTone)
        // Unfocused, nothing is drawn.
        const selected = root.chips.itemAtIndex(0)
        verify(!selected.focused)
        verify(!selected.ring.twoTone)
        compare(selected.ring.color.a, 0)
    }
}
