pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Shellnav

// A page with the navigation bars as the shell draws them, each under its name: the top bar of
// `layout`, the top bar of the spotlight layout, the slim bar of the launcher layouts, and the
// bottom bar of a narrow window in a phone-wide frame. The tabs switch on `select` as in the shell.
// It stands in for the shell, which places one bar at a time (pictures and tests).
Rectangle {
    id: page
    objectName: "navPage"

    property string layout: "marquee"
    property int tab: 0
    property real textScale: 1

    color: Theme.bg

    component Caption: Text {
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
        x: 24
    }

    Column {
        width: page.width
        spacing: 8
        topPadding: 16

        Caption {
            text: "Top bar (" + page.layout + ")"
        }
        TopNav {
            objectName: "topNav"
            width: page.width
            height: implicitHeight
            layout: page.layout
            tab: page.tab
            onSelect: t => page.tab = t
        }
        Caption {
            text: "Top bar (spotlight)"
        }
        TopNav {
            objectName: "topNavSpotlight"
            width: page.width
            height: implicitHeight
            layout: "spotlight"
            tab: page.tab
            onSelect: t => page.tab = t
        }
        Caption {
            text: "Launcher bar (hub), away from Home"
        }
        HubBar {
            objectName: "hubBar"
            width: page.width
            height: implicitHeight
            layout: "hub"
            tab: Math.max(1, page.tab)
            onSelect: t => page.tab = t
        }
        Caption {
            text: "Bottom bar (narrow window)"
        }
        Rectangle {
            x: 24
            width: 420
            height: phone.implicitHeight + 2
            color: Theme.line

            PhoneNav {
                id: phone
                objectName: "phoneNav"
                x: 1
                y: 1
                width: parent.width - 2
                height: implicitHeight
                layout: page.layout
                tab: page.tab
                onSelect: t => page.tab = t
            }
        }
    }
}
