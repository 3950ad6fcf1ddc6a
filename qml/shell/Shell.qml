pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Shellnav
import Kestrovane.Routing
import Kestrovane.Glass
import Kestrovane.Mosaic
import Kestrovane.Shell

// The main screen once a library is loaded: nine tabs under the bar the layout calls for (the side
// rail, the top bar, the launcher bar, the bottom bar), one shown at a time, each made on its
// first visit and kept; while a layout's own home is not drawn, the bars still lead to every tab.
// Back goes Home in TV mode and the launcher layouts; after the first frame the last live channel
// is reopened and a playback crash of the last run is reported.
FocusScope {
    id: shell
    objectName: "shellScreen"

    property real textScale: 1
    readonly property alias shellState: st
    readonly property string layout: SettingsState ? SettingsState.layout : "marquee"
    readonly property bool tv: TvScope.tv
    readonly property bool wide: st.wide(tv, width)
    readonly property bool anime: AppState ? AppState.animeVisible : false
    readonly property bool companion: AppState ? AppState.pellixVisible : false
    readonly property int bar: st.bar(layout, wide, st.tab, anime, companion)
    // The layout whose tab lists and names the bars use.
    readonly property string navLayout: st.navLayout(layout, wide, st.tab, anime, companion)

    ShellState {
        id: st
        onCrashNotice: (message, tail, log) => {
            if (Kit.host)
                Kit.host.open(noticeComponent, { message: message, tail: tail, log: log })
        }
        onUpdateNotice: text => Kit.toast(text)
    }

    Component.onCompleted: {
        st.start(shell)
        shell.forceActiveFocus()
        arrival.enabled = true
    }
    // Arriving on a tab (the shell opened, or the focus left with the tab it was on): once the tab
    // has drawn a frame, its first control takes the focus unless a control of its own has it.
    Connections {
        id: arrival
        target: shell.Window.window
        enabled: false
        function onFrameSwapped() {
            arrival.enabled = false
            shell.focusTab()
        }
    }
    Connections {
        target: st
        function onTabChanged() {
            arrival.enabled = true
        }
    }
    function focusTab() {
        var page = shell.tabItem(st.tab)
        if (!page)
            return
        var focused = shell.Window.activeFocusItem
        // Something above the shell has the focus (a page opened meanwhile, such as the last
        // channel reopened at start, or a sheet): it keeps it.
        if (focused !== null && !shell.holds(focused))
            return
        var owner = focused ? Navigator.ownerOf(focused) : null
        // A control has the focus: the bar's (a tab chosen there), the tab's own, a dialog's.
        if (owner !== null)
            return
        if (!Navigator.focusFirst(page))
            arrival.enabled = true  // nothing drawn yet: after the next frame
    }
    function holds(item: Item): bool {
        for (var p = item; p !== null; p = p.parent) {
            if (p === shell)
                return true
        }
        return false
    }
    function tabItem(t: int): Item {
        const loader = pages.itemAt(t) as Loader
        if (loader === null)
            return null
        return loader.item as Item
    }
    Component.onDestruction: st.shown = false

    // Back: the shown tab takes it first when it claims it (the companion tab going back in its
    // web view), then the guard; on Home, from inside the page, it leaves the page for the bar of
    // tabs (a home whose arrows act on its cards would otherwise keep the focus).
    Keys.onPressed: event => {
        if (!RemoteKeys.isBack(event.key, Navigator.editable(shell.Window.activeFocusItem)))
            return
        if (BackClaim.offer(shell.tabItem(st.tab)) || st.back(shell.layout, shell.tv))
            event.accepted = true
        else if (st.tab === 0 && content.activeFocus)
            event.accepted = shell.focusBar()
    }
    // Focuses the first tab of the bar shown (Home); false when no bar shows. (A hidden bar has
    // nothing to focus.)
    function focusBar(): bool {
        return Navigator.focusFirst(rail) || Navigator.focusFirst(topNav) || Navigator.focusFirst(hubBar)
                || Navigator.focusFirst(dock) || Navigator.focusFirst(phoneNav) || Navigator.focusFirst(indexBar)
    }

    Rectangle {
        anchors.fill: parent
        color: shell.layout === "glass" || shell.layout === "mosaic" ? "transparent" : Theme.bg
    }
    ShellBackdrop {
        anchors.fill: parent
        visible: shell.layout === "spotlight"
    }
    GlassBackdrop {
        objectName: "glassBackdrop"
        anchors.fill: parent
        visible: shell.layout === "glass"
    }
    MosaicBackdrop {
        objectName: "mosaicBackdrop"
        anchors.fill: parent
        visible: shell.layout === "mosaic"
    }

    ShellNav {
        id: nav
        objectName: "shellNav"
        anchors.fill: parent
        tab: st.tab
        onSelectRequested: t => st.select(t)

        TvSafe {
            anchors.fill: parent

            ShellRail {
                id: rail
                objectName: "shellRail"
                visible: shell.bar === ShellState.Rail
                height: parent.height
                tab: st.tab
                anime: shell.anime
                companion: shell.companion
                order: st.railOrder(shell.anime, shell.companion)
                selectedIndex: st.railIndex(shell.anime, shell.companion, st.tab)
                onSelect: t => st.select(t)
            }
            // The bars above and below the pages are entered from a page only by Up and Down: Left
            // or Right at a page's edge never jumps to a tab whose centre happens to lie nearer.
            TopNav {
                id: topNav
                objectName: "shellTopNav"
                Nav.enterBy: Nav.Vertical
                visible: shell.bar === ShellState.TopNav
                width: parent.width
                height: visible ? implicitHeight : 0
                layout: shell.navLayout
                tab: st.tab
                onSelect: t => st.select(t)
            }
            HubBar {
                id: hubBar
                objectName: "shellHubBar"
                Nav.enterBy: Nav.Vertical
                visible: shell.bar === ShellState.HubBar
                width: parent.width
                height: visible ? implicitHeight : 0
                layout: shell.navLayout
                tab: st.tab
                onSelect: t => st.select(t)
            }

            FocusScope {
                id: content
                objectName: "shellContent"
                focus: true
                x: rail.visible ? rail.width : 0
                y: topNav.visible ? topNav.height : hubBar.visible ? hubBar.height : 0
                width: parent.width - x
                height: parent.height - y - bottom.height

                Repeater {
                    id: pages
                    model: 9
                    delegate: Loader {
                        id: page
                        required property int index
                        readonly property bool built: st.built > 0 && st.isBuilt(index)
                        objectName: "tabPage" + index
                        anchors.fill: parent
                        visible: index === st.tab
                        focus: index === st.tab
                        function load() {
                            page.setSource(ShellPages.url(page.index), ShellPages.properties(page.index))
                        }
                        onBuiltChanged: if (built && !item) load()
                        Component.onCompleted: if (built) load()
                    }
                }
            }

            Item {
                id: bottom
                anchors.bottom: parent.bottom
                width: parent.width
                height: phoneNav.visible ? phoneNav.height + (phoneNav.inPanel ? 8 : 0)
                      : dock.visible ? dock.height
                      : indexBar.visible ? indexBar.height : 0

                // The glass layout's floating dock (wide) and the frosted panel its phone bar
                // stands in (narrow).
                GlassDock {
                    id: dock
                    objectName: "shellDock"
                    Nav.enterBy: Nav.Vertical
                    visible: shell.bar === ShellState.Dock
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    layout: shell.navLayout
                    tab: st.tab
                    onSelect: t => st.select(t)
                }
                GlassPanel {
                    id: phonePanel
                    objectName: "shellPhonePanel"
                    visible: phoneNav.inPanel
                    x: 12
                    width: parent.width - 24
                    height: phoneNav.height
                    radius: 30
                    inset: 0
                    clipContent: true
                }
                PhoneNav {
                    id: phoneNav
                    objectName: "shellPhoneNav"
                    Nav.enterBy: Nav.Vertical
                    readonly property bool inPanel: shell.bar === ShellState.GlassPhoneNav
                    parent: inPanel ? phonePanel.contentItem : bottom
                    visible: shell.bar === ShellState.PhoneNav || inPanel
                    width: parent.width
                    height: implicitHeight
                    layout: shell.navLayout
                    tab: st.tab
                    onSelect: t => st.select(t)
                }
                IndexBackBar {
                    id: indexBar
                    objectName: "shellIndexBar"
                    Nav.enterBy: Nav.Vertical
                    visible: shell.bar === ShellState.IndexBackBar
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    layout: shell.navLayout
                    tab: st.tab
                    onSelect: t => st.select(t)
                }
            }
        }
    }

    Component {
        id: noticeComponent
        CrashNotice {
            onCopy: text => st.copyText(text)
        }
    }
}
