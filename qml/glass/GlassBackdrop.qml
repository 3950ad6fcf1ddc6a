import QtQuick
import Kestrovane.Glass

// The glass layout's coloured backdrop, drawn behind a whole page (the page lies over it as a
// sibling): a diagonal gradient from teal through blue to violet, and three soft glows (teal from
// the top left, coral from the bottom right, peach a little above the centre), their radii as
// fractions of the shorter side. Painted again only when its size changes. While visible it is
// what the glass panels of the window blur.
Canvas {
    id: backdrop

    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onVisibleChanged: {
        backdrop.claim()
        if (visible)
            requestPaint()
    }
    Component.onCompleted: backdrop.claim()
    Component.onDestruction: {
        if (GlassScene.backdrop === backdrop)
            GlassScene.backdrop = null
    }
    function claim() {
        if (backdrop.visible)
            GlassScene.backdrop = backdrop
        else if (GlassScene.backdrop === backdrop)
            GlassScene.backdrop = null
    }

    // qmllint disable compiler
    onPaint: {
        const ctx = getContext("2d")
        const w = width
        const h = height
        const side = Math.min(w, h)
        ctx.clearRect(0, 0, w, h)
        const base = ctx.createLinearGradient(0, 0, w, h)
        base.addColorStop(0, "#0A4A5A")
        base.addColorStop(0.55, "#1B3A8A")
        base.addColorStop(1, "#2D1F6B")
        ctx.fillStyle = base
        ctx.fillRect(0, 0, w, h)
        // A glow centred at (ax, ay) of the area (-1 … 1 from edge to edge).
        const glow = (ax, ay, r, red, green, blue, alpha) => {
            const x = (ax + 1) / 2 * w
            const y = (ay + 1) / 2 * h
            const g = ctx.createRadialGradient(x, y, 0, x, y, r * side)
            g.addColorStop(0, "rgba(" + red + ", " + green + ", " + blue + ", " + (alpha / 255) + ")")
            g.addColorStop(1, "rgba(" + red + ", " + green + ", " + blue + ", 0)")
            ctx.fillStyle = g
            ctx.fillRect(0, 0, w, h)
        }
        glow(-0.9, -0.8, 0.9, 0x1E, 0xC8, 0xC4, 0xB3)
        glow(0.95, 0.95, 0.9, 0xFF, 0x78, 0x6E, 0x73)
        glow(0.1, 0.0, 0.45, 0xFF, 0xAA, 0x78, 0x40)
    }
    // qmllint enable compiler
}
