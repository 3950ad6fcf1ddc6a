import QtQuick
import QtQuick.Layouts
import Kestrovane.Controls
import Kestrovane.Bento

// The library tile's content: the heading, then at the bottom the numbers of films, series and
// channels of the shown library.
ColumnLayout {
    id: content

    required property BentoHomeModel model

    spacing: 0

    BentoLabel {
        Layout.fillWidth: true
        text: Tr.tr("Library")
    }
    Item {
        Layout.fillHeight: true
    }
    BentoCount {
        objectName: "bentoMovies"
        Layout.fillWidth: true
        Layout.topMargin: 6
        number: content.model.movies
        word: Tr.tr("Movies")
    }
    BentoCount {
        objectName: "bentoSeries"
        Layout.fillWidth: true
        Layout.topMargin: 6
        number: content.model.series
        word: Tr.tr("Series")
    }
    BentoCount {
        objectName: "bentoChannels"
        Layout.fillWidth: true
        Layout.topMargin: 6
        number: content.model.channels
        word: Tr.tr("Channels")
    }
}
