pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Controls
import Kestrovane.Shellnav
import Kestrovane.Glass

// The glass layout's floating bar of tabs on a wide screen: one pill tab per destination (Home,
// Live, Guide, Movies, Series, Anime when offered, Search, the companion tab when offered,
// Settings) in a glass panel 14 px above the bottom edge. The row shrinks as a whole when it is
// wider than the space. Anime counts as offered also when there is no application state.
Item {
    id: dock

    property int tab: 0
    property string layout: "glass"
    readonly property alias tabs: tabsModel.tabs
    // The row's scale: 1, or less when the row is wider than the space beside the margins.
    readonly property real fit: Math.min(1, Math.max(0.1, (dock.width - 32 - 12) / Math.max(1, row.implicitWidth)))

    signal select(int tab)

    implicitHeight: panel.height + 14

    GlassDockModel {
        id: tabsModel
    }

    GlassPanel {
        id: panel
        objectName: "dockPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: dock.height - 14 - height
        width: Math.ceil(row.implicitWidth * dock.fit) + 12
        height: Math.ceil(row.implicitHeight * dock.fit) + 12
        radius: 40
        inset: 6

        Row {
            id: row
            scale: dock.fit
            transformOrigin: Item.TopLeft
            Repeater {
                model: dock.tabs
                delegate: Item {
                    id: slot
                    required property int modelData
                    width: navTab.implicitWidth + 4
                    height: navTab.implicitHeight
                    NavTab {
                        id: navTab
                        objectName: "dockTab" + slot.modelData
                        x: 2
                        pill: true
                        selected: slot.modelData === dock.tab
                        label: Tr.tr(NavTables.label(dock.layout, slot.modelData))
                        icon: NavTables.icon(dock.layout, slot.modelData, selected)
                        onTap: dock.select(slot.modelData)
                    }
                }
            }
        }
    }
}
