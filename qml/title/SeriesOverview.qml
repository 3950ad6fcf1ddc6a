import QtQuick
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details
import Kestrovane.Title

// The Overview tab of a series: the description (else the provider's empty text), the genres as
// chips and who created it.
Column {
    id: tab
    required property SeriesPageModel model

    Item {
        width: 1
        height: 8
    }
    Text {
        objectName: "seriesDescription"
        width: tab.width
        text: tab.model.description
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 16
        lineHeight: 1.45
        wrapMode: Text.Wrap
    }
    DetailsHeading {
        visible: tab.model.genres.length > 0
        width: tab.width
        text: Tr.tr("Genres")
    }
    MetaChips {
        visible: tab.model.genres.length > 0
        width: tab.width
        texts: tab.model.genres
    }
    DetailsHeading {
        visible: tab.model.creators.length > 0
        width: tab.width
        text: Tr.tr("Created by")
    }
    Text {
        objectName: "seriesCreators"
        visible: tab.model.creators.length > 0
        width: tab.width
        text: tab.model.creators
        color: Theme.text
        font.family: Theme.textFont
        font.pixelSize: 15
        wrapMode: Text.Wrap
    }
}
