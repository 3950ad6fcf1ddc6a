import QtQuick
import QtQuick.Layouts
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.NowNext
import Kestrovane.Bento

// The live tile's content: the heading with the live mark, then at the bottom the channel's number
// and name over the programme on now ("Live" without one) and, when the guide knows it, the next
// programme with its start time; "No live channels" without a channel.
Item {
    id: content

    required property BentoHomeModel model
    property bool wide: true

    NowNext {
        id: guide
        objectName: "bentoLiveGuide"
        item: content.model.liveItem
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BentoLabel {
            Layout.fillWidth: true
            text: Tr.tr("Live now")
            mark: true
        }
        Item {
            Layout.fillHeight: true
        }
        Text {
            objectName: "bentoNoLive"
            Layout.fillWidth: true
            visible: !content.model.hasLive
            text: Tr.tr("No live channels")
            color: "#17141F"
            font.family: Theme.textFont
            font.pixelSize: 24
            font.weight: Font.ExtraBold
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            visible: content.model.hasLive
            spacing: 14

            Text {
                objectName: "bentoLiveNumber"
                text: String(content.model.liveNumber)
                color: "#17141F"
                font.family: Theme.textFont
                font.pixelSize: content.wide ? 58 : 46
                font.weight: Font.ExtraBold
                font.letterSpacing: -2
                lineHeight: 0.9
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "bentoLiveName"
                    Layout.fillWidth: true
                    text: content.model.liveItem.name
                    color: "#17141F"
                    font.family: Theme.textFont
                    font.pixelSize: 22
                    font.weight: Font.ExtraBold
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "bentoLiveNow"
                    Layout.fillWidth: true
                    text: guide.hasNow ? guide.nowTitle : Tr.tr("Live")
                    color: "#17141F"
                    font.family: Theme.textFont
                    font.pixelSize: 16
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
        Text {
            objectName: "bentoLiveNext"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: content.model.hasLive && guide.hasNext
            text: guide.hasNext ? content.model.nextLine(guide.nextStart, guide.nextTitle, content.model.use24h) : ""
            color: "#17141F"
            font.family: Theme.textFont
            font.pixelSize: 15
            font.weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
