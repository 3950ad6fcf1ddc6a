pragma Singleton
import QtQuick
import Kestrovane.State
import Kestrovane.Controls
import Kestrovane.Pinpad

// The PIN dialogs, opened over the window of `parent`:
//   Pin.askPin(item, title, hint)   → Promise of true (the family PIN was typed) or false; true at
//                                     once without a dialog when no PIN is set.
//   Pin.askNewPin(item, title)      → Promise of the new four digits (typed twice), or undefined.
QtObject {
    id: pin

    // The dialog's component, made by its address on first use: the dialog's file sees this module
    // and so loads this singleton first, which therefore must not name the dialog's type itself.
    property Component dialog: null

    // qmllint disable compiler
    function open(parent: Item, title: string, hint: string, mode: int, first: string): var {
        const root = parent.Window.contentItem ? parent.Window.contentItem : parent
        if (!pin.dialog)
            pin.dialog = Qt.createComponent(Qt.resolvedUrl("PinDialog.qml"))
        return new Promise(resolve => {
            const d = pin.dialog.createObject(root, {
                "title": title,
                "hint": hint,
                "mode": mode,
                "first": first
            })
            d.closed.connect(result => {
                d.destroy()
                resolve(result)
            })
        })
    }

    function askPin(parent: Item, title: string, hint: string): var {
        if (!ProfilesState.hasPin)
            return Promise.resolve(true)
        const shown = title.length > 0 ? title : "Enter PIN"
        return pin.open(parent, shown, hint, PinEntry.Check, "").then(result => result.length === 4)
    }

    function askNewPin(parent: Item, title: string): var {
        const shown = title.length > 0 ? title : "Choose a PIN"
        return pin.open(parent, shown, Tr.tr("Four digits. It guards Kids profiles and locked profiles."),
                        PinEntry.Choose, "").then(first => {
            if (first.length !== 4 || !parent)
                return undefined
            return pin.open(parent, Tr.tr("Enter it again"), "", PinEntry.Repeat, first).then(
                        second => second.length === 4 ? second : undefined)
        })
    }
    // qmllint enable compiler
}
