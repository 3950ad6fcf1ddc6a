import QtQuick

// A turning arc while the stream buffers.
Item {
    id: ring
    width: 56
    height: 56

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 5
            ctx.strokeStyle = "white"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, width / 2 - 4, 0, Math.PI * 1.4)
            ctx.stroke()
        }
        RotationAnimation on rotation {
            running: ring.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
