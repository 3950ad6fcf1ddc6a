import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Globe

// The box of the world map: the painter, the pin under a tap, and the arrow keys that move from
// country to country. OK moves into the channel list (`enterList`); an arrow with no country in
// its direction moves the focus on as anywhere else (`leave` when nothing lies there either). In
// TV mode a rounded border shows while the box has the focus.
FocusScope {
    id: box

    required property GlobeHomeModel model
    property bool compact: false
    // The controls right under the map, which Down without a country below moves to.
    property Item below: null

    signal enterList
    signal leave(int direction)

    activeFocusOnTab: true
    Nav.focusable: true
    Nav.ownKeys: Nav.AllArrows
    Accessible.role: Accessible.Graphic
    Accessible.name: box.model.countryName

    WorldMap {
        objectName: "globeMapPainter"
        anchors.fill: parent
        model: box.model
        compact: box.compact
    }
    Rectangle {
        objectName: "globeMapBorder"
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: Theme.ring
        visible: box.activeFocus && TvScope.tv
    }
    TapHandler {
        onTapped: point => {
            box.forceActiveFocus()
            box.model.tapMap(point.position.x, point.position.y, box.width, box.height)
        }
    }

    Keys.onPressed: event => {
        const action = RemoteKeys.actionOf(event.key)
        if (action === RemoteKeys.Activate && event.key !== Qt.Key_Space) {
            event.accepted = true
            box.enterList()
            return
        }
        const directions = [RemoteKeys.MoveLeft, RemoteKeys.MoveRight, RemoteKeys.MoveUp, RemoteKeys.MoveDown]
        const along = [Navigator.Left, Navigator.Right, Navigator.Up, Navigator.Down]
        const at = directions.indexOf(action)
        if (at < 0)
            return
        event.accepted = true
        if (box.model.moveOnMap(event.key))
            return
        if (action === RemoteKeys.MoveDown && box.below && Navigator.focusFirst(box.below))
            return
        if (!Navigator.move(box, along[at]))
            box.leave(along[at])
    }
}
