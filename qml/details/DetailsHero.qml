import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details
import Kestrovane.Tiles

// The header block of a detail page: the backdrop (else the blurred, enlarged poster) under a
// shade, a round Back button, and at the bottom the title, the tagline and the facts. Wide in TV
// mode or from a window 700 px wide: 340 px high with a 38 px title, else 240 px and 26 px.
Item {
    id: hero
    property string title
    property string backdrop: ""
    property string poster: ""
    // The pictures as the image cache loads them ("image://net/..."), with the item's request
    // headers when the page gives them; by default the addresses without headers.
    property url backdropSource: NetImages.source(hero.backdrop)
    property url posterSource: NetImages.source(hero.poster)
    property string tagline: ""
    property var facts: []
    // qmllint disable compiler
    readonly property int factCount: facts ? facts.length : 0
    // qmllint enable compiler
    // The width that decides the layout (the window's, unless the page says otherwise).
    property real windowWidth: Window.width
    // The Back button takes the focus when the page opens.
    property bool focusBack: false
    signal back

    readonly property bool wide: TvScope.tv || windowWidth >= 700
    implicitHeight: wide ? 340 : 240
    height: implicitHeight
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.surfaceHi
    }
    PosterBlock {
        anchors.fill: parent
        visible: hero.backdrop.length > 0
        imageSource: hero.backdropSource
        decodeWidth: 1280
        showTitle: false
        color: "transparent"
    }
    // Without a backdrop: the poster decoded at 520 px, enlarged 1.4 times about its centre and
    // blurred with a Gaussian blur of sigma 28. The blur runs on a quarter-size copy (sigma 7
    // there), which is then drawn four times larger: the same picture for a sixteenth of the work.
    Item {
        id: blurred
        objectName: "heroBlur"
        readonly property real factor: 4
        readonly property alias source: posterPicture.source
        readonly property alias status: posterPicture.status
        readonly property real sigma: blur.deviation * factor
        anchors.centerIn: parent
        width: Math.ceil(hero.width / factor)
        height: Math.ceil(hero.height / factor)
        scale: factor * 1.4
        visible: hero.backdrop.length === 0 && hero.poster.length > 0
        Image {
            id: posterPicture
            anchors.fill: parent
            source: blurred.visible ? hero.posterSource : ""
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 520
            smooth: true
            visible: false
        }
        GaussianBlur {
            id: blur
            anchors.fill: parent
            source: posterPicture
            deviation: 7
            radius: 21
            samples: 43
            visible: posterPicture.status === Image.Ready && GraphicsInfo.api !== GraphicsInfo.Software
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.alpha(Theme.bg, 0.15) }
            GradientStop { position: 0.55; color: Theme.alpha(Theme.bg, 0.55) }
            GradientStop { position: 1; color: Theme.bg }
        }
    }
    FocusSurface {
        id: backButton
        objectName: "heroBack"
        x: 8
        y: 8
        width: 44
        height: 44
        radius: 22
        autofocus: hero.focusBack
        semanticsLabel: Tr.tr("Back")
        onTapped: hero.back()
        Rectangle {
            anchors.fill: parent
            radius: 22
            color: Theme.alpha(Theme.bg, 0.45)
        }
        Icon {
            anchors.centerIn: parent
            name: "arrow_back"
            color: Theme.text
        }
    }
    Column {
        x: 20
        width: hero.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        Text {
            width: parent.width
            text: hero.title
            color: Theme.text
            font.family: Theme.textFont
            font.pixelSize: hero.wide ? 38 : 26
            font.weight: Font.ExtraBold
            lineHeight: 1.1
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: hero.tagline.length > 0
            text: hero.tagline
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 15
            font.italic: true
            wrapMode: Text.Wrap
        }
        Item {
            width: 1
            height: 10
            visible: hero.factCount > 0
        }
        MetaChips {
            width: parent.width
            visible: hero.factCount > 0
            texts: hero.facts
        }
    }
}
