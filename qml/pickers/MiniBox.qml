import QtQuick

// One block of a layout miniature, placed and sized on a grid of 160 by 90 units over its parent,
// so that the drawing scales with the card.
Rectangle {
    property real gx: 0
    property real gy: 0
    property real gw: 160
    property real gh: 90
    readonly property real ux: parent ? parent.width / 160 : 1
    readonly property real uy: parent ? parent.height / 90 : 1

    x: gx * ux
    y: gy * uy
    width: gw * ux
    height: gh * uy
    radius: 3
}
