import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Routing

// A settings section pushed full-screen in the narrow arrangement: a title bar with the section's
// title and a back button above the section's page. Back closes it.
FocusScope {
    id: frame
    objectName: "settingsPageFrame"
    property string key
    property string title
    property url page
    property var pageProperties: ({})
    readonly property bool tv: TvScope.tv
    readonly property alias pageItem: loader.item
    // The arrows stay on this page.
    Nav.trap: true
    focus: true

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    TvSafe {
        anchors.fill: parent

        Rectangle {
            id: titleBar
            width: parent.width
            height: 64
            color: Theme.bg
            TvButton {
                id: backButton
                objectName: "settingsPageBack"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                icon: "arrow_back"
                semanticsLabel: Tr.tr("Back")
                onTapped: Pages.pop()
            }
            Text {
                objectName: "settingsPageTitle"
                anchors.left: backButton.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: frame.title
                color: Theme.text
                font.family: Theme.textFont
                font.pixelSize: frame.tv ? 26 : 22
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
        FocusScope {
            anchors.fill: parent
            anchors.topMargin: titleBar.height
            focus: true
            Loader {
                id: loader
                objectName: "settingsPageLoader"
                anchors.fill: parent
                focus: true
                Component.onCompleted: loader.setSource(frame.page, frame.pageProperties)
            }
        }
    }
}
