pragma Singleton
import QtQuick
import Kestrovane.Controls
import Kestrovane.Routing

// Opens the sheets over the current screen (in the kit's sheet layer). Each returns the sheet, or
// null when no layer is there; a sheet's `closed` signal tells when it went.
QtObject {
    id: sheets

    property Component channelSheet: Component {
        ChannelSheet {}
    }
    property Component collectionsSheet: Component {
        CollectionsSheet {}
    }
    property Component nameDialog: Component {
        NameDialog {}
    }
    property Component programmeSheet: Component {
        ProgrammeSheet {}
    }
    property Component peekSheet: Component {
        PeekSheet {}
    }

    function open(component: Component, properties: var): var {
        // qmllint disable compiler
        return Kit.host ? Kit.host.open(component, properties) : null
        // qmllint enable compiler
    }

    // The actions of an item: the channel sheet for a live channel, else the quick look.
    function itemMenu(itemKey: string): var {
        return itemKey.startsWith("live:") ? showChannelSheet(itemKey, true) : showPeek(itemKey)
    }
    function showChannelSheet(itemKey: string, details: bool): var {
        return open(channelSheet, { itemKey: itemKey, details: details })
    }
    function showCollectionsSheet(itemKey: string): var {
        return open(collectionsSheet, { itemKey: itemKey })
    }
    function showProgrammeSheet(channelKey: string, programme: var, queueKeys: var): var {
        return open(programmeSheet, { channelKey: channelKey, title: programme.title, start: programme.start,
                                      stop: programme.stop, desc: programme.desc ?? "", queueKeys: queueKeys })
    }
    function showPeek(itemKey: string): var {
        return open(peekSheet, { itemKey: itemKey })
    }
    // A promise of the trimmed name, or undefined when cancelled.
    function askCollectionName(initial: string, title: string): var {
        // qmllint disable compiler
        return new Promise(resolve => {
            var dialog = sheets.open(nameDialog, { initial: initial, title: title || "New collection" })
            if (!dialog)
                resolve(undefined)
            else
                dialog.closed.connect(result => resolve(result))
        })
        // qmllint enable compiler
    }

    // Opens a sheet by name (pictures): "channel", "menu", "collections", "peek", "programme"
    // (extra: the programme), "details" (extra: the window width to lay out for).
    function openByName(kind: string, key: string, extra: var): bool {
        switch (kind) {
        case "channel": return showChannelSheet(key, true) !== null
        case "menu": return itemMenu(key) !== null
        case "collections": return showCollectionsSheet(key) !== null
        case "peek": return showPeek(key) !== null
        case "programme": return showProgrammeSheet(key, extra, []) !== null
        case "details": return open(detailsSample, { itemKey: key }) !== null
        }
        return false
    }
    property Component detailsSample: Component {
        DetailsSample {}
    }

    // Messages of the routes (a catch-up without an address, a reminder's outcome) in the bar.
    property Connections routerMessages: Connections {
        target: ItemRouter
        function onMessageShown(text: string) {
            Kit.toast(text)
        }
    }
}
