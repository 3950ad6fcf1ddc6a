import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Voice

// The microphone beside a search field: opens the voice dialog and hands the recognised text to
// `result`. Hidden where voice search is not available (Linux has no speech recogniser).
FocusSurface {
    id: button

    signal result(string text)

    // qmllint disable compiler
    function askByVoice() {
        const root = button.Window.contentItem ? button.Window.contentItem : button
        const d = dialog.createObject(root) as VoiceDialog
        d.closed.connect(text => {
            d.destroy()
            if (text.length > 0 && button.visible)
                button.result(text)
        })
    }

    // qmllint enable compiler
    VoiceSession {
        id: probe
    }

    visible: probe.available
    width: 40
    height: 40
    radius: 20
    semanticsLabel: Tr.tr("Search by voice")
    onTapped: button.askByVoice()

    Component {
        id: dialog
        VoiceDialog {}
    }

    Icon {
        anchors.centerIn: parent
        name: "mic_none"
        color: Theme.muted
    }
}
