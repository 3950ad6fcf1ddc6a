import QtQuick

// In TV mode the children are laid out on a canvas of fixed logical width (`logicalWidth`) and the
// window's aspect ratio, and that canvas is scaled to fill the space; otherwise they fill it
// unchanged. Nothing inside knows the scale: the children see a parent of the logical size.
Item {
    id: canvas
    property bool tv: false
    property int logicalWidth: 1280
    default property alias content: box.data
    // The box the children are laid out in (for tests).
    readonly property alias box: box

    readonly property bool scaled: tv && width > 0 && height > 0 && logicalWidth > 0
    readonly property real factor: scaled ? width / logicalWidth : 1

    Item {
        id: box
        objectName: "tvCanvasBox"
        width: canvas.scaled ? canvas.logicalWidth : canvas.width
        height: canvas.scaled ? canvas.height * canvas.logicalWidth / canvas.width : canvas.height
        scale: canvas.factor
        transformOrigin: Item.TopLeft
    }
}
