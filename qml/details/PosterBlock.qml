import QtQuick
import Kestrovane.Theme
import Kestrovane.Tiles

// Where a poster or picture is drawn: the picture cropped to fill once it has loaded, and until
// then (or without one) a coloured block with the title. One small piece, so that the image
// provider's own picture item can take its place.
Rectangle {
    id: block
    property string source: ""
    // The picture as the image cache loads it: by default the address without request headers;
    // a page that knows the item's headers gives its own.
    property url imageSource: NetImages.source(block.source)
    property string title: ""
    property int decodeWidth: 520
    property bool showTitle: true
    readonly property bool loaded: picture.status === Image.Ready

    color: Theme.surfaceHi
    clip: true

    Text {
        anchors.fill: parent
        anchors.margins: 8
        visible: block.showTitle && !block.loaded
        text: block.title
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    Image {
        id: picture
        anchors.fill: parent
        source: block.imageSource
        visible: !NetImages.isEmpty(block.imageSource)
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: block.decodeWidth
    }
}
