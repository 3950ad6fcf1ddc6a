pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Pickers
import Kestrovane.Screens

// The first-run walk-through in five steps: what the player is, the screen and text size, a home
// layout, two playback defaults, and what adding a provider needs. Every choice is stored at once;
// finishing or skipping only tells `done`.
Rectangle {
    id: screen
    objectName: "onboardingScreen"
    property real textScale: 1
    // Opened again from the settings: the last step only says that all is set.
    property bool fromSettings: false
    readonly property alias flow: flowModel
    signal done()

    readonly property bool tv: TvScope.tv
    color: Theme.bg

    OnboardingFlow {
        id: flowModel
        settings: SettingsState
        fromSettings: screen.fromSettings
        onDone: screen.done()
        onStepChanged: {
            body.contentY = 0
            forward.forceActiveFocus()
        }
    }

    TvSafe {
        anchors.fill: parent

        Item {
            id: frame
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, (screen.tv ? 960 : 760) + 48)
            height: parent.height

            Item {
                id: topRow
                x: 24
                y: 16
                width: frame.width - 48
                height: skip.height

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.tr("KESTROVANE")
                    color: Theme.accent
                    font.family: Theme.textFont
                    font.pixelSize: 18 * screen.textScale
                    font.weight: Font.Black
                    font.letterSpacing: 3
                }
                Text {
                    objectName: "stepText"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: skip.left
                    anchors.rightMargin: 12
                    text: Tr.trf("Step {n} of {total}", [flowModel.step + 1, flowModel.total])
                    color: Theme.muted
                    font.family: Theme.textFont
                    font.pixelSize: 14 * screen.textScale
                }
                TvButton {
                    id: skip
                    objectName: "skipButton"
                    anchors.right: parent.right
                    text: Tr.tr("Skip setup")
                    onTapped: screen.done()
                }
            }

            Rectangle {
                id: progress
                objectName: "progressBar"
                x: 24
                anchors.top: topRow.bottom
                anchors.topMargin: 4
                width: frame.width - 48
                height: 4
                radius: 4
                color: Theme.alpha(Theme.text, 0.12)
                Rectangle {
                    width: parent.width * (flowModel.step + 1) / flowModel.total
                    height: parent.height
                    radius: 4
                    color: Theme.accent
                }
            }

            RevealFlick {
                id: body
                objectName: "onboardingBody"
                x: 24
                anchors.top: progress.bottom
                anchors.topMargin: 20
                anchors.bottom: bottomRow.top
                anchors.bottomMargin: 12
                width: frame.width - 48
                contentHeight: content.implicitHeight

                Column {
                    id: content
                    width: body.width
                    spacing: 14

                    Text {
                        objectName: "stepTitle"
                        width: parent.width
                        text: Tr.tr(flowModel.title)
                        color: Theme.text
                        wrapMode: Text.Wrap
                        font.family: Theme.textFont
                        font.pixelSize: (screen.tv ? 40 : 30) * screen.textScale
                        font.weight: Font.ExtraBold
                        font.letterSpacing: -0.5
                    }
                    Column {
                        objectName: "welcome"
                        visible: flowModel.step === 0
                        width: parent ? parent.width : 0
                        spacing: 0
                        Lead {
                            textScale: screen.textScale
                            text: Tr.tr("Kestrovane plays video from a provider you already have. It does not supply any channels, movies or subscriptions itself.")
                        }
                        Item {
                            width: 1
                            height: 16
                        }
                        Point {
                            textScale: screen.textScale
                            icon: "dns"
                            title: "Bring your own provider"
                            text: "An Xtream login (server, username, password) or an M3U playlist link."
                        }
                        Point {
                            textScale: screen.textScale
                            icon: "tune"
                            title: "Set it up your way"
                            text: "A couple of quick choices about your screen and how the app looks."
                        }
                        Point {
                            textScale: screen.textScale
                            icon: "restore"
                            title: "Change anything later"
                            text: "Everything here lives in Settings. Skip setup if you like."
                        }
                    }
                    Column {
                        objectName: "screenStep"
                        visible: flowModel.step === 1
                        width: parent ? parent.width : 0
                        spacing: 0
                        Lead {
                            textScale: screen.textScale
                            text: SettingsState.isTv && SettingsState.tvMode === "auto"
                                  ? Tr.tr("This device looks like a TV.")
                                  : Tr.tr("This device looks like a phone, tablet or computer.")
                        }
                        Item {
                            width: 1
                            height: 16
                        }
                        Label {
                            text: "Screen type"
                        }
                        Choices {
                            textScale: screen.textScale
                            flow: flowModel
                            objectName: "tvModeChoices"
                            key: "tvMode"
                        }
                        Plain {
                            textScale: screen.textScale
                            topPadding: 6
                            bottomPadding: 16
                            text: Tr.tr("TV mode lays the screen out for a remote: a bold focus outline and safe margins.")
                        }
                        Label {
                            text: "Text size"
                        }
                        Choices {
                            textScale: screen.textScale
                            flow: flowModel
                            objectName: "uiScaleChoices"
                            key: "uiScale"
                        }
                        Column {
                            objectName: "tvWidthPart"
                            width: parent.width
                            visible: SettingsState.isTv
                            topPadding: 16
                            Label {
                                text: "How much fits on the TV"
                            }
                            Choices {
                                textScale: screen.textScale
                                flow: flowModel
                                objectName: "tvWidthChoices"
                                key: "tvWidth"
                            }
                            Plain {
                                textScale: screen.textScale
                                topPadding: 6
                                text: Tr.tr("Pick the size where everything is easy to read from your seat.")
                            }
                        }
                    }
                    Column {
                        objectName: "lookStep"
                        visible: flowModel.step === 2
                        width: parent ? parent.width : 0
                        spacing: 10
                        Lead {
                            textScale: screen.textScale
                            text: Tr.tr("Choose how Kestrovane is laid out. The colors change right away.")
                        }
                        LayoutPicker {
                            objectName: "layoutPicker"
                            x: -16
                            width: parent.width + 32
                        }
                        Plain {
                            textScale: screen.textScale
                            text: Tr.tr("You can switch any time in Settings > Appearance > Layout.")
                        }
                    }
                    Column {
                        objectName: "playbackStep"
                        visible: flowModel.step === 3
                        width: parent ? parent.width : 0
                        spacing: 0
                        Lead {
                            textScale: screen.textScale
                            text: Tr.tr("A few playback defaults.")
                        }
                        Item {
                            width: 1
                            height: 14
                        }
                        Label {
                            text: "Preferred audio language"
                        }
                        Choices {
                            textScale: screen.textScale
                            flow: flowModel
                            objectName: "audioChoices"
                            key: "audioLang"
                        }
                        Item {
                            width: 1
                            height: 16
                        }
                        SwitchRow {
                            id: subtitlesRow
                            objectName: "subtitlesRow"
                            width: parent.width
                            title: Tr.tr("Show subtitles automatically")
                            subtitle: Tr.tr("When a video has them")
                            value: SettingsState.subsOn
                            onChanged: on => flowModel.setSubtitles(on)
                            // The step's last control: reaching it by keys also brings the note
                            // below it into view (in a small window it starts below the fold), as
                            // far as the row itself stays in view.
                            onFocusChange: focused => {
                                if (focused) {
                                    body.reveal(playbackNote)
                                    body.reveal(subtitlesRow)
                                }
                            }
                        }
                        Plain {
                            id: playbackNote
                            objectName: "playbackNote"
                            textScale: screen.textScale
                            topPadding: 8
                            text: Tr.tr("More playback options are in Settings > Playback.")
                        }
                    }
                    Column {
                        objectName: "providerStep"
                        visible: flowModel.step === 4
                        width: parent ? parent.width : 0
                        spacing: 0
                        Lead {
                            textScale: screen.textScale
                            text: screen.fromSettings
                                  ? Tr.tr("You are all set. Your provider and everything else stay as they are.")
                                  : Tr.tr("Last step: add your provider. Have one of these ready:")
                        }
                        Item {
                            visible: !screen.fromSettings
                            width: 1
                            height: 14
                        }
                        Column {
                            visible: !screen.fromSettings
                            width: parent.width
                            Point {
                                textScale: screen.textScale
                                icon: "badge"
                                title: "Xtream login"
                                text: "Server address, username and password, as your provider gave them."
                            }
                            Point {
                                textScale: screen.textScale
                                icon: "link"
                                title: "M3U link"
                                text: "A playlist address. Links that contain a username and password work too."
                            }
                            Point {
                                textScale: screen.textScale
                                icon: "smartphone"
                                title: "No typing on a TV"
                                text: "The next screen can show a QR code so you can enter the details from your phone."
                            }
                            Point {
                                textScale: screen.textScale
                                icon: "public"
                                title: "No provider yet?"
                                text: "The next screen also lets you browse free public channels, or try the demo."
                            }
                        }
                    }
                }
            }

            // A group: the arrows coming down from the step land on the button that last had the
            // focus there (the forward button, focused on each step), not on the nearer "Back".
            Item {
                id: bottomRow
                objectName: "bottomRow"
                Nav.group: true
                x: 24
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                width: frame.width - 48
                height: forward.height

                TvButton {
                    objectName: "backButton"
                    visible: flowModel.step > 0
                    text: Tr.tr("Back")
                    onTapped: flowModel.back()
                }
                TvButton {
                    id: forward
                    objectName: "forwardButton"
                    anchors.right: parent.right
                    kind: "filled"
                    autofocus: true
                    text: Tr.tr(flowModel.forwardLabel)
                    onTapped: flowModel.next()
                }
            }
        }
    }

    // The pieces of the steps; each use passes the screen's text scale (an inline component
    // does not see the screen's ids).
    component Lead: Text {
        property real textScale: 1
        width: parent ? parent.width : 0
        color: Theme.text
        wrapMode: Text.Wrap
        font.family: Theme.textFont
        font.pixelSize: 18 * textScale
    }
    component Plain: Text {
        property real textScale: 1
        width: parent ? parent.width : 0
        color: Theme.muted
        wrapMode: Text.Wrap
        lineHeight: 1.45
        font.family: Theme.textFont
        font.pixelSize: 16 * textScale
    }
    component Label: Item {
        id: label
        property string text
        width: parent ? parent.width : 0
        implicitHeight: brow.implicitHeight + 8
        Eyebrow {
            id: brow
            width: parent.width
            text: label.text
        }
    }
    component Point: InfoPoint {
        width: parent ? parent.width : 0
    }
    component Choices: ChoicePills {
        id: choices
        property string key
        property OnboardingFlow flow: null
        width: parent ? parent.width : 0
        options: flow ? flow.options(key) : []
        // Read again after every change of the settings, so a stored choice shows at once.
        chosen: flow && flow.revision >= 0 ? flow.chosen(key) : -1
        onChoose: index => {
            if (choices.flow)
                choices.flow.choose(choices.key, index)
        }
    }
}
