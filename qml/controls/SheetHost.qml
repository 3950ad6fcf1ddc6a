import QtQuick
import QtQuick.Window
import Kestrovane.Controls

// The layer above every route where sheets, dialogs and the message bar open (inside the TV
// canvas, so they scale with it). The root view places one; Kit reaches it.
Item {
    id: host
    // Open sheets, the topmost last.
    property var sheets: []
    readonly property int count: sheets.length
    readonly property alias toastBar: bar

    Component.onCompleted: Kit.host = host
    Component.onDestruction: {
        if (Kit.host === host)
            Kit.host = null
    }

    // Opens a sheet made from the component with the properties; it is returned.
    function open(component: Component, properties: var): Sheet {
        const sheet = component.createObject(host, Object.assign({
            returnFocus: host.Window.activeFocusItem
        }, properties)) as Sheet
        if (!sheet)
            return null
        host.sheets = host.sheets.concat([sheet])
        sheet.closed.connect(() => {
            const kept = []
            for (let i = 0; i < host.sheets.length; ++i)
                if (host.sheets[i] !== sheet)
                    kept.push(host.sheets[i])
            host.sheets = kept
        })
        return sheet
    }
    // Closes the topmost sheet as dismissed; false when none is open.
    function closeTop(): bool {
        if (host.sheets.length === 0)
            return false
        host.sheets[host.sheets.length - 1].close(undefined)
        return true
    }
    function confirm(message: string, confirmText: string, title: string): var {
        return new Promise(resolve => {
            const sheet = host.open(confirmComponent, { message: message, confirm: confirmText, title: title })
            if (!sheet)
                resolve(false)
            else
                sheet.closed.connect(result => resolve(result === true))
        })
    }
    function choose(title: string, options: var, current: var): var {
        return new Promise(resolve => {
            const sheet = host.open(choiceComponent, { title: title, options: options, current: current })
            if (!sheet)
                resolve(undefined)
            else
                sheet.closed.connect(result => resolve(result))
        })
    }
    function toast(text: string) {
        bar.show(text)
    }

    Component {
        id: confirmComponent
        ConfirmDialog {}
    }
    Component {
        id: choiceComponent
        ChoiceDialog {}
    }
    Toast {
        id: bar
        z: 1000
    }
}
