pragma Singleton
import QtQuick

// The kit's calls that open something above the screen, in the window's SheetHost:
//   Kit.confirmDialog(message, confirm, title) -> Promise of bool (true only from the main button)
//   Kit.choose(title, [{value, label}], current) -> Promise of {value} or undefined
//   Kit.toast(text): the message bar, replacing the one showing
QtObject {
    // The window's SheetHost (it registers itself).
    property var host: null

    function confirmDialog(message: string, confirm: string, title: string): var {
        return host ? host.confirm(message, confirm, title) : Promise.resolve(false)
    }
    function choose(title: string, options: var, current: var): var {
        return host ? host.choose(title, options, current) : Promise.resolve(undefined)
    }
    function toast(text: string) {
        if (host)
            host.toast(text)
    }
}
