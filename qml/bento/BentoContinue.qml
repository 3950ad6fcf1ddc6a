import QtQuick
import QtQuick.Layouts
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Bento

// The continue tile's content: the heading, then at the bottom the item's name with its sub-line
// and a play square, or "Nothing to continue yet.".
ColumnLayout {
    id: content

    required property BentoHomeModel model
    property bool wide: true

    spacing: 0

    BentoLabel {
        Layout.fillWidth: true
        text: content.model.hasContinue ? content.model.continueHeading : Tr.tr("Continue")
    }
    Item {
        Layout.fillHeight: true
    }
    Text {
        objectName: "bentoNothingToContinue"
        Layout.fillWidth: true
        visible: !content.model.hasContinue
        text: Tr.tr("Nothing to continue yet.")
        color: "#17141F"
        font.family: Theme.textFont
        font.pixelSize: 28
        font.weight: Font.ExtraBold
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "bentoContinueName"
        Layout.fillWidth: true
        visible: content.model.hasContinue
        text: content.model.continueItem.name
        color: "#17141F"
        font.family: Theme.textFont
        font.pixelSize: content.wide ? 52 : 34
        font.weight: Font.ExtraBold
        font.letterSpacing: -1
        lineHeight: 0.98
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: content.model.hasContinue
        spacing: 0

        Text {
            objectName: "bentoContinueSub"
            Layout.fillWidth: true
            text: content.model.continueSub
            color: "#17141F"
            font.family: Theme.textFont
            font.pixelSize: 18
            font.weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Rectangle {
            Layout.preferredWidth: 52
            Layout.preferredHeight: 52
            color: "#17141F"
            Icon {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 2
                name: "play_arrow"
                size: 30
                color: "white"
            }
        }
    }
}
