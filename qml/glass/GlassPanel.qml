pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Glass

// A frosted panel around its children, from the back: what lies behind it blurred (a Gaussian blur
// of sigma 14, cut to the panel's rounded shape; left out in TV mode and without shader effects),
// a diagonal wash of white from 24 % at the top left to 9 % at the bottom right with a 1-pixel
// border of white at 30 %, then the children, inset by the given space per side.
//
// The blur reads `behind` (by default the window's glass backdrop) through the panel's rectangle.
// It is drawn at a quarter of the panel's size and scaled up, which looks the same on a smooth
// backdrop at a sixteenth of the cost. `moved`: anything whose change moves the panel over what
// lies behind it (the scroll position of the list that holds it); the panel's own place and size
// and the backdrop's size are followed anyway.
Item {
    id: panel

    property real radius: 24
    property real inset: 0
    property real leftInset: inset
    property real rightInset: inset
    property real topInset: inset
    property real bottomInset: inset
    property Item behind: GlassScene.backdrop
    property real moved: 0
    // The children are cut to the rounded shape too (a bar with a fill of its own).
    property bool clipContent: false
    readonly property bool blurred: frost.active
    readonly property Item contentItem: holder
    default property alias content: holder.data
    readonly property bool shaders: panel.GraphicsInfo.api !== GraphicsInfo.Software

    // The blur, made once; without it (TV mode, no shader effects, nothing behind) nothing of it is
    // drawn or rendered.
    Item {
        id: frost
        objectName: "glassBlur"
        readonly property bool active: !TvScope.tv && panel.behind !== null && panel.shaders && panel.visible
                                       && panel.width > 0 && panel.height > 0
        // The part of what lies behind under the panel.
        readonly property rect area: {
            void (panel.moved + panel.x + panel.y + panel.width + panel.height)
            var b = panel.behind
            if (b === null || !frost.active)
                return Qt.rect(0, 0, 0, 0)
            void (b.width + b.height)
            return panel.mapToItem(b, 0, 0, panel.width, panel.height)
        }
        anchors.fill: parent
        visible: active
        layer.enabled: active
        layer.effect: OpacityMask {
            maskSource: shape
        }
        ShaderEffectSource {
            id: seen
            visible: false
            sourceItem: frost.active ? panel.behind : null
            sourceRect: frost.area
            width: Math.max(1, Math.ceil(panel.width / 4))
            height: Math.max(1, Math.ceil(panel.height / 4))
            textureSize: Qt.size(width, height) // qmllint disable
            live: frost.active
            smooth: true
        }
        GaussianBlur {
            visible: frost.active
            source: seen
            width: seen.width
            height: seen.height
            transformOrigin: Item.TopLeft
            scale: panel.width / Math.max(1, seen.width)
            deviation: 3.5
            radius: 8
            samples: 17
        }
    }
    Rectangle {
        id: shape
        anchors.fill: parent
        radius: panel.radius
        visible: false
    }

    // The wash and the border, painted when the size or the radius changes.
    Canvas {
        id: wash
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        property real corner: panel.radius
        onCornerChanged: requestPaint()

        // qmllint disable compiler
        onPaint: {
            const ctx = getContext("2d")
            const w = width
            const h = height
            ctx.clearRect(0, 0, w, h)
            const r = Math.min(corner, w / 2, h / 2)
            const path = (x, y, pw, ph, pr) => {
                ctx.beginPath()
                ctx.moveTo(x + pr, y)
                ctx.arcTo(x + pw, y, x + pw, y + ph, pr)
                ctx.arcTo(x + pw, y + ph, x, y + ph, pr)
                ctx.arcTo(x, y + ph, x, y, pr)
                ctx.arcTo(x, y, x + pw, y, pr)
                ctx.closePath()
            }
            const g = ctx.createLinearGradient(0, 0, w, h)
            g.addColorStop(0, "rgba(255, 255, 255, 0.24)")
            g.addColorStop(1, "rgba(255, 255, 255, 0.09)")
            path(0, 0, w, h, r)
            ctx.fillStyle = g
            ctx.fill()
            path(0.5, 0.5, w - 1, h - 1, Math.max(0, r - 0.5))
            ctx.lineWidth = 1
            ctx.strokeStyle = "rgba(255, 255, 255, 0.3)"
            ctx.stroke()
        }
        // qmllint enable compiler
    }

    Item {
        id: holder
        x: panel.leftInset
        y: panel.topInset
        width: Math.max(0, panel.width - panel.leftInset - panel.rightInset)
        height: Math.max(0, panel.height - panel.topInset - panel.bottomInset)
        layer.enabled: panel.clipContent && panel.shaders
        layer.effect: OpacityMask {
            maskSource: holderShape
        }
        clip: panel.clipContent && !panel.shaders
    }
    Rectangle {
        id: holderShape
        anchors.fill: holder
        radius: Math.max(0, panel.radius - Math.min(panel.leftInset, panel.topInset))
        visible: false
    }
}
