import QtQuick
import QtQuick.Layouts
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Bento

// The my-list tile's content: the heading, then at the bottom the number of favourites over the
// names of the first two (or "Nothing saved yet").
ColumnLayout {
    id: content

    required property BentoHomeModel model

    spacing: 0

    BentoLabel {
        Layout.fillWidth: true
        text: Tr.tr("My list")
    }
    Item {
        Layout.fillHeight: true
    }
    Text {
        objectName: "bentoFavorites"
        text: String(content.model.favorites)
        color: "#17141F"
        font.family: Theme.textFont
        font.pixelSize: 40
        font.weight: Font.ExtraBold
        lineHeight: 1
    }
    Text {
        objectName: "bentoFavoritesLine"
        Layout.fillWidth: true
        text: content.model.favoritesLine
        color: "#17141F"
        font.family: Theme.textFont
        font.pixelSize: 15
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
