import QtQuick
import QtQuick.Controls.Basic as T
import Kestrovane.Theme
import Kestrovane.Controls

// A text field a remote can pass over. Outside TV mode it is a plain filled text field. In TV mode
// it is first a display the arrows move past; Select or Enter (not Space) or a tap turn it into the
// editable field; Escape or Back, submitting, or moving the focus elsewhere turn it back, and the
// focus returns to the display. The text is kept across the switch.
Item {
    id: root

    property alias text: field.text
    // The label above the text and the hint shown while it is empty (English, translated here).
    property string label: ""
    property string hint: ""
    property bool obscured: false
    property alias maximumLength: field.maximumLength
    property alias inputMethodHints: field.inputMethodHints
    readonly property alias cursorPosition: field.cursorPosition
    property bool autofocus: false
    // The look of the box: its height, fill, corner radius, the accent outline while focused and
    // an icon in front of the text.
    property real fieldHeight: 48
    property color fill: Theme.fieldFill
    property real fieldRadius: Theme.fieldRadius
    property bool outlined: true
    property string leadingIcon: ""
    readonly property real textInset: leadingIcon.length > 0 ? 40 : 12
    readonly property bool tv: TvScope.tv
    property bool editing: false
    // The field itself (for tests).
    readonly property alias input: field
    readonly property alias display: display
    // What the TV display shows.
    readonly property alias shownText: displayText.text

    // After each edit, with the text.
    signal edited(string text)
    // When the user submits (Enter in the field), with the text.
    signal submitted(string text)

    implicitWidth: 320
    implicitHeight: (label.length > 0 ? caption.implicitHeight + 4 : 0) + fieldHeight

    function start() {
        if (root.editing)
            return
        root.editing = true
        field.forceActiveFocus(Qt.OtherFocusReason)
    }
    function stop() {
        if (!root.editing)
            return
        root.editing = false
        giveBack.restart()
    }

    // After the next frame, the focus returns to the display, so the remote continues from here.
    Timer {
        id: giveBack
        interval: 0
        onTriggered: {
            if (root.visible && root.tv)
                display.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    Component.onCompleted: if (autofocus) (tv ? display : field).forceActiveFocus()

    Text {
        id: caption
        visible: root.label.length > 0
        text: Tr.tr(root.label)
        color: field.activeFocus || display.activeFocus ? Theme.accent : Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
    }

    Item {
        id: box
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.fieldHeight

        // TV mode, not editing: the display.
        FocusSurface {
            id: display
            anchors.fill: parent
            visible: root.tv && !root.editing
            enabled: root.enabled
            radius: root.fieldRadius
            semanticsLabel: Tr.tr(root.label.length > 0 ? root.label : root.hint)
            // Only Select and Enter open the field; Space does not.
            keyActivation: false
            Keys.onPressed: event => {
                if (RemoteKeys.isEditStart(event.key)) {
                    event.accepted = true
                    root.start()
                }
            }
            onTapped: root.start()

            Rectangle {
                anchors.fill: parent
                radius: Math.max(0, root.fieldRadius - 3)
                color: root.fill
            }
            Text {
                id: displayText
                anchors.fill: parent
                anchors.leftMargin: root.textInset
                anchors.rightMargin: 12
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                readonly property bool empty: field.text.length === 0
                text: empty ? Tr.tr(root.hint) : (root.obscured ? "•".repeat(field.text.length) : field.text)
                color: empty ? Theme.muted : Theme.text
                font.family: Theme.textFont
                font.pixelSize: 18
            }
        }

        Icon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            z: 1
            visible: root.leadingIcon.length > 0
            name: root.leadingIcon
            size: 20
            color: Theme.muted
        }

        // The editable field: always outside TV mode, while editing in it.
        T.TextField {
            id: field
            anchors.fill: parent
            // In TV mode it takes the place of the display's face, inside its ring.
            anchors.margins: root.tv ? 3 : 0
            visible: !root.tv || root.editing
            enabled: root.enabled
            Nav.focusable: visible && enabled
            echoMode: root.obscured ? TextInput.Password : TextInput.Normal
            passwordCharacter: "•"
            selectByMouse: true
            placeholderText: Tr.tr(root.hint)
            placeholderTextColor: Theme.muted
            color: Theme.text
            selectionColor: Theme.accent
            selectedTextColor: Theme.onAccent
            font.family: Theme.textFont
            font.pixelSize: root.tv ? 18 : 15
            leftPadding: root.textInset
            rightPadding: 12
            background: Rectangle {
                radius: root.fieldRadius
                color: root.fill
                border.width: root.outlined ? 2 : 0
                border.color: field.activeFocus ? Theme.accent : "transparent"
            }
            onTextEdited: root.edited(text)
            onAccepted: {
                root.submitted(text)
                root.stop()
            }
            onActiveFocusChanged: {
                // Focus moved elsewhere while editing: the display returns, the focus stays there.
                if (!activeFocus && root.editing)
                    root.editing = false
            }
            Keys.onPressed: event => {
                if (root.tv && root.editing && (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)) {
                    event.accepted = true
                    root.stop()
                }
            }
        }
    }
}
