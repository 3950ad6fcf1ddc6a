import QtQuick
import QtQuick.Window
import Kestrovane.Controls

// The layer above every route where sheets, dialogs and the message bar open (inside the TV
// canvas, so they scale with it). The root view places one; Kit reaches it.
Item {
    id: host
    // How many sheets are open.
    readonly property int count: stack.children.length
    readonly property alias toastBar: bar
    // The topmost open sheet, or null (the stack's children are plain items to the compiler).
    // qmllint disable compiler
    readonly property Sheet topSheet: count > 0 ? stack.children[count - 1] as Sheet : null
    // qmllint enable compiler

    Component.onCompleted: Kit.host = host
    Component.onDestruction: {
        if (Kit.host === host)
            Kit.host = null
    }

    // qmllint disable compiler
    // Sheets of any kind, and promises, are script objects here.

    // Opens a sheet made from the component with the properties, above the others; the focus
    // returns to where it is now when it closes. The sheet holds the focus from the start (keys
    // never reach the screen under it), until it hands it to one of its controls.
    function open(component: Component, properties: var): var {
        var before = host.Window.activeFocusItem
        var sheet = component.createObject(stack, properties)
        if (sheet) {
            sheet.returnFocus = before
            var inside = false
            for (var p = host.Window.activeFocusItem; p && !inside; p = p.parent)
                inside = p === sheet
            if (!inside)
                sheet.forceActiveFocus(Qt.OtherFocusReason)
        }
        return sheet
    }
    // Closes the topmost sheet as dismissed; false when none is open.
    function closeTop(): bool {
        if (stack.children.length === 0)
            return false
        stack.children[stack.children.length - 1].close(undefined)
        return true
    }
    function confirm(message: string, confirmText: string, title: string): var {
        return new Promise(resolve => {
            var sheet = host.open(confirmComponent, { message: message, confirm: confirmText, title: title })
            if (!sheet)
                resolve(false)
            else
                sheet.closed.connect(result => resolve(result === true))
        })
    }
    function choose(title: string, options: var, current: var): var {
        return new Promise(resolve => {
            var sheet = host.open(choiceComponent, { title: title, options: options, current: current })
            if (!sheet)
                resolve(undefined)
            else
                sheet.closed.connect(result => resolve(result))
        })
    }
    // qmllint enable compiler
    function toast(text: string) {
        bar.show(text)
    }

    Item {
        id: stack
        anchors.fill: parent
    }
    Component {
        id: confirmComponent
        ConfirmDialog {}
    }
    Component {
        id: choiceComponent
        ChoiceDialog {}
    }
    // The message bar stays above the topmost sheet's panel, so that it never covers its content.
    Toast {
        id: bar
        objectName: "messageBar"
        z: 1000
        // qmllint disable compiler
        anchors.bottomMargin: host.topSheet ? Math.max(24, Math.min(host.height - host.topSheet.panel.y + 12,
                                                                      host.height - bar.height - 12)) : 24
        // qmllint enable compiler
    }
}
