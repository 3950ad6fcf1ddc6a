pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pickers

// A page that shows one picker ("layout" or "theme") on the theme's background, scrolled so that
// the focused card or control stays in view. It stands in for the Appearance settings page and
// the layout step of onboarding, which will place the pickers themselves (pictures and tests).
Rectangle {
    id: page
    objectName: "pickerPage"

    property string which: "layout"
    property real textScale: 1

    color: Theme.bg

    function reveal(item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 24 < flick.contentY)
            flick.contentY = Math.max(0, top - 24)
        else if (bottom + 24 > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom + 24 - flick.height)
    }

    TvSafe {
        anchors.fill: parent

        Flickable {
            id: flick
            objectName: "pickerFlick"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: flick.width
                topPadding: 16

                Text {
                    x: 16
                    text: page.which === "theme" ? Tr.tr("Colors") : Tr.tr("Layout")
                    color: Theme.text
                    font.family: Theme.textFont
                    font.pixelSize: 24
                    font.weight: Font.ExtraBold
                }
                LayoutPicker {
                    objectName: "layoutPicker"
                    visible: page.which === "layout"
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    onReveal: item => page.reveal(item)
                }
                ThemePicker {
                    objectName: "themePicker"
                    visible: page.which === "theme"
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    onReveal: item => page.reveal(item)
                }
            }
        }
    }
}
