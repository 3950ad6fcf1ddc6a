pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Settings

// The GLSL shaders the full-screen player hands to libmpv: every shader in its running order with
// a drag handle, its switch and, for a custom one, a delete button; "Add custom" opens the add
// dialog. By keys: OK on a handle picks the row up, Up and Down move it, OK or Back puts it down.
Rectangle {
    id: page
    objectName: "shaderScreen"
    readonly property alias model: shaders
    readonly property bool tv: TvScope.tv
    // The arrows stay on this page (the screens under it stay where they are).
    Nav.trap: true
    // The control to focus again once the rows are made anew: the shader's id and which control.
    property string focusId: ""
    property string focusWhat: ""
    // The shader picked up by keys ("" when none).
    property string movingId: ""
    readonly property real rowHeight: 72 + (tv ? 8 : 0)
    readonly property int rowSpacing: 6

    color: Theme.bg

    ShaderListModel {
        id: shaders
        settings: SettingsState
        onRowsChanged: refocus.restart()
    }

    // Once the rows are made anew (after the current event), the focus goes back.
    Timer {
        id: refocus
        interval: 0
        onTriggered: page.restoreFocus()
    }

    function reveal(item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 16 < flick.contentY)
            flick.contentY = Math.max(0, top - 16)
        else if (bottom + 16 > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, bottom + 16 - flick.height))
    }

    // Asks the row at `index` to focus its control `what` ("handle", "switch", "delete").
    signal focusRow(int index, string what)

    function restoreFocus() {
        if (page.focusWhat.length === 0)
            return
        var what = page.focusWhat
        page.focusWhat = ""
        var found = shaders.indexOf(page.focusId)
        if (found >= 0)
            page.focusRow(found, what)
        else if (shaders.count > 0)
            page.focusRow(Math.min(page.lastIndex, shaders.count - 1), "handle")
        else
            addButton.forceActiveFocus()
    }
    property int lastIndex: 0

    function remember(id: string, index: int, what: string) {
        page.focusId = id
        page.focusWhat = what
        page.lastIndex = index
    }

    // The shader moves to the place `to`, counted after taking it out of the list.
    function moveTo(id: string, index: int, to: int) {
        page.remember(id, index, "handle")
        shaders.move(id, to)
    }

    function addCustom() {
        // qmllint disable compiler
        const dialog = Kit.host ? Kit.host.open(addDialog, {}) : null
        if (!dialog)
            return
        dialog.closed.connect(result => {
            if (!result || typeof result !== "object")
                return
            const problem = shaders.addCustom(result.name, result.source)
            if (problem.length > 0) {
                if (page.visible)
                    Kit.toast(problem)
                return
            }
            // The new shader is the last row: its switch takes the focus.
            page.focusId = shaders.lastId()
            page.focusWhat = "switch"
            refocus.restart()
        })
        // qmllint enable compiler
    }

    Component {
        id: addDialog
        AddShaderDialog {}
    }

    // The rows are made after the page: the first handle takes the focus once they are there.
    Component.onCompleted: {
        page.focusWhat = "handle"
        page.focusId = ""
        page.lastIndex = 0
        refocus.restart()
    }

    // A switch as a focusable control.
    component ShaderSwitch: FocusSurface {
        id: toggle
        property bool on: false
        radius: 18
        implicitWidth: 52 + 2 * toggle.ringWidth
        implicitHeight: 32 + 2 * toggle.ringWidth
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: toggle.on ? Theme.alpha("#FF3D71", 0.45) : Theme.alpha(Theme.text, 0.12)
            border.width: toggle.on ? 0 : 2
            border.color: Theme.muted
            Rectangle {
                width: toggle.on ? 24 : 16
                height: width
                radius: width / 2
                anchors.verticalCenter: parent.verticalCenter
                x: toggle.on ? parent.width - width - 4 : 8
                color: toggle.on ? "#FF3D71" : Theme.muted
            }
        }
    }

    component ShaderRow: Item {
        id: row
        required property var modelData
        required property int index
        // qmllint disable compiler
        readonly property string shaderId: row.modelData.id
        readonly property string name: row.modelData.name
        readonly property string subtitle: row.modelData.subtitle
        readonly property bool custom: row.modelData.custom
        readonly property bool enabledShader: row.modelData.enabled
        // qmllint enable compiler
        readonly property bool moving: page.movingId === row.shaderId
        // While dragged by the mouse: how far from its place.
        property real dragOffset: 0
        property bool dragging: false

        function focusControl(what: string) {
            if (what === "switch")
                toggle.forceActiveFocus()
            else if (what === "delete" && row.custom)
                deleteButton.forceActiveFocus()
            else
                handle.forceActiveFocus()
        }

        objectName: "shaderRow" + row.index
        width: parent ? parent.width : 0
        height: page.rowHeight
        z: row.dragging ? 10 : 0

        Connections {
            target: page
            function onFocusRow(index: int, what: string) {
                if (index === row.index)
                    row.focusControl(what)
            }
        }

        Rectangle {
            id: face
            width: parent.width
            height: parent.height
            y: row.dragOffset
            radius: 12
            color: row.dragging || row.moving ? Theme.surfaceHi : Theme.alpha(Theme.text, 0.04)
            border.width: row.moving ? 2 : 0
            border.color: Theme.accent

            FocusSurface {
                id: handle
                objectName: "dragHandle"
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 10
                semanticsLabel: Tr.tr("Drag to change the order")
                Nav.ownKeys: row.moving ? Nav.Vertical : Nav.NoKeys
                onTapped: page.movingId = row.moving ? "" : row.shaderId
                onFocusChange: focused => {
                    if (focused)
                        page.reveal(row)
                    else if (row.moving && !page.focusWhat.length)
                        page.movingId = ""
                }
                Keys.onPressed: event => {
                    if (!row.moving)
                        return
                    if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        event.accepted = true
                        var to = row.index + (event.key === Qt.Key_Up ? -1 : 1)
                        if (to >= 0 && to < rows.count)
                            page.moveTo(row.shaderId, row.index, to)
                    } else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back) {
                        event.accepted = true
                        page.movingId = ""
                    }
                }
                Icon {
                    anchors.centerIn: parent
                    name: "drag_indicator"
                    color: row.moving ? Theme.accent : Theme.muted
                }
            }
            // Dragging by the handle (above the handle's own tap area).
            MouseArea {
                id: dragArea
                anchors.fill: handle
                cursorShape: row.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                preventStealing: true
                property real startY: 0
                onPressed: mouse => {
                    dragArea.startY = dragArea.mapToItem(list, mouse.x, mouse.y).y
                    row.dragging = true
                    handle.forceActiveFocus()
                }
                onPositionChanged: mouse => {
                    if (row.dragging)
                        row.dragOffset = dragArea.mapToItem(list, mouse.x, mouse.y).y - dragArea.startY
                }
                onReleased: {
                    var step = page.rowHeight + page.rowSpacing
                    var centre = row.y + row.dragOffset + row.height / 2
                    var to = Math.max(0, Math.min(rows.count - 1, Math.floor(centre / step)))
                    row.dragging = false
                    row.dragOffset = 0
                    if (to !== row.index)
                        page.moveTo(row.shaderId, row.index, to)
                }
                onCanceled: {
                    row.dragging = false
                    row.dragOffset = 0
                }
            }
            Column {
                anchors.left: handle.right
                anchors.leftMargin: 10
                anchors.right: deleteButton.visible ? deleteButton.left : toggle.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: row.name
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: page.tv ? 18 : 16
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    visible: row.subtitle.length > 0
                    text: row.subtitle
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: page.tv ? 15 : 13
                    elide: Text.ElideRight
                }
            }
            TvButton {
                id: deleteButton
                objectName: "deleteButton"
                visible: row.custom
                anchors.right: toggle.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                icon: "delete_outlined"
                semanticsLabel: Tr.tr("Delete")
                onFocusChange: focused => { if (focused) page.reveal(row) }
                onTapped: {
                    page.remember(row.shaderId, row.index, "handle")
                    shaders.remove(row.shaderId)
                }
            }
            ShaderSwitch {
                id: toggle
                objectName: "shaderSwitch"
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                on: row.enabledShader
                semanticsLabel: row.name
                onFocusChange: focused => { if (focused) page.reveal(row) }
                onTapped: {
                    page.remember(row.shaderId, row.index, "switch")
                    shaders.setEnabled(row.shaderId, !row.enabledShader)
                }
            }
        }
    }

    TvSafe {
        anchors.fill: parent

        Item {
            id: topBar
            width: parent.width
            height: 64
            TvButton {
                id: backButton
                objectName: "shaderBackButton"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                semanticsLabel: Tr.tr("Back")
                onTapped: Pages.pop()
            }
            Text {
                anchors.left: backButton.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.tr("Shaders")
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: page.tv ? 26 : 22
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.topMargin: topBar.height
            contentWidth: width
            contentHeight: content.implicitHeight + 96
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                x: 12
                width: flick.width - 24
                spacing: 12
                Text {
                    x: 4
                    width: parent.width - 8
                    text: Tr.tr("Enabled shaders run top to bottom. Drag to change the order. Changes apply to the next video and live in the player's Shaders menu.")
                    color: "#8C8CA1"
                    font.family: Theme.textFont
                    font.pixelSize: page.tv ? 16 : 14
                    wrapMode: Text.Wrap
                    lineHeight: 1.3
                }
                Column {
                    id: list
                    width: parent.width
                    spacing: page.rowSpacing
                    Repeater {
                        id: rows
                        model: shaders.rows
                        delegate: ShaderRow {}
                    }
                }
            }
        }

        TvButton {
            id: addButton
            objectName: "addShaderButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20
            kind: "filled"
            fill: "#FF3D71"
            icon: "add"
            text: Tr.tr("Add custom")
            implicitHeight: addButton.tv ? 60 : 52
            radius: 18
            onTapped: page.addCustom()
        }
    }
}
