import QtQuick
import QtWebEngine
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pellix

// The service's pages in an embedded web view made for one address (`modelData`), which it starts
// loading. Before each navigation it asks the tab's state where the address may go; it reports
// each load and its history to the state, and loads or goes back when the state asks. The arrows
// scroll the page; an arrow the page does not use moves the focus out of the view. Escape goes to
// the items around the tab first (the shell's Back rules), and every other key the page leaves
// goes on to them too.
Item {
    id: holder

    required property string modelData
    required property PellixState pellix
    readonly property alias view: web

    WebEngineView {
        id: web
        objectName: "pellixView"
        anchors.fill: parent
        url: holder.modelData
        backgroundColor: "#0b0b0f"
        settings.javascriptEnabled: true
        activeFocusOnTab: true
        Nav.focusable: true
        Nav.ownKeys: Nav.AllArrows

        onNavigationRequested: request => {
            if (!holder.pellix.navigate(request.url, request.isMainFrame))
                request.reject()
        }
        onNewWindowRequested: request => {
            if (holder.pellix.newWindow(request.requestedUrl))
                web.url = request.requestedUrl
        }
        onLoadingChanged: info => {
            if (info.status === WebEngineLoadingInfo.LoadStartedStatus)
                holder.pellix.loadStarted()
            else if (info.status === WebEngineLoadingInfo.LoadFailedStatus)
                holder.pellix.loadFailed()
            else
                holder.pellix.loadFinished(web.canGoBack)
        }
        onCanGoBackChanged: holder.pellix.historyChanged(web.canGoBack)
        onRenderProcessTerminated: (status, code) => {
            if (status !== WebEngineView.NormalTerminationStatus)
                holder.pellix.loadFailed()
        }
    }
    // The view's edge while it has the keys.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: Theme.ring
        visible: web.activeFocus
    }

    WebViewKeys {
        id: keys
        view: web
    }

    Connections {
        target: holder.pellix
        function onLoadRequested(address: url) {
            web.url = address
        }
        function onBackRequested() {
            web.goBack()
        }
    }

    // Keys the page did not use come back here (the view hands them to its parent).
    Keys.onPressed: event => {
        const action = RemoteKeys.actionOf(event.key)
        if (action === RemoteKeys.MoveUp)
            event.accepted = Navigator.move(web, Navigator.Up)
        else if (action === RemoteKeys.MoveDown)
            event.accepted = Navigator.move(web, Navigator.Down)
        else if (action === RemoteKeys.MoveLeft)
            event.accepted = Navigator.move(web, Navigator.Left)
        else if (action === RemoteKeys.MoveRight)
            event.accepted = Navigator.move(web, Navigator.Right)
        else
            event.accepted = keys.passOn(holder, event.key, event.modifiers, event.text)
    }
}
