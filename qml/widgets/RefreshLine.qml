import QtQuick

// A thin line along the top edge while the library on screen is refreshed in the background. It
// takes no input.
Rectangle {
    id: line
    height: 2
    color: "#1f2633"
    clip: true

    Rectangle {
        id: runner
        width: line.width / 4
        height: line.height
        color: "#5b8cff"
        NumberAnimation on x {
            running: line.visible
            loops: Animation.Infinite
            from: -runner.width
            to: line.width
            duration: 1200
        }
    }
}
