pragma Singleton
import QtQuick
import Kestrovane.Controls
import Kestrovane.Routing

// Opens the sheets over the current screen (in the kit's sheet layer). Each returns the sheet, or
// null when no layer is there; a sheet's `closed` signal tells when it went.
QtObject {
    id: sheets

    // The sheets by address, so that this singleton and the sheets that use it do not load each
    // other.
    function component(name: string): Component {
        return Qt.createComponent("qrc:/qt/qml/Kestrovane/Sheets/" + name + ".qml")
    }

    function open(sheetComponent: Component, properties: var): var {
        // qmllint disable compiler
        return Kit.host ? Kit.host.open(sheetComponent, properties) : null
        // qmllint enable compiler
    }

    // The actions of an item: the channel sheet for a live channel, else the quick look.
    function itemMenu(itemKey: string): var {
        return itemKey.startsWith("live:") ? showChannelSheet(itemKey, true) : showPeek(itemKey)
    }
    function showChannelSheet(itemKey: string, details: bool): var {
        return open(component("ChannelSheet"), { itemKey: itemKey, details: details })
    }
    function showCollectionsSheet(itemKey: string): var {
        return open(component("CollectionsSheet"), { itemKey: itemKey })
    }
    // qmllint disable compiler
    function showProgrammeSheet(channelKey: string, programme: var, queueKeys: var): var {
        return open(component("ProgrammeSheet"), { channelKey: channelKey, title: programme.title, start: programme.start,
                                      stop: programme.stop, desc: programme.desc ?? "", queueKeys: queueKeys })
    }
    // qmllint enable compiler
    function showPeek(itemKey: string): var {
        return open(component("PeekSheet"), { itemKey: itemKey })
    }
    // The quick look of an item given by its stored form ({id, name, kind, ...}).
    function showPeekOf(itemData: var): var {
        return open(component("PeekSheet"), { itemData: itemData })
    }
    // The play options of a film before it starts: `resumeMs` below 0 when it has no resume
    // position, `versionKeys` the item keys of its other copies in order. The sheet's `chosen`
    // signal carries the request when Play is pressed (nothing when it is closed without).
    function playOptions(itemKey: string, resumeMs: real, versionKeys: var): var {
        return open(component("PlayOptionsSheet"), { itemKey: itemKey, resumeMs: resumeMs,
                                                     versionKeys: versionKeys ?? [] })
    }
    // A promise of the trimmed name, or undefined when cancelled.
    function askCollectionName(initial: string, title: string): var {
        // qmllint disable compiler
        return new Promise(resolve => {
            var dialog = sheets.open(sheets.component("NameDialog"), { initial: initial, title: title || "New collection" })
            if (!dialog)
                resolve(undefined)
            else
                dialog.closed.connect(result => resolve(result))
        })
        // qmllint enable compiler
    }

    // Opens a sheet by name (pictures): "channel", "menu", "collections", "peek", "programme"
    // (extra: the programme), "details" (extra: the window width to lay out for), "playOptions"
    // (extra: {resumeMs, versionKeys}).
    function openByName(kind: string, key: string, extra: var): bool {
        switch (kind) {
        case "channel": return showChannelSheet(key, true) !== null
        case "menu": return itemMenu(key) !== null
        case "collections": return showCollectionsSheet(key) !== null
        case "peek": return showPeek(key) !== null
        case "peekOf": return showPeekOf(extra) !== null
        case "programme": return showProgrammeSheet(key, extra, []) !== null
        case "details": return open(component("DetailsSample"), { itemKey: key }) !== null
        // qmllint disable compiler
        case "playOptions": return playOptions(key, extra?.resumeMs ?? -1, extra?.versionKeys ?? []) !== null
        // qmllint enable compiler
        }
        return false
    }

    // Messages of the routes (a catch-up without an address, a reminder's outcome) in the bar.
    property Connections routerMessages: Connections {
        target: ItemRouter
        function onMessageShown(text: string) {
            Kit.toast(text)
        }
    }
}
