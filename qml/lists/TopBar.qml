import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// The top bar of the list pages: Back, the title, and the page's own buttons at the end
// (`actions`).
Item {
    id: bar
    property string title
    readonly property alias backButton: backButton
    default property alias actions: end.data
    readonly property bool tv: TvScope.tv

    height: tv ? 72 : 64

    TvButton {
        id: backButton
        objectName: "backButton"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: "arrow_back"
        semanticsLabel: Tr.tr("Back")
        onTapped: Pages.pop()
    }
    Text {
        objectName: "pageTitle"
        anchors.left: backButton.right
        anchors.leftMargin: 12
        anchors.right: end.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: bar.tv ? 26 : 22
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Row {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Nav.group: true
    }
}
