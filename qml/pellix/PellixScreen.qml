pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Pellix

// The companion service tab: the service's pages in an embedded web view under a small toolbar
// (Back, Reload, the name, Open in browser) with a thin line while a page loads. Without a usable
// address a card points to the setting; a page that did not load gives a card with Try again in
// place of the view. Reload and Try again return to the start address; links away from the
// service open in the default browser. While the view can go back, Back goes back in the view
// wherever the focus is; otherwise Back is the shell's.
FocusScope {
    id: screen
    objectName: "pellixScreen"

    readonly property alias pellix: st
    readonly property bool tv: TvScope.tv

    BackClaim.active: st.canGoBack
    BackClaim.onTaken: st.back()

    PellixState {
        id: st
    }

    // Set up when made, when shown again and when the palette changes: the address is read from
    // the settings then.
    Component.onCompleted: st.setUp()
    onVisibleChanged: if (screen.visible) st.setUp()
    Connections {
        target: Theme
        function onPaletteChanged() {
            st.setUp()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    PellixCard {
        objectName: "pellixNoAddress"
        anchors.fill: parent
        visible: !st.hasAddress
        icon: "link_off"
        title: Tr.tr("Pellix has no address")
        text: Tr.tr("Check the Pellix address in Settings > Appearance.")
    }

    Item {
        id: body
        anchors.fill: parent
        visible: st.hasAddress

        Item {
            id: toolbar
            objectName: "pellixToolbar"
            width: parent.width
            height: 44

            Row {
                id: start
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                PellixToolButton {
                    id: backButton
                    objectName: "pellixBack"
                    icon: "arrow_back"
                    tip: Tr.tr("Back")
                    enabled: st.canGoBack
                    onTapped: st.back()
                    // Back to the first page turns the button off: the focus it had goes to Reload.
                    onEnabledChanged: {
                        if (!backButton.enabled && screen.activeFocus && Navigator.ownerOf(screen.Window.activeFocusItem) === null)
                            reloadButton.forceActiveFocus()
                    }
                }
                PellixToolButton {
                    id: reloadButton
                    objectName: "pellixReload"
                    icon: "refresh"
                    tip: Tr.tr("Reload")
                    onTapped: st.retry()
                }
            }
            Text {
                anchors.left: start.right
                anchors.leftMargin: 12
                anchors.right: openButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "Pellix"
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: screen.tv ? 18 : 15
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            PellixToolButton {
                id: openButton
                objectName: "pellixOpen"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                icon: "open_in_new"
                tip: Tr.tr("Open in browser")
                onTapped: st.open()
            }
        }

        Item {
            id: stage
            anchors.top: toolbar.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            Repeater {
                model: st.views
                delegate: PellixWebView {
                    width: stage.width
                    height: stage.height
                    visible: !st.failed
                    pellix: st
                }
            }
            PellixCard {
                objectName: "pellixFailed"
                anchors.fill: parent
                visible: st.failed
                icon: "cloud_off"
                title: Tr.tr("Pellix did not load")
                text: Tr.tr("Check your connection, then try again.")
                buttonText: Tr.tr("Try again")
                buttonIcon: "refresh"
                onActivated: st.retry()
            }
            // While a page loads: a thin line along the top of the page.
            Rectangle {
                id: progress
                objectName: "pellixProgress"
                width: parent.width
                height: 2
                visible: st.loading
                color: Theme.alpha(Theme.accent, 0.25)
                clip: true
                Rectangle {
                    id: runner
                    width: progress.width / 4
                    height: progress.height
                    color: Theme.accent
                    NumberAnimation on x {
                        running: progress.visible && Theme.animated
                        loops: Animation.Infinite
                        from: -runner.width
                        to: progress.width
                        duration: 1200
                    }
                }
            }
        }
    }
}
