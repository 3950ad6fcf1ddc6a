pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav
import Kestrovane.Cable

// The home of the cable layout, drawn like a cable set-top box: the current channel fills the
// view (Up and Down change channel, OK opens it), category chips narrow the channels, and a
// banner tells what is on now and next. Wide (TV mode or a window at least 800 wide): the chips
// as a column beside the picture, the channels around the current one as tiles in the banner and
// the soft keys to the other tabs below; narrow: a chip row under the picture.
FocusScope {
    id: home
    objectName: "cableHome"
    focus: true

    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property alias picture: picture

    CableHomeModel {
        id: vm
        wide: home.wide
    }

    Text {
        objectName: "cableEmpty"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: vm.empty
        text: Tr.tr("No live channels in this source.")
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !vm.empty

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            CablePicture {
                id: picture
                Layout.fillWidth: true
                Layout.fillHeight: true
                focus: true
                model: vm
                wide: home.wide
            }
            ListView {
                id: chipColumn
                objectName: "cableChips"
                Layout.preferredWidth: 210
                Layout.fillHeight: true
                visible: home.wide
                topMargin: 8
                bottomMargin: 8
                leftMargin: 8
                rightMargin: 8
                spacing: 6
                clip: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                model: home.wide ? vm.chips : []
                delegate: CatChip {
                    required property int index
                    required property string modelData
                    objectName: "cableChip" + index
                    width: chipColumn.width - chipColumn.leftMargin - chipColumn.rightMargin
                    text: modelData
                    selected: index === vm.chip
                    onTapped: vm.pickChip(index)
                }
            }
        }
        ChipRow {
            objectName: "cableChipRow"
            Layout.fillWidth: true
            visible: !home.wide
            insets: 8
            labels: home.wide ? [] : vm.chips
            selected: Math.max(0, vm.chip)
            onSelect: index => vm.pickChip(index)
        }
        CableBanner {
            Layout.fillWidth: true
            Layout.topMargin: home.wide ? 8 : 0
            model: vm
            wide: home.wide
        }
        SoftKeys {
            objectName: "cableSoftKeys"
            Layout.fillWidth: true
            Layout.topMargin: 10
            visible: home.wide
            onKey: tab => ShellNav.select(tab)
        }
        Item {
            Layout.preferredHeight: home.wide ? 6 : 8
        }
    }
}
