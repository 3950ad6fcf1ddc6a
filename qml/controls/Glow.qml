import QtQuick

// A soft shadow around a rounded box (no offset): the box fills the item less `blur` on every
// side, `spread` widens it. Drawn once per size on a canvas.
Canvas {
    id: glow
    property real radius: 8
    property real blur: 18
    property real spread: 0
    property color color: "black"

    // Painted only while shown (a focused control in TV mode).
    onColorChanged: if (visible) requestPaint()
    onWidthChanged: if (visible) requestPaint()
    onHeightChanged: if (visible) requestPaint()
    onVisibleChanged: if (visible) requestPaint()

    // The canvas also asks for a paint on every change of size: a hidden glow skips its blur.
    onPaint: {
        // A canvas paints once it has a size, shown or not: the blur is costly (every tile has a
        // glow), so a hidden glow draws nothing.
        if (!glow.visible)
            return
        var ctx = getContext("2d")
        ctx.reset()
        var x = glow.blur - glow.spread
        var w = width - 2 * x
        var h = height - 2 * x
        if (w <= 0 || h <= 0)
            return
        ctx.shadowColor = glow.color
        ctx.shadowBlur = glow.blur
        ctx.shadowOffsetX = 0
        ctx.shadowOffsetY = 0
        ctx.fillStyle = glow.color
        var r = Math.min(glow.radius + glow.spread, w / 2, h / 2)
        ctx.beginPath()
        ctx.roundedRect(x, x, w, h, r, r)
        ctx.fill()
    }
}
