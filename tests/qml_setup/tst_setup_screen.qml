import QtQuick
import QtTest
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Screens
import SetupTest

// The setup screen driven by keys against loopback providers: an Xtream account from a pasted
// link, a playlist address (its hidden Xtream fields not saved), a get.php playlist link, the free
// playlists, the demo, each failure in the viewer's words with the form kept, the connection test
// and a saved source that needs its password on this device.
TestCase {
    id: tc
    name: "SetupScreen"
    when: windowShown
    visible: true
    width: 1280
    height: 900

    Component {
        id: screenOf
        SetupScreen {
            anchors.fill: parent
        }
    }
    TvScope {
        id: scope
        anchors.fill: parent
    }
    SheetHost {
        id: host
        anchors.fill: parent
        z: 10
    }

    property SetupScreen screen: null

    function init() {
        SetupTest.reset()
        screen = createTemporaryObject(screenOf, scope) as SetupScreen
        verify(screen)
        waitForRendering(screen)
    }
    function cleanup() {
        while (host.closeTop())
            wait(0)
        tryVerify(() => !AppState.loading, 15000)
    }
    function item(name: string): Item {
        const found = findChild(tc, name)
        verify(found, name)
        return found
    }
    function press(name: string) {
        const target = item(name)
        target.forceActiveFocus()
        keyClick(Qt.Key_Return)
    }
    function typeInto(name: string, text: string) {
        const field = item(name)
        field.input.forceActiveFocus()
        field.input.selectAll()
        keyClick(Qt.Key_Delete)
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
        compare(field.input.text, text)
    }
    function fieldText(name: string): string {
        return item(name).input.text
    }
    function loaded(): bool {
        return AppState.hasCurrent && !AppState.loading
    }

    function test_xtreamFromAPastedLink() {
        const link = SetupTest.xtreamServer + "/get.php?username=bob&password=pw&type=m3u_plus"
        typeInto("addressField", link)
        press("connectButton")
        // The form shows the split link at once.
        compare(fieldText("addressField"), SetupTest.xtreamServer)
        compare(fieldText("userField"), "bob")
        compare(fieldText("passwordField"), "pw")
        tryVerify(loaded, 15000)
        compare(AppState.error, "")
        compare(AppState.currentName, "My Provider")
        compare(SetupTest.saved(), ["My Provider|xtream|" + SetupTest.xtreamServer + "|bob|pw"])
        verify(SetupTest.channels() > 0)
    }

    function test_typedUserWinsOverTheLink() {
        typeInto("userField", "carol")
        typeInto("addressField", SetupTest.refusedServer + "/get.php?username=bob&password=pw")
        press("connectButton")
        compare(fieldText("userField"), "carol")
        compare(fieldText("passwordField"), "pw")
    }

    function test_m3uAddressSavesNoHiddenFields() {
        typeInto("userField", "someone")
        typeInto("passwordField", "typed-secret")
        typeInto("nameField", "News")
        press("type_m3u")
        compare(screen.form.type, "m3u")
        verify(!item("userField").visible)
        verify(!item("passwordField").visible)
        compare(item("addressField").label, "Playlist URL (.m3u)")
        typeInto("addressField", SetupTest.playlistUrl)
        press("connectButton")
        tryVerify(loaded, 15000)
        compare(AppState.error, "")
        compare(SetupTest.saved(), ["News|m3u|" + SetupTest.playlistUrl + "||"])
        compare(SetupTest.channels(), 3)
        // Back on Xtream the typed fields are still there.
        press("type_xtream")
        compare(fieldText("userField"), "someone")
    }

    function test_m3uLinkStaysTheAddress() {
        press("type_m3u")
        typeInto("addressField", SetupTest.linkUrl)
        press("connectButton")
        compare(fieldText("addressField"), SetupTest.linkUrl)
        tryVerify(loaded, 15000)
        compare(AppState.error, "")
        compare(SetupTest.channels(), 2)
        compare(SetupTest.saved().length, 1)
        verify(SetupTest.saved()[0].startsWith("My Provider|m3u|"))
    }

    function test_failuresInThePartsWords_data() {
        return [{
                tag: "playlist not found",
                type: "m3u",
                address: "missing",
                error: "Playlist returned 404"
            }, {
                tag: "server refused",
                type: "xtream",
                address: "refused",
                error: "The server didn't answer. Check the address, port and your connection."
            }, {
                tag: "empty address",
                type: "m3u",
                address: "",
                error: ""
            }]
    }
    function test_failuresInThePartsWords(data) {
        // A working source saved earlier stays saved, and so does everything typed.
        SetupTest.addSaved("Kept", SetupTest.playlistUrl)
        const before = SetupTest.saved()
        typeInto("userField", "me")
        if (data.type === "m3u")
            press("type_m3u")
        typeInto("nameField", "Kept")
        const address = data.address === "missing" ? SetupTest.missingUrl
                      : data.address === "refused" ? SetupTest.refusedServer : ""
        if (address.length > 0)
            typeInto("addressField", address)
        press("connectButton")
        tryVerify(() => !AppState.loading && AppState.hasError, 15000)
        if (data.error.length > 0)
            compare(AppState.error, data.error)
        verify(AppState.error.length > 0)
        const shown = item("setupError")
        tryVerify(() => shown.visible)
        compare(shown.text, AppState.error)
        compare(SetupTest.saved(), before)
        compare(fieldText("nameField"), "Kept")
        compare(fieldText("addressField"), address)
        compare(fieldText("userField"), "me")
        // The focus is back on the form.
        verify(tc.Window.activeFocusItem !== null)
    }

    function test_connectionTest() {
        press("testButton")
        compare(host.toastBar.text, "Enter a server address first.")
        const port = SetupTest.playlistUrl.split(":")[2].split("/")[0]
        typeInto("addressField", "127.0.0.1:" + port)
        press("testButton")
        tryVerify(() => host.count === 1)
        const dialog = host.topSheet as ConnectionDialog
        verify(dialog)
        compare(dialog.host, "127.0.0.1")
        compare(dialog.address, "http://127.0.0.1:" + port)
        tryVerify(() => !dialog.check.running, 20000)
        verify(dialog.check.report.startsWith("Host: 127.0.0.1:" + port), dialog.check.report)
        compare(tc.Window.activeFocusItem.objectName, "closeButton")
        keyClick(Qt.Key_Return)
        compare(host.count, 0)
        compare(SetupTest.saved(), [])
    }

    function test_demo() {
        press("demoModeButton")
        tryVerify(loaded, 15000)
        compare(AppState.currentName, "Demo")
        compare(SetupTest.saved(), [])
    }

    function test_savedSourceNeedsItsPassword() {
        SetupTest.addSavedWithoutPassword("Old")
        const row = item("source_Old")
        compare(findChild(row, "sourceDetail").text, "password needed on this device, tap to enter it")
        findChild(row, "sourceRow").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => host.count === 1)
        keyClick("p")
        keyClick("w")
        keyClick(Qt.Key_Return)
        tryVerify(() => host.count === 0)
        tryVerify(loaded, 15000)
        compare(AppState.error, "")
        compare(AppState.currentName, "Old")
        verify(SetupTest.channels() > 0)
        // Deleting a saved source asks nothing.
        findChild(item("source_Old"), "deleteSource").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => SetupTest.saved().length === 0)
    }

    function test_freePlaylists() {
        press("freeButton")
        const page = item("freePlaylistsScreen") as FreePlaylistsScreen
        verify(page)
        compare(item("selectionText").text, "Nothing selected")
        verify(!item("addButton").enabled)
        // Two categories by keys, then a language: counted together, added in that order.
        const list = item("freeList") as ListView
        tryVerify(() => list.itemAtIndex(1) !== null)
        list.itemAtIndex(1).forceActiveFocus()
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(page.model.selectedCount, 2)
        page.model.tab = 2
        tryVerify(() => list.itemAtIndex(0) !== null)
        list.itemAtIndex(0).forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(item("selectionText").text, "3 selected")
        compare(item("addButton").text, "Add 3 lists")
        const name = page.model.sourceName()
        press("addButton")
        tryVerify(() => !screen.browsing)
        tryVerify(loaded, 15000)
        compare(AppState.error, "")
        compare(AppState.currentName, name)
        compare(SetupTest.channels(), 3)
        verify(name.startsWith("Free channels (3 lists): "))
    }

    function test_bigListAsksFirst() {
        press("freeButton")
        const page = item("freePlaylistsScreen") as FreePlaylistsScreen
        page.model.tab = 3
        const list = item("freeList") as ListView
        tryVerify(() => list.itemAtIndex(1) !== null)
        list.itemAtIndex(1).forceActiveFocus()
        keyClick(Qt.Key_Return)
        press("addButton")
        tryVerify(() => host.count === 1)
        verify(findChild(host, "questionText").text.startsWith("1 lists will be downloaded"))
        compare(tc.Window.activeFocusItem.objectName, "confirmButton")
        keyClick(Qt.Key_Escape) // dismissed: nothing changes
        compare(host.count, 0)
        verify(screen.browsing)
        compare(page.model.selectedCount, 1)
        compare(SetupTest.saved(), [])
        // Back closes the picker.
        item("freeBackButton").forceActiveFocus()
        keyClick(Qt.Key_Escape)
        verify(!screen.browsing)
    }
}
