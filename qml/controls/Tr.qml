pragma Singleton
import QtQuick
import Kestrovane.State

// Every text the interface shows goes through here:
//   Tr.tr("English text")                    the text in the interface language
//   Tr.trf("Delete \"{name}\"?", name, ...)  the same, with the {placeholders} filled in order
// A binding that calls them reads the language, so a new language changes the text on screen at
// once.
QtObject {
    function tr(text: string): string {
        return L10n.language.length >= 0 ? L10n.t(text) : text
    }
    function trf(text: string, ...values): string {
        let i = 0
        return tr(text).replace(/\{[A-Za-z0-9_]+\}/g, match => i < values.length ? String(values[i++]) : match)
    }
}
