pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav
import Kestrovane.Mosaic

// The home of the mosaic layout: four live channels at once, the sound on one of them. Wide (TV
// mode or a window at least 800 wide): a 2 x 2 grid of tiles, the tray of every channel and the
// soft keys; narrow: the sound tile big over a row of the other three. The focus carries the
// sound: a tile that gains it becomes the sound tile. OK opens the focused tile's channel (an
// empty tile does nothing), a tray entry puts its channel into the sound tile, a soft key switches
// tab. Back belongs to the shell.
FocusScope {
    id: home
    objectName: "mosaicHome"
    focus: true

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm

    MosaicHomeModel {
        id: vm
        wide: home.wide
        tv: TvScope.tv
    }

    Text {
        objectName: "mosaicNoLive"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: !vm.hasLive
        text: Tr.tr("No live channels in this source.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 18
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8
        visible: vm.hasLive

        Item {
            id: board
            objectName: "mosaicBoard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16

            readonly property real gap: 8
            readonly property real rowH: 110
            readonly property real halfW: Math.max(0, (width - gap) / 2)
            readonly property real halfH: Math.max(0, (height - gap) / 2)
            readonly property real thirdW: Math.max(0, (width - 2 * gap) / 3)
            readonly property real bigH: Math.max(0, height - rowH - gap)

            Repeater {
                model: vm.tiles
                delegate: MosaicTile {
                    id: cell
                    required property int index
                    // Narrow: the place of a small tile in the row under the big one.
                    readonly property int place: index - (index > vm.sound ? 1 : 0)
                    focus: index === 0
                    small: !home.wide && !big
                    x: home.wide ? (index % 2) * (board.halfW + board.gap)
                                 : big ? 0 : place * (board.thirdW + board.gap)
                    y: home.wide ? Math.floor(index / 2) * (board.halfH + board.gap)
                                 : big ? 0 : board.bigH + board.gap
                    width: home.wide ? board.halfW : big ? board.width : board.thirdW
                    height: home.wide ? board.halfH : big ? board.bigH : board.rowH
                    onFocusGained: vm.focusTile(index)
                    onPicked: vm.focusTile(index)
                    onActivated: vm.activate(index)
                }
            }
        }

        MosaicTray {
            objectName: "mosaicTray"
            Layout.fillWidth: true
            Layout.preferredHeight: 54
            visible: home.wide
            model: vm
        }

        SoftKeys {
            objectName: "mosaicSoftKeys"
            Layout.fillWidth: true
            visible: home.wide
            onKey: tab => ShellNav.select(tab)
        }
    }
}
