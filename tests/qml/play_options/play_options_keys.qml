import QtQuick
import QtTest
import PlayOptionsTest
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Sheets

// The play options sheet driven by keys alone over the demo catalogue: the focus on Play when it
// opens, arrows between the chips (Left and Right through wrapped lines), OK choosing, the request
// that Play emits, and Back closing without one.
TestCase {
    id: tc
    name: "PlayOptions"
    when: windowShown
    width: 900
    height: 700

    Component {
        id: page
        TvScope {
            width: 900
            height: 700
            FocusSurface {
                objectName: "opener"
                width: 100
                height: 40
            }
            SheetHost {
                objectName: "host"
                anchors.fill: parent
            }
        }
    }

    SignalSpy {
        id: chosenSpy
        signalName: "chosen"
    }

    function init() {
        chosenSpy.clear()
        chosenSpy.target = null
    }

    function focused(root) {
        const item = root.Window.activeFocusItem
        return item ? item.objectName : ""
    }

    function open(root, resumeMs, versions) {
        findChild(root, "opener").forceActiveFocus()
        const sheet = Sheets.playOptions(PlayOptionsTest.filmKey(0), resumeMs, versions)
        verify(sheet !== null)
        chosenSpy.target = sheet
        tryVerify(() => focused(root) === "playButton")
        waitForRendering(root)
        return sheet
    }

    // Presses `key` until the focus is on a control whose name starts with `prefix` (at most 12
    // times); the name reached.
    function pressUntil(root, key, prefix) {
        for (let i = 0; i < 12 && !focused(root).startsWith(prefix); ++i)
            keyClick(key)
        verify(focused(root).startsWith(prefix), "reached " + focused(root) + ", not " + prefix)
        return focused(root)
    }

    function chipLabel(sheet, name) {
        const chip = findChild(sheet, name)
        return chip ? chip.label : "(none)"
    }

    function chosenOf(sheet, name) {
        const chip = findChild(sheet, name)
        return chip ? chip.chosen : false
    }

    // No resume position, no copies: only the three choice sections; Play at once gives the film
    // from the beginning with nothing chosen, and the sheet closes.
    function test_playAtOnce() {
        const root = createTemporaryObject(page, tc.parent)
        const host = findChild(root, "host")
        const sheet = open(root, -1, [])
        verify(findChild(sheet, "header_start") === null)
        verify(findChild(sheet, "header_copy") === null)
        compare(findChild(sheet, "header_audio").text, "AUDIO")
        compare(findChild(sheet, "playButton").text, "Play")
        // The sheet is as tall as its three sections: no empty room above the button.
        const list = findChild(sheet, "playOptionsSections")
        tryCompare(list, "height", list.contentHeight + list.topMargin + list.bottomMargin)
        verify(list.height < root.height * 0.9 - 150)
        keyClick(Qt.Key_Return)
        compare(chosenSpy.count, 1)
        const request = chosenSpy.signalArguments[0][0]
        compare(request.itemKey, PlayOptionsTest.filmKey(0))
        compare(request.startMs, -1)
        compare(request.audio, "")
        compare(request.subtitle, "")
        compare(request.subsOn, -1)
        compare(request.speed, 0)
        compare(host.count, 0)
        compare(focused(root), "opener")
    }

    // Resume position and two other copies: speed, copy, audio and subtitles chosen by arrows and
    // OK; the other copy turns Resume into Play and the request starts from the beginning.
    function test_choicesByKeys() {
        const root = createTemporaryObject(page, tc.parent)
        const host = findChild(root, "host")
        const sheet = open(root, 725000, [PlayOptionsTest.filmKey(1), PlayOptionsTest.filmKey(2)])
        compare(findChild(sheet, "playButton").text, "Resume")
        compare(chipLabel(sheet, "chip_start_0"), "Resume 12:05")
        verify(chosenOf(sheet, "chip_start_0"))
        compare(chipLabel(sheet, "chip_copy_0"), "This one")
        compare(chipLabel(sheet, "chip_copy_1"), "Other copy")
        compare(chipLabel(sheet, "chip_speed_0"), "As in Settings (" + (PlayOptionsTest.speedSetting() === 1 ? "1.0"
                                                  : String(PlayOptionsTest.speedSetting())) + "×)")

        // Up from Play lands on the speed chip above it; Right walks the row.
        keyClick(Qt.Key_Up)
        compare(focused(root), "chip_speed_0")
        for (let i = 0; i < 4; ++i)
            keyClick(Qt.Key_Right)
        compare(focused(root), "chip_speed_4")
        keyClick(Qt.Key_Return)
        verify(chosenOf(sheet, "chip_speed_4"))
        verify(!chosenOf(sheet, "chip_speed_0"))
        compare(focused(root), "chip_speed_4")  // a choice redraws the chips in place

        // Up through the sections to the copies; the second other copy.
        pressUntil(root, Qt.Key_Up, "chip_copy_")
        pressUntil(root, Qt.Key_Left, "chip_copy_0")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(focused(root), "chip_copy_2")
        keyClick(Qt.Key_Return)
        verify(chosenOf(sheet, "chip_copy_2"))
        compare(findChild(sheet, "playButton").text, "Play")
        keyClick(Qt.Key_Up)
        verify(focused(root).startsWith("chip_start_"))
        verify(chosenOf(sheet, "chip_start_0"))  // still chosen; it only decides the label

        // Down to the audio chips: Right from "As in Settings" through the line breaks to Hindi,
        // back to Spanish.
        pressUntil(root, Qt.Key_Down, "chip_audio_")
        pressUntil(root, Qt.Key_Left, "chip_audio_0")
        for (let i = 0; i < 12; ++i)
            keyClick(Qt.Key_Right)
        compare(focused(root), "chip_audio_12")
        compare(chipLabel(sheet, "chip_audio_12"), "Hindi")
        verify(findChild(sheet, "chip_audio_12").y > findChild(sheet, "chip_audio_0").y)  // on a later line
        for (let i = 0; i < 10; ++i)
            keyClick(Qt.Key_Left)
        compare(focused(root), "chip_audio_2")
        keyClick(Qt.Key_Return)
        verify(chosenOf(sheet, "chip_audio_2"))

        // Subtitles Off.
        pressUntil(root, Qt.Key_Down, "chip_subtitles_")
        pressUntil(root, Qt.Key_Left, "chip_subtitles_0")
        keyClick(Qt.Key_Right)
        compare(chipLabel(sheet, "chip_subtitles_1"), "Off")
        keyClick(Qt.Key_Return)

        // Down to Play and press it.
        pressUntil(root, Qt.Key_Down, "playButton")
        keyClick(Qt.Key_Return)
        compare(chosenSpy.count, 1)
        const request = chosenSpy.signalArguments[0][0]
        compare(request.itemKey, PlayOptionsTest.filmKey(2))
        compare(request.startMs, -1)
        compare(request.audio, "es,spa")
        compare(request.subtitle, "")
        compare(request.subsOn, 0)
        compare(request.speed, 1.5)
        compare(host.count, 0)
    }

    // Resume kept, a subtitle language: the request resumes and turns the subtitles on.
    function test_resumeWithSubtitles() {
        const root = createTemporaryObject(page, tc.parent)
        const sheet = open(root, 725000, [])
        pressUntil(root, Qt.Key_Up, "chip_subtitles_")
        pressUntil(root, Qt.Key_Left, "chip_subtitles_0")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(chipLabel(sheet, "chip_subtitles_3"), "Spanish")
        keyClick(Qt.Key_Return)
        pressUntil(root, Qt.Key_Down, "playButton")
        compare(findChild(sheet, "playButton").text, "Resume")
        keyClick(Qt.Key_Return)
        compare(chosenSpy.count, 1)
        const request = chosenSpy.signalArguments[0][0]
        compare(request.startMs, 725000)
        compare(request.subtitle, "es,spa")
        compare(request.subsOn, 1)
        compare(request.audio, "")
        compare(request.speed, 0)
        compare(PlayOptionsTest.subLangSetting(), "")  // nothing chosen is saved
    }

    // Back closes the sheet after choices without a request.
    function test_backClosesWithoutARequest() {
        const root = createTemporaryObject(page, tc.parent)
        const host = findChild(root, "host")
        open(root, 725000, [PlayOptionsTest.filmKey(1)])
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Escape)
        compare(host.count, 0)
        compare(chosenSpy.count, 0)
        compare(focused(root), "opener")
    }
}
