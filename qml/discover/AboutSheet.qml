import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets

// The sheet about a title the library does not have: the title with its year, the vote, the
// overview and "Not in your library". It has no button: Back or a tap beside it closes it.
BottomSheet {
    id: sheet
    objectName: "aboutSheet"
    property string heading
    // "★ 7.4", or empty without a vote.
    property string vote
    property string overview

    maxWidth: 640
    // Without a control of its own, the sheet itself holds the focus so that Back reaches it.
    Component.onCompleted: sheet.forceActiveFocus()

    Column {
        x: 12
        width: parent.width - 24
        topPadding: 8
        bottomPadding: 8
        Text {
            objectName: "aboutHeading"
            width: parent.width
            text: sheet.heading
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "aboutVote"
            visible: sheet.vote.length > 0
            topPadding: 4
            width: parent.width
            text: sheet.vote
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 14
        }
        Text {
            objectName: "aboutOverview"
            topPadding: 10
            width: parent.width
            text: sheet.overview
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: 15
            lineHeight: 1.45
            wrapMode: Text.Wrap
        }
        Text {
            topPadding: 12
            width: parent.width
            text: Tr.tr("Not in your library")
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }
}
