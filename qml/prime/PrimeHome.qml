pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Guide
import Kestrovane.Prime

// The Home tab of the prime layout: the guide fills the tab under a header that shows the
// programme with the focus in the grid (with the channel's live picture while it runs). The guide
// is embedded: a channel name or a programme on now opens the channel at once, another programme
// opens its sheet. The arrows move through the guide and up to the header's button; Back belongs
// to the shell.
FocusScope {
    id: home
    objectName: "primeHome"
    focus: true

    // TV mode, or a window of at least 800 logical pixels.
    readonly property bool wide: TvScope.tv || (home.Window.width > 0 ? home.Window.width : home.width) >= 800
    readonly property alias model: vm
    readonly property alias guide: guide

    PrimeHomeModel {
        id: vm
        wide: home.wide
    }

    PrimeHeader {
        id: header
        model: vm
        width: home.width
    }

    GuideScreen {
        id: guide
        anchors.top: header.bottom
        anchors.bottom: home.bottom
        width: home.width
        focus: true
        embedded: true
        onProgrammeFocused: (channel, programme) => vm.focus(channel, programme)
    }
}
