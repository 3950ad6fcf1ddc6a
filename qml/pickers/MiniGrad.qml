import QtQuick

// A block of a miniature filled with a gradient from `from` (left) to `to` (right).
MiniBox {
    id: block
    property color from
    property color to
    radius: 5
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop {
            position: 0
            color: block.from
        }
        GradientStop {
            position: 1
            color: block.to
        }
    }
}
