pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Search

// What the search tab shows while the query has fewer than two letters: the profile's recent
// searches as chips under "Recent searches" and Clear, or, with none, how to search.
Item {
    id: view

    property SearchModel model: null
    readonly property int count: model ? model.recents.length : 0
    readonly property bool tv: TvScope.tv

    // A recent search chosen (it becomes the query; it is not remembered again).
    signal picked(string text)
    signal cleared

    Text {
        objectName: "searchHint"
        visible: view.count === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Tr.tr("Type at least two letters.\nSeveral words narrow it down, and small typos are forgiven.")
        color: Theme.muted
        lineHeight: 1.4
        font.family: Theme.textFont
        font.pixelSize: view.tv ? 20 : 16
    }

    Flickable {
        id: flick
        visible: view.count > 0
        anchors.fill: parent
        clip: true
        contentHeight: column.height + 24
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 16
            y: 8
            width: flick.width - 32
            spacing: 8

            Item {
                width: parent.width
                height: clear.height
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.tr("Recent searches")
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: view.tv ? 18 : 15
                    font.weight: Font.ExtraBold
                }
                TvButton {
                    id: clear
                    objectName: "clearRecents"
                    anchors.right: parent.right
                    kind: "text"
                    text: Tr.tr("Clear")
                    onTapped: view.cleared()
                }
            }

            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: view.model ? view.model.recents : []
                    delegate: FocusSurface {
                        id: chip
                        required property int index
                        required property string modelData
                        objectName: "recent" + index
                        radius: 20
                        height: view.tv ? 44 : 38
                        width: Math.min(content.implicitWidth + 28 + 2 * ringWidth, column.width)
                        semanticsLabel: "Search " + modelData
                        onTapped: view.picked(chip.modelData)

                        Rectangle {
                            anchors.fill: parent
                            radius: chip.innerRadius + 2
                            color: Theme.alpha(Theme.text, chip.hovered ? 0.14 : 0.08)
                        }
                        Row {
                            id: content
                            anchors.centerIn: parent
                            spacing: 6
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "history"
                                size: 16
                                color: Theme.muted
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, column.width - 60)
                                text: chip.modelData
                                elide: Text.ElideRight
                                color: Theme.text
                                font.family: Theme.textFont
                                font.pixelSize: view.tv ? 17 : 14
                            }
                        }
                    }
                }
            }
        }
    }
}
