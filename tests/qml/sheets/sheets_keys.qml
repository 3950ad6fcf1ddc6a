import QtQuick
import QtTest
import SheetsTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets

// The sheets driven by keys over the demo catalogue: initial focus, moving, acting, Back, and the
// rename and new-collection name fields.
TestCase {
    id: tc
    name: "Sheets"
    when: windowShown
    width: 900
    height: 700

    Component {
        id: page
        TvScope {
            width: 900
            height: 700
            FocusSurface {
                objectName: "opener"
                width: 100
                height: 40
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function init() {
        SheetsTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function open(root) {
        findChild(root, "opener").forceActiveFocus()
        return findChild(root, "host")
    }

    function type(text) {
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function test_channelSheetKeys() {
        const root = createTemporaryObject(page, tc.parent)
        const host = open(root)
        const key = SheetsTest.liveKey(0)
        Sheets.itemMenu(key)
        compare(host.count, 1)
        tryVerify(() => focused(root) === "entry_details")
        keyClick(Qt.Key_Down)
        compare(focused(root), "entry_favourite")
        keyClick(Qt.Key_Return)  // stays open, the label flips, the focus stays
        tryVerify(() => findChild(host, "entry_favourite") && findChild(host, "entry_favourite").title === "Remove from My list")
        tryVerify(() => focused(root) === "entry_favourite")
        waitForRendering(root)  // the redrawn rows laid out
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(focused(root), "entry_pin")
        keyClick(Qt.Key_Return)  // pinned: "Unpin" takes its place and the undo entry appears
        verify(SheetsTest.pinned(key))
        tryVerify(() => focused(root) === "entry_unpin")
        verify(findChild(host, "entry_reset") !== null)
        keyClick(Qt.Key_Escape)  // Back closes the sheet
        compare(host.count, 0)
        compare(focused(root), "opener")
    }

    function test_channelSheetFromThePlayer() {
        const root = createTemporaryObject(page, tc.parent)
        const host = open(root)
        Sheets.showChannelSheet(SheetsTest.liveKey(1), false)
        tryVerify(() => focused(root) === "entry_favourite")
        verify(findChild(host, "entry_details") === null)
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
    }

    function test_rename() {
        const root = createTemporaryObject(page, tc.parent)
        const host = open(root)
        const key = SheetsTest.liveKey(0)
        Sheets.showChannelSheet(key, true)
        tryVerify(() => focused(root) === "entry_details")
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Down)
        compare(focused(root), "entry_rename")
        keyClick(Qt.Key_Return)
        compare(host.count, 2)  // the name dialog over the sheet
        const field = findChild(host, "nameField")
        tryVerify(() => field.input.activeFocus)  // the field takes the keys at once
        keyClick(Qt.Key_A, Qt.ControlModifier)  // typing replaces the channel's name
        type("  My news  ")
        keyClick(Qt.Key_Return)  // submitted: trimmed, and the sheet closes
        tryCompare(host, "count", 0)
        compare(SheetsTest.renamed(key), "My news")

        // Cancelling the dialog closes the sheet too and changes nothing.
        Sheets.showChannelSheet(key, true)
        tryVerify(() => focused(root) === "entry_details")
        for (let i = 0; i < 3; ++i)
            keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(host.count, 2)
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        compare(SheetsTest.renamed(key), "My news")
    }

    function test_newCollection() {
        const root = createTemporaryObject(page, tc.parent)
        const host = open(root)
        Sheets.showCollectionsSheet(SheetsTest.filmKey(0))
        tryVerify(() => focused(root) === "newCollection")  // no collection yet
        keyClick(Qt.Key_Return)
        compare(host.count, 2)
        const field = findChild(host, "nameField")
        tryVerify(() => field.input.activeFocus)
        type("Friday movie night and a very long name")
        compare(field.text.length, 30)  // the field takes 30 characters
        keyClick(Qt.Key_Return)  // submitting closes the dialog with the trimmed text
        tryCompare(host, "count", 1)
        compare(SheetsTest.collections(), ["Friday movie night and a very"])
        const row = findChild(host, "collection_0")
        tryVerify(() => row && row.subtitle === "1 item")

        // The same name in capitals is refused with a message.
        const newRow = findChild(host, "newCollection")
        newRow.forceActiveFocus()
        keyClick(Qt.Key_Return)
        const field2 = findChild(host, "nameField")
        tryVerify(() => field2.input.activeFocus)
        type("FRIDAY MOVIE NIGHT AND A VERY")
        keyClick(Qt.Key_Return)
        tryCompare(host, "count", 1)
        tryCompare(host.toastBar, "text", "That name is taken.")
        compare(SheetsTest.collections().length, 1)
        // The message bar sits above the sheet's panel, clear of its rows.
        const panel = host.topSheet.panel
        tryVerify(() => host.toastBar.y + host.toastBar.height <= panel.y)
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
    }

    function test_peekOfFilmAndSeries() {
        const root = createTemporaryObject(page, tc.parent)
        const host = open(root)
        Sheets.itemMenu(SheetsTest.filmKey(0))
        tryVerify(() => focused(root) === "button_play")
        waitForRendering(root)
        keyClick(Qt.Key_Right)
        compare(focused(root), "button_details")
        keyClick(Qt.Key_Right)
        compare(focused(root), "button_mylist")
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)

        Sheets.showPeekOf({ id: "s1", name: "Tears of Steel: The Series", kind: "series" })
        tryVerify(() => focused(root) === "button_episodes")
        verify(findChild(host, "button_play") === null)
        verify(findChild(host, "button_watched") === null)
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
    }

    // Each sheet's panel keeps to its width cap, centred at the bottom of a wide screen.
    function test_panelWidths_data() {
        return [
            { tag: "channel", open: () => Sheets.showChannelSheet(SheetsTest.liveKey(0), true), width: 560 },
            { tag: "collections", open: () => Sheets.showCollectionsSheet(SheetsTest.filmKey(0)), width: 560 },
            { tag: "peek", open: () => Sheets.showPeek(SheetsTest.filmKey(0)), width: 760 },
            { tag: "programme", open: () => Sheets.showProgrammeSheet(SheetsTest.liveKey(0),
                                                                         { title: "News", start: Date.now(), stop: Date.now() + 3600000 }, []),
              width: 640 },
        ]
    }
    function test_panelWidths(data) {
        const root = createTemporaryObject(page, tc.parent)
        const host = open(root)
        data.open()
        compare(host.count, 1)
        const panel = host.topSheet.panel
        waitForRendering(root)
        compare(panel.width, data.width)
        compare(panel.x, (host.width - data.width) / 2)
        compare(panel.y + panel.height, host.height)
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
    }

    function test_programmeSheet() {
        const root = createTemporaryObject(page, tc.parent)
        const host = open(root)
        const now = Date.now()
        Sheets.showProgrammeSheet(SheetsTest.liveKey(0),
                                  { title: "Later", start: now + 3600000, stop: now + 7200000 }, [])
        tryVerify(() => focused(root) === "row_reminder")
        verify(findChild(host, "infoLine").text.indexOf("  ·  60 min") > 0)
        waitForRendering(root)
        keyClick(Qt.Key_Down)
        compare(focused(root), "row_live")
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
    }
}
