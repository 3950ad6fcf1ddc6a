pragma ComponentBehavior: Bound
import QtQuick
import Kestrovane.State
import Kestrovane.Controls
import Kestrovane.Pickers
import Kestrovane.Widgets
import Kestrovane.Settings

// How the application looks and starts: the interface language, the home layout and its colours,
// the application icon, live pictures, the screensaver, the Playground bedtime, text and poster
// size, TV mode, the screen opened at start and the anime and Pellix tabs. It keeps no state:
// every row reads the settings and writes each change at once.
FocusScope {
    id: page
    objectName: "appearancePage"
    focus: true
    readonly property alias model: appearance
    readonly property real rowWidth: Math.min(flick.width - 24, 1200)

    AppearancePageModel {
        id: appearance
        settings: SettingsState
        onMessage: text => Kit.toast(text)
    }

    function reveal(item: Item) {
        const top = item.mapToItem(flick.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top - 16 < flick.contentY)
            flick.contentY = Math.max(0, top - 16)
        else if (bottom + 16 > flick.contentY + flick.height)
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, bottom + 16 - flick.height))
    }

    // qmllint disable compiler
    // The dialog's result is a plain script value: the trimmed text, or undefined.
    function editPellixAddress() {
        if (!Kit.host)
            return
        const dialog = Kit.host.open(pellixDialog, { text: SettingsState.pellixUrl })
        if (!dialog)
            return
        dialog.closed.connect(result => {
            if (result === undefined || result === null)
                return
            const refused = appearance.savePellixAddress(result)
            if (refused.length > 0 && page.visible)
                Kit.toast(Tr.tr(refused))
        })
    }
    // qmllint enable compiler

    Component {
        id: pellixDialog
        PellixAddressDialog {}
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: flick.width
            spacing: 4

            SettingsHeader {
                x: 12
                width: page.rowWidth
                text: "Language"
            }
            ChoiceRow {
                objectName: "languageRow"
                x: 12
                width: page.rowWidth
                focus: true
                icon: "translate"
                title: Tr.tr("App language")
                subtitle: Tr.tr("The language of menus and messages. Channel names, titles and guides stay as your provider sends them.")
                value: SettingsState.language
                options: appearance.options("language")
                onChanged: value => SettingsState.setOption("language", value)
            }
            SettingsHeader {
                x: 12
                width: page.rowWidth
                text: "Layout"
            }
            LayoutPicker {
                objectName: "layoutPicker"
                width: column.width
                onReveal: item => page.reveal(item)
            }
            SettingsHeader {
                x: 12
                width: page.rowWidth
                text: "Colors"
            }
            ThemePicker {
                objectName: "themePicker"
                width: column.width
                onReveal: item => page.reveal(item)
            }
            SettingsHeader {
                x: 12
                width: page.rowWidth
                text: "App icon"
            }
            AppIconPicker {
                objectName: "appIconPicker"
                x: 28
                width: page.rowWidth - 32
                model: appearance
            }
            SwitchRow {
                objectName: "livePreviewRow"
                x: 12
                width: page.rowWidth
                icon: "live_tv"
                title: Tr.tr("Live pictures")
                subtitle: Tr.tr("Cable Box and Mosaic play their channels right on the home screen. Turn this off if your device stutters.")
                value: SettingsState.livePreview
                onChanged: on => SettingsState.setOption("livePreview", on)
            }
            ChoiceRow {
                objectName: "screensaverRow"
                x: 12
                width: page.rowWidth
                icon: "nights_stay"
                title: Tr.tr("Screensaver")
                subtitle: Tr.tr("Drifting posters when nothing has been pressed for a while and nothing is playing. Auto is 10 minutes on a TV and off elsewhere.")
                value: SettingsState.screensaver
                options: appearance.options("screensaver")
                onChanged: value => SettingsState.setOption("screensaver", value)
            }
            ActionRow {
                objectName: "screensaverPreviewRow"
                x: 12
                width: page.rowWidth
                actionable: true
                icon: "slideshow"
                title: Tr.tr("Preview the screensaver")
                subtitle: Tr.tr("Press any key or touch the screen to come back")
                onTapped: Screensaver.raisePreview()
            }
            ChoiceRow {
                objectName: "bedtimeRow"
                x: 12
                width: page.rowWidth
                icon: "bedtime"
                title: Tr.tr("Playground bedtime")
                subtitle: Tr.tr("The Playground layout shows \"All done for today\" from this time until 5 in the morning.")
                value: SettingsState.bedtime
                options: appearance.options("bedtime")
                onChanged: value => SettingsState.setOption("bedtime", value)
            }
            SettingsHeader {
                x: 12
                width: page.rowWidth
                text: "Size"
            }
            ChoiceRow {
                objectName: "uiScaleRow"
                x: 12
                width: page.rowWidth
                icon: "text_fields"
                title: Tr.tr("Text size")
                subtitle: Tr.tr("Larger text is easier to read from the couch")
                value: SettingsState.uiScale
                options: appearance.options("uiScale")
                onChanged: value => SettingsState.setOption("uiScale", value)
            }
            ChoiceRow {
                objectName: "posterSizeRow"
                x: 12
                width: page.rowWidth
                icon: "grid_view"
                title: Tr.tr("Poster size")
                subtitle: Tr.tr("Bigger posters show fewer per row")
                value: SettingsState.posterSize
                options: appearance.options("posterSize")
                onChanged: value => SettingsState.setOption("posterSize", value)
            }
            SettingsHeader {
                x: 12
                width: page.rowWidth
                text: "TV"
            }
            ChoiceRow {
                objectName: "tvModeRow"
                x: 12
                width: page.rowWidth
                icon: "tv"
                title: Tr.tr("TV mode")
                subtitle: Tr.tr("A fixed-size screen layout, a bold focus outline, safe screen margins and Back-to-Home. ")
                          + Tr.tr(appearance.tvModeNote)
                value: SettingsState.tvMode
                options: appearance.options("tvMode")
                onChanged: value => SettingsState.setOption("tvMode", value)
            }
            ChoiceRow {
                objectName: "tvWidthRow"
                x: 12
                width: page.rowWidth
                icon: "zoom_in"
                title: Tr.tr("TV zoom")
                subtitle: Tr.tr("How much fits on the TV screen. Smaller sizes show more; use Larger if text is hard to read from the couch. Applies in TV mode")
                value: SettingsState.tvWidth
                options: appearance.options("tvWidth")
                onChanged: value => SettingsState.setOption("tvWidth", value)
            }
            SettingsHeader {
                x: 12
                width: page.rowWidth
                text: "Startup"
            }
            ChoiceRow {
                objectName: "startTabRow"
                x: 12
                width: page.rowWidth
                icon: "home"
                title: Tr.tr("Open on")
                subtitle: Tr.tr("The screen shown when the app starts. Where I left off reopens the last screen, and the last live channel if you were watching one")
                value: SettingsState.startTab
                options: appearance.options("startTab")
                onChanged: value => SettingsState.setOption("startTab", value)
            }
            ChoiceRow {
                objectName: "animePageRow"
                x: 12
                width: page.rowWidth
                icon: "auto_awesome"
                title: Tr.tr("Anime page")
                subtitle: Tr.tr("Auto shows it in the menus when your library has anime. On always shows it, Off hides it.")
                value: SettingsState.animePage
                options: appearance.options("animePage")
                onChanged: value => SettingsState.setOption("animePage", value)
            }
            SwitchRow {
                objectName: "pellixTabRow"
                x: 12
                width: page.rowWidth
                icon: "explore"
                title: Tr.tr("Pellix tab")
                subtitle: Tr.tr("Pellix, for finding movies and shows to watch, in the menus. Not shown on a TV.")
                value: SettingsState.pellixTab
                onChanged: on => SettingsState.setOption("pellixTab", on)
            }
            ActionRow {
                objectName: "pellixAddressRow"
                x: 12
                width: page.rowWidth
                visible: SettingsState.pellixTab
                actionable: true
                icon: "link"
                title: Tr.tr("Pellix address")
                subtitle: SettingsState.pellixUrl.length > 0 ? SettingsState.pellixUrl : Tr.tr("The project's own Pellix")
                onTapped: page.editPellixAddress()
            }
        }
    }
}
