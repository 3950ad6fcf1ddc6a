import QtQuick
import QtQuick.Controls.Basic

Button {
    id: button
    property real textScale: 1
    font.pixelSize: 18 * textScale
    padding: 14
    focusPolicy: Qt.StrongFocus
    palette.button: button.activeFocus ? "#5b8cff" : "#1f2633"
    palette.buttonText: "#e8ebf2"
}
