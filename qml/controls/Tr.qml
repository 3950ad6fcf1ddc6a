pragma Singleton
import QtQuick
import Kestrovane.State

// Every text the interface shows goes through here:
//   Tr.tr("English text")                        the text in the interface language
//   Tr.trf("Delete \"{name}\"?", [name, ...])    the same, with its {placeholders} filled in the
//                                                caller's order
// A binding that calls them reads the language, so a new language changes the text on screen at
// once.
QtObject {
    // The locale of the interface language, for numbers, dates and times:
    // Number(n).toLocaleString(Tr.locale, "f", 0), date.toLocaleTimeString(Tr.locale, "HH:mm").
    readonly property var locale: Qt.locale(L10n.language) // qmllint disable compiler

    function tr(text: string): string {
        return L10n.language.length >= 0 ? L10n.t(text) : text
    }
    // qmllint disable compiler
    function trf(text: string, values: var): string {
        var parts = tr(text).split(/(\{[A-Za-z0-9_]+\})/)
        var next = 0
        for (var i = 1; i < parts.length; i += 2) {
            if (next < values.length)
                parts[i] = String(values[next++])
        }
        return parts.join("")
    }
    // qmllint enable compiler
}
