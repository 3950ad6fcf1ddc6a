import QtQuick
import QtTest
import DiscoverTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// The Discover page pushed as a page over the demo catalogue, with a loopback film-data server:
// the first card focused once the lists arrive, the arrows along and between the rows, OK on a
// title of the library (its page) and on one the library lacks (the about sheet, closed by Back),
// Back closing the page; the chip and the cards by the mouse; no key; the failure and Try again.
TestCase {
    id: tc
    name: "DiscoverScreen"
    when: windowShown
    width: 1000
    height: 700

    readonly property string address: "qrc:/qt/qml/Kestrovane/Discover/DiscoverScreen.qml"

    Component {
        id: page
        TvScope {
            width: 1000
            height: 700
            FocusSurface {
                objectName: "opener"
                width: 100
                height: 40
            }
            PageHost {
                anchors.fill: parent
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    function init() {
        DiscoverTest.reset()
    }
    function cleanup() {
        DiscoverTest.reset()
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function open() {
        const root = createTemporaryObject(page, tc.parent)
        findChild(root, "opener").forceActiveFocus()
        Pages.pushPage(tc.address)
        return root
    }

    function test_keys() {
        const root = open()
        tryVerify(() => focused(root) === "card0_0")
        compare(findChild(root, "rowTitle0").text, "Trending movies")
        compare(findChild(root, "rowTitle1").text, "Trending series")
        const sintel = findChild(root, "card0_0")
        verify(findChild(sintel, "ownedBadge").visible)
        verify(!findChild(findChild(root, "card0_1"), "ownedBadge").visible)
        compare(findChild(sintel, "cardPoster").opacity, 1)
        fuzzyCompare(findChild(findChild(root, "card0_1"), "cardPoster").opacity, 0.45, 0.001)
        // Along the row; its ends hold the focus.
        keyClick(Qt.Key_Left)
        compare(focused(root), "card0_0")
        keyClick(Qt.Key_Right)
        compare(focused(root), "card0_1")
        keyClick(Qt.Key_Right)
        compare(focused(root), "card0_2")
        keyClick(Qt.Key_Right)
        compare(focused(root), "card0_2")
        keyClick(Qt.Key_Down)
        compare(focused(root), "card1_0")
        keyClick(Qt.Key_Down)
        compare(focused(root), "card1_0")
        keyClick(Qt.Key_Up)
        compare(focused(root), "card0_2")
        // A title the library lacks: its sheet; Back closes it and the focus comes back.
        keyClick(Qt.Key_Left)
        compare(focused(root), "card0_1")
        keyClick(Qt.Key_Return)
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        compare(findChild(root, "aboutHeading").text, "Far Away (2021)")
        compare(findChild(root, "aboutVote").text, "★ 6.5")
        compare(findChild(root, "aboutOverview").text, "A long way from home.")
        keyClick(Qt.Key_Escape)
        tryCompare(host, "count", 0)
        compare(focused(root), "card0_1")
        compare(Pages.depth, 1)
        compare(DiscoverTest.routes(), [])
        // A title of the library: its page.
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Return)
        compare(DiscoverTest.routes(), ["page Sintel"])
        // Up to the top bar; Back closes the page.
        keyClick(Qt.Key_Up)
        verify(["backButton", "ownedChip"].includes(focused(root)), focused(root))
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
        compare(focused(root), "opener")
        compare(DiscoverTest.requests(), 6)
    }

    function test_mouse() {
        const root = open()
        tryVerify(() => focused(root) === "card0_0")
        const screen = findChild(root, "discoverScreen")
        mouseClick(findChild(root, "ownedChip"))
        verify(screen.model.ownedOnly)
        tryCompare(screen.model, "count", 1)
        tryVerify(() => findChild(root, "card0_1") === null)
        // The sheet of a title the library lacks, closed by a tap beside it.
        mouseClick(findChild(root, "ownedChip"))
        tryCompare(screen.model, "count", 2)
        tryVerify(() => findChild(root, "card1_0") !== null)
        mouseClick(findChild(root, "card1_0"))
        const host = findChild(root, "host")
        tryCompare(host, "count", 1)
        compare(findChild(root, "aboutHeading").text, "Unknown Show (2019)")
        verify(!findChild(root, "aboutVote").visible)
        compare(findChild(root, "aboutOverview").text, "No description from your provider yet.")
        mouseClick(root, 500, 20)
        tryCompare(host, "count", 0)
        mouseClick(findChild(root, "card0_0"))
        compare(DiscoverTest.routes(), ["page Sintel"])
        mouseClick(findChild(root, "backButton"))
        tryCompare(Pages, "depth", 0)
    }

    function test_noKey() {
        DiscoverTest.setKey("")
        const root = open()
        tryVerify(() => focused(root) === "backButton")
        verify(findChild(root, "keyNote").visible)
        compare(findChild(root, "keyNote").text,
                "Discover needs a TMDB key. Add yours in Settings > Network & metadata.")
        verify(!findChild(root, "ownedChip").visible)
        verify(!findChild(root, "discoverBusy").visible)
        compare(DiscoverTest.requests(), 0)
        keyClick(Qt.Key_Escape)
        tryCompare(Pages, "depth", 0)
    }

    function test_failureAndTryAgain() {
        DiscoverTest.failAll()
        const root = open()
        tryVerify(() => focused(root) === "retryButton")
        verify(findChild(root, "failure").visible)
        verify(!findChild(root, "discoverRows").visible)
        compare(DiscoverTest.requests(), 6)
        DiscoverTest.answer()
        keyClick(Qt.Key_Return)
        tryVerify(() => focused(root) === "card0_0")
        verify(!findChild(root, "failure").visible)
        compare(DiscoverTest.requests(), 12)
    }
}
