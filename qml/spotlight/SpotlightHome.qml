import QtQuick
import Kestrovane.Spotlight

// The Home tab of the spotlight layout: the wall with the home's sections and the resume bar.
FocusScope {
    id: home
    objectName: "spotlightHome"
    focus: true

    readonly property alias view: view

    SpotlightView {
        id: view
        anchors.fill: parent
        focus: true
        source: "home"
        resume: true
    }
}
