import QtQuick

// The Spotlight layout's backdrop: a violet glow up and to the left of the centre and a pink one
// from the bottom-right corner (radii as fractions of the shorter side), both fading out to a
// transparent dark violet.
Canvas {
    id: backdrop

    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onVisibleChanged: if (visible) requestPaint()

    // qmllint disable compiler
    onPaint: {
        const ctx = getContext("2d")
        const w = width
        const h = height
        const side = Math.min(w, h)
        ctx.clearRect(0, 0, w, h)
        const glow = (x, y, r, colour) => {
            const g = ctx.createRadialGradient(x, y, 0, x, y, r)
            g.addColorStop(0, colour)
            g.addColorStop(1, "rgba(20, 12, 29, 0)")
            ctx.fillStyle = g
            ctx.fillRect(0, 0, w, h)
        }
        glow(w / 2 * (1 - 0.7), h / 2 * (1 - 0.6), 1.1 * side, "rgba(125, 109, 255, " + (85 / 255) + ")")
        glow(w, h, 0.9 * side, "rgba(255, 61, 113, " + (64 / 255) + ")")
    }
    // qmllint enable compiler
}
