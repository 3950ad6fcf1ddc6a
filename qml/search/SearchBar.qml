pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing
import Kestrovane.Voice
import Kestrovane.Search

// The search field with, at its end, the voice button (where voice search exists), Discover
// (where the application has that page) and, while there is a query, Clear. Every change of the
// text is the query; submitting it remembers it; a voice result fills the field and is remembered.
Item {
    id: bar

    property SearchModel model: null
    readonly property alias field: field
    readonly property alias discover: discover
    readonly property alias clear: clear
    readonly property bool tv: TvScope.tv

    implicitHeight: row.height + 12

    // A text in the field, the cursor after it.
    // qmllint disable compiler
    function setText(text: string) {
        field.text = text
        field.input.cursorPosition = text.length
    }
    // qmllint enable compiler

    component IconButton: FocusSurface {
        id: button
        property string icon
        property string tip
        width: 44
        height: 44
        radius: 22
        semanticsLabel: button.tip
        T.ToolTip.visible: button.hovered
        T.ToolTip.text: button.tip
        Icon {
            anchors.centerIn: parent
            name: button.icon
            size: 22
            color: Theme.muted
        }
    }

    Row {
        id: row
        x: 12
        y: 8
        width: bar.width - 24
        spacing: 6

        TvTextField {
            id: field
            objectName: "searchField"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - (voice.visible ? voice.width + row.spacing : 0)
                   - (discover.visible ? discover.width + row.spacing : 0)
                   - (clear.visible ? clear.width + row.spacing : 0)
            hint: "Search channels, movies, series"
            leadingIcon: "search"
            fieldHeight: bar.tv ? 52 : 46
            fill: Theme.alpha(Theme.text, 0.08)
            fieldRadius: 24
            outlined: false
            onEdited: text => {
                if (bar.model)
                    bar.model.setQuery(text)
            }
            onSubmitted: text => {
                if (bar.model)
                    bar.model.submit(text)
            }
        }
        VoiceButton {
            id: voice
            objectName: "searchVoice"
            anchors.verticalCenter: parent.verticalCenter
            onResult: text => {
                bar.setText(text)
                if (bar.model)
                    bar.model.voiceResult(text)
            }
        }
        IconButton {
            id: discover
            objectName: "discoverButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.model !== null && bar.model.canDiscover
            icon: "explore"
            tip: Tr.tr("Discover")
            onTapped: {
                if (bar.model)
                    Pages.pushPage(bar.model.discoverPage)
            }
        }
        IconButton {
            id: clear
            objectName: "clearQuery"
            anchors.verticalCenter: parent.verticalCenter
            visible: field.text.length > 0
            icon: "close"
            tip: Tr.tr("Clear")
            onTapped: {
                bar.setText("")
                if (bar.model)
                    bar.model.setQuery("")
                // The focus goes to the field rather than staying on the button that went.
                if (bar.tv)
                    field.display.forceActiveFocus()
                else
                    field.input.forceActiveFocus()
            }
        }
    }
}
