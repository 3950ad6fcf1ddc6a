pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls

// The open-source components the application is built on and their licences, under the
// application's name and version. The list scrolls (the arrows scroll it while it has the focus);
// "Close" holds the focus when it opens.
Sheet {
    id: dialog
    objectName: "licensesDialog"
    property string version
    // [{name, licence}]
    property var components: []
    readonly property bool tv: TvScope.tv
    panelWidth: 600

    Column {
        x: 24
        y: 24
        width: dialog.panel.width - 48
        spacing: 12

        Text {
            width: parent.width
            text: Tr.tr("Open-source licenses")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 24 : 20
            font.weight: Font.Bold
        }
        Text {
            objectName: "licensesVersion"
            width: parent.width
            text: "Kestrovane " + dialog.version
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 17 : 14
        }
        Text {
            width: parent.width
            text: Tr.tr("Kestrovane is built on these open-source projects.")
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: dialog.tv ? 17 : 14
            wrapMode: Text.Wrap
        }
        FocusSurface {
            id: listArea
            objectName: "licensesList"
            width: parent.width
            height: Math.max(80, Math.min(lines.implicitHeight + 2 * ringWidth + 16,
                                          dialog.height - 48 - 24 - 200))
            radius: 12
            keyActivation: false
            Nav.ownKeys: Nav.Vertical
            Keys.onPressed: event => {
                var step = dialog.tv ? 72 : 60
                if (event.key === Qt.Key_Down) {
                    event.accepted = true
                    if (view.contentY < view.contentHeight - view.height - 0.5)
                        view.contentY = Math.min(view.contentHeight - view.height, view.contentY + step)
                    else
                        Navigator.move(listArea, Navigator.Down)
                } else if (event.key === Qt.Key_Up) {
                    event.accepted = true
                    if (view.contentY > 0.5)
                        view.contentY = Math.max(0, view.contentY - step)
                    else
                        Navigator.move(listArea, Navigator.Up)
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: listArea.innerRadius
                color: Theme.alpha(Theme.text, 0.05)
            }
            Flickable {
                id: view
                objectName: "licensesView"
                anchors.fill: parent
                anchors.margins: 8
                contentWidth: width
                contentHeight: lines.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Column {
                    id: lines
                    width: view.width
                    Repeater {
                        model: dialog.components
                        delegate: Item {
                            id: line
                            required property var modelData
                            width: lines.width
                            height: dialog.tv ? 34 : 28
                            Text {
                                anchors.left: parent.left
                                anchors.leftMargin: 8
                                anchors.right: licence.left
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                text: line.modelData.name // qmllint disable compiler
                                color: Theme.text
                                font.family: Theme.textFont
                                font.pixelSize: dialog.tv ? 17 : 14
                                elide: Text.ElideRight
                            }
                            Text {
                                id: licence
                                anchors.right: parent.right
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: line.modelData.licence // qmllint disable compiler
                                color: Theme.muted
                                font.family: Theme.monoFont
                                font.pixelSize: dialog.tv ? 15 : 13
                            }
                        }
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            TvButton {
                objectName: "closeButton"
                kind: "filled"
                autofocus: true
                text: Tr.tr("Close")
                onTapped: dialog.close(undefined)
            }
        }
    }
}
