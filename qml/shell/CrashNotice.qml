import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The notice after a playback crash of the last run: what happened and what was changed, the end
// of the playback log (selectable), "Copy log" (the whole log, the notice stays) and "OK".
Sheet {
    id: notice
    objectName: "crashNotice"

    property string message
    property string tail
    property string log
    readonly property bool tv: TvScope.tv

    signal copy(string text)

    function escaped(text: string): string {
        return text.split("&").join("&amp;").split("<").join("&lt;").split(">").join("&gt;")
    }

    panelWidth: 640 + 48

    Text {
        id: title
        x: 24
        y: 24
        width: notice.panel.width - 48
        text: Tr.tr("Playback closed unexpectedly")
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: notice.tv ? 24 : 20
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }
    Text {
        id: message
        objectName: "crashMessage"
        anchors.top: title.bottom
        anchors.topMargin: 16
        x: 24
        width: title.width
        text: notice.message
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: notice.tv ? 18 : 15
        wrapMode: Text.Wrap
        lineHeight: 1.2
    }
    Text {
        id: caption
        anchors.top: message.bottom
        anchors.topMargin: 12
        x: 24
        text: Tr.tr("Last recorded:")
        color: "#8c8ca1"
        font.family: Theme.textFont
        font.pointSize: 12
    }
    Flickable {
        id: logView
        objectName: "crashLog"
        anchors.top: caption.bottom
        anchors.topMargin: 4
        x: 24
        width: title.width
        // The rest of the panel's height, at most what the log needs.
        height: Math.max(0, Math.min(logText.implicitHeight, notice.height - 48 - 24 - y - 16 - buttons.height))
        contentWidth: width
        contentHeight: logText.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        TextEdit {
            id: logText
            objectName: "crashTail"
            width: logView.width
            // Rich text only for the line height of 1.35; the log itself is escaped.
            textFormat: TextEdit.RichText
            text: "<div style=\"line-height:135%; white-space:pre-wrap\">" + notice.escaped(notice.tail) + "</div>"
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            wrapMode: TextEdit.WrapAnywhere
            color: Theme.muted
            selectionColor: Theme.accent
            selectedTextColor: Theme.onAccent
            font.family: Theme.monoFont
            font.pointSize: 11
            activeFocusOnPress: false
        }
    }
    Row {
        id: buttons
        anchors.top: logView.bottom
        anchors.topMargin: 16
        anchors.right: logView.right
        spacing: 8
        TvButton {
            objectName: "copyLogButton"
            kind: "text"
            text: Tr.tr("Copy log")
            onTapped: {
                notice.copy(notice.log)
                if (!notice.done)
                    Kit.toast(Tr.tr("Copied"))
            }
        }
        TvButton {
            objectName: "okButton"
            kind: "filled"
            text: Tr.tr("OK")
            autofocus: true
            onTapped: notice.close(undefined)
        }
    }
}
