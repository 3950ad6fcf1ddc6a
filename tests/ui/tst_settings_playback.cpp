// The Playback and Subtitles pages of the settings over real settings in a temporary store: the
// rows as the user reads them, each switch and choice driven by keys and what it stores (with the
// setting's own type), a stored value no option matches, choosing the option already in force,
// the language list that is taller than the window, the shader entry, and on the Subtitles page
// the sliders, the preview and the colours.
#include "app_state_fixture.h"
#include "playback_page_model.h"
#include "settings_rows.h"
#include "standalone_page.h"
#include "util/json.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

QStringList labels(const QVariantList &options) {
    QStringList out;
    for (const QVariant &o : options) out << o.toMap().value(u"label"_qs).toString();
    return out;
}

QStringList values(const QVariantList &options) {
    QStringList out;
    for (const QVariant &o : options) out << o.toMap().value(u"value"_qs).toString();
    return out;
}

const QString kShaderTail = u" enabled · sharpen, vibrance, grain, custom GLSL"_qs;

const QStringList kPlaybackRows = {
    u"# Watching"_qs,
    u"Resume automatically | Play continues where you stopped. When off, you choose between starting over and resuming. | on"_qs,
    u"Play the next episode | When an episode ends, the next one starts after a 10 second countdown you can cancel | on"_qs,
    u"Next episode at the credits | When a file marks its credits, offer the next episode as they start instead of when the file ends. Needs \"Play the next episode\" above. | on"_qs,
    u"Watch page | Movies and episodes play in a page with the details and what to watch next beside the video. Off: straight to the full-screen player. Not used on a TV. | on"_qs,
    u"Pause when you leave | A movie or episode pauses when the tab or window is hidden or the app goes to the background, and carries on when you come back. One you paused yourself stays paused. | off"_qs,
    u"Picture shape | How video fills the screen. The player button changes it for the video you are watching. | Auto"_qs,
    u"Default movie speed | 1×"_qs,
    u"# Controls"_qs,
    u"Seek step | Left / Right arrows and the skip buttons | 10 seconds"_qs,
    u"Skip-ahead length | The \"skip ahead\" button, handy for intros | 90 seconds"_qs,
    u"Hide controls after | 5 seconds"_qs,
    u"# Audio & subtitles"_qs,
    u"Preferred audio language | Used when a stream offers several tracks | Automatic"_qs,
    u"Preferred subtitle language | Automatic"_qs,
    u"Show subtitles automatically | on"_qs,
    u"# Performance"_qs,
    u"Decoder | Hardware is faster and cooler. Use Software if playback crashes or the picture glitches | Hardware (recommended)"_qs,
    u"Network buffer | Higher means fewer stalls on weak connections but slower channel start | Normal"_qs,
    u"Faster channel start | Looks at less of a live stream before showing it, so channels come up sooner. If a channel ever has no picture or sound, turn this off | on"_qs,
    u"Shaders | 0"_qs + kShaderTail,
};

// The stored value of a key as the preferences file holds it ("<none>" when not written).
QString stored(StateFixture &f, const QString &key) {
    const std::optional<Json> v = f.stored(key);
    return v ? QString::fromStdString(v->dump()) : u"<none>"_qs;
}

} // namespace

class TestSettingsPlayback : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareQuickTest(); }

    void languages() {
        const QVariantList options = playbackpage::languageOptions();
        QCOMPARE(labels(options), (QStringList{u"Automatic"_qs, u"English"_qs, u"Spanish"_qs, u"French"_qs,
                                               u"German"_qs, u"Portuguese"_qs, u"Italian"_qs, u"Dutch"_qs,
                                               u"Polish"_qs, u"Turkish"_qs, u"Russian"_qs, u"Arabic"_qs,
                                               u"Hindi"_qs}));
        QCOMPARE(values(options),
                 (QStringList{QString(), u"en,eng"_qs, u"es,spa"_qs, u"fr,fre,fra"_qs, u"de,ger,deu"_qs, u"pt,por"_qs,
                              u"it,ita"_qs, u"nl,dut,nld"_qs, u"pl,pol"_qs, u"tr,tur"_qs, u"ru,rus"_qs, u"ar,ara"_qs,
                              u"hi,hin"_qs}));
    }

    // Every key the page shows is a setting of the table, each choice row's options fit its
    // setting, and the page arrives with its rows as the user reads them and its first switch
    // focused.
    void arrival() {
        StateFixture f;
        for (const QVariant &v : playbackpage::rows()) {
            const QVariantMap r = v.toMap();
            const QString kind = r.value(u"kind"_qs).toString();
            if (kind != u"switch" && kind != u"choice") continue;
            const QString key = r.value(u"key"_qs).toString();
            QVERIFY2(f.settings->option(key).isValid(), qPrintable(key));
            for (const QVariant &o : r.value(u"options"_qs).toList()) {
                const QVariant value = o.toMap().value(u"value"_qs);
                // The option's value has the setting's own type.
                QCOMPARE(value.typeId() == QMetaType::QString, f.settings->option(key).typeId() == QMetaType::QString);
            }
        }
        StandalonePage w(f, u"PlaybackPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QCOMPARE(settingsRows(w.page), kPlaybackRows);
        QTRY_COMPARE(w.focusedName(), u"autoResumeRow"_qs);
    }

    // The switches by keys: OK flips the focused one and stores it; the rows follow.
    void switches() {
        StateFixture f;
        StandalonePage w(f, u"PlaybackPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QTRY_COMPARE(w.focusedName(), u"autoResumeRow"_qs);
        w.press(Qt::Key_Return);
        QCOMPARE(f.settings->autoResume(), false);
        QCOMPARE(stored(f, u"autoResume"_qs), u"false"_qs);
        QVERIFY(settingsRows(w.page).at(1).endsWith(u"| off"));
        w.press(Qt::Key_Down);
        w.press(Qt::Key_Down);
        w.press(Qt::Key_Down);
        w.press(Qt::Key_Down);
        QCOMPARE(w.focusedName(), u"pauseOnLeaveRow"_qs);
        w.press(Qt::Key_Return);
        QCOMPARE(f.settings->pauseOnLeave(), true);
        // The focus stays where it was through the change.
        QCOMPARE(w.focusedName(), u"pauseOnLeaveRow"_qs);
        // The mouse too.
        w.click(w.find(u"watchPageRow"_qs));
        QCOMPARE(f.settings->watchPage(), false);
        QCOMPARE(stored(f, u"watchPage"_qs), u"false"_qs);
        QCOMPARE(w.focusedName(), u"watchPageRow"_qs);
        // Down to the last rows: the page scrolls the focused row into view.
        for (int i = 0; i < 12; ++i)
            w.press(Qt::Key_Down);
        QCOMPARE(w.focusedName(), u"fastStartRow"_qs);
        QVERIFY(w.wholeOnScreen(w.focused()));
        w.press(Qt::Key_Return);
        QCOMPARE(f.settings->fastStart(), false);
        QCOMPARE(stored(f, u"fastStart"_qs), u"false"_qs);
    }

    // A choice row by keys: OK opens its list on the value in force, Down moves, OK stores.
    void choices_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("json");
        QTest::newRow("picture shape") << u"aspectRow"_qs << 3 << u"Fill the screen"_qs << u"\"fill\""_qs;
        QTest::newRow("speed is a real number") << u"speedRow"_qs << 1 << u"1.25×"_qs << u"1.25"_qs;
        QTest::newRow("speed 2") << u"speedRow"_qs << 3 << u"2×"_qs << u"2.0"_qs;
        QTest::newRow("seek step is an integer") << u"seekSecsRow"_qs << 1 << u"30 seconds"_qs << u"30"_qs;
        QTest::newRow("skip ahead") << u"skipSecsRow"_qs << 2 << u"3 minutes"_qs << u"180"_qs;
        QTest::newRow("controls never hide") << u"controlsHideSecsRow"_qs << 3 << u"Never"_qs << u"0"_qs;
        QTest::newRow("audio language") << u"audioLangRow"_qs << 1 << u"English"_qs << u"\"en,eng\""_qs;
        QTest::newRow("subtitle language, far down") << u"subLangRow"_qs << 12 << u"Hindi"_qs << u"\"hi,hin\""_qs;
        QTest::newRow("decoder") << u"decoderRow"_qs << 1 << u"Software"_qs << u"\"software\""_qs;
        QTest::newRow("buffer") << u"bufferSecsRow"_qs << 1 << u"High"_qs << u"60"_qs;
    }
    void choices() {
        QFETCH(QString, row);
        QFETCH(int, downs);
        QFETCH(QString, label);
        QFETCH(QString, json);
        StateFixture f;
        StandalonePage w(f, u"PlaybackPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QQuickItem *choice = w.find(row);
        QVERIFY(choice);
        choice->forceActiveFocus();
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        // The line of the value in force holds the focus, with its check mark.
        QQuickItem *line = w.focused();
        QVERIFY(line);
        QCOMPARE(line->property("chosen").toBool(), true);
        for (int i = 0; i < downs; ++i)
            w.press(Qt::Key_Down);
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(choice->property("currentLabel").toString(), label);
        const QString key = row.chopped(3);
        QCOMPARE(stored(f, key), json);
        // The focus is back on the row.
        QTRY_COMPARE(w.focused(), choice);
    }

    // A stored value no option matches reads "Custom", its list opens without a check mark on the
    // first line, and any option replaces it; choosing the option in force writes nothing.
    void customAndCurrent() {
        StateFixture f;
        f.settings->set(u"speed"_qs, Json(1.1));
        StandalonePage w(f, u"PlaybackPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QQuickItem *speed = w.find(u"speedRow"_qs);
        QCOMPARE(speed->property("currentLabel").toString(), u"Custom"_qs);
        speed->forceActiveFocus();
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        QCOMPARE(w.topSheet()->property("currentIndex").toInt(), -1);
        QCOMPARE(w.focused()->property("index").toInt(), 0);
        QCOMPARE(w.focused()->property("chosen").toBool(), false);
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->speed(), 0.5);
        QCOMPARE(speed->property("currentLabel").toString(), u"0.5×"_qs);

        // The option in force: the list closes and nothing is written.
        QSignalSpy changes(f.settings.get(), &SettingsState::changed);
        w.find(u"seekSecsRow"_qs)->forceActiveFocus();
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(stored(f, u"seekSecs"_qs), u"<none>"_qs);
        // "Automatic" stores the empty text.
        f.settings->set(u"audioLang"_qs, Json("de,ger,deu"));
        w.find(u"audioLangRow"_qs)->forceActiveFocus();
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        for (int i = 0; i < 4; ++i)
            w.press(Qt::Key_Up);
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(stored(f, u"audioLang"_qs), u"\"\""_qs);
    }

    // The thirteen languages are taller than a 720-pixel window: the list scrolls, and the
    // focused line shows whole, on opening at the last one and after moving to the first.
    void longList_data() {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop 1280x720") << false << QSize(1280, 720);
        QTest::newRow("tv 1280x720") << true << QSize(1280, 720);
        QTest::newRow("short window") << false << QSize(900, 480);
    }
    void longList() {
        QFETCH(bool, tv);
        QFETCH(QSize, size);
        StateFixture f;
        f.settings->set(u"subLang"_qs, Json("hi,hin"));
        StandalonePage w(f, u"PlaybackPage.qml"_qs, size, tv);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        w.find(u"subLangRow"_qs)->forceActiveFocus();
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        QQuickItem *last = w.focused();
        QCOMPARE(last->property("index").toInt(), 12);
        QTRY_VERIFY(w.wholeOnScreen(last));
        QQuickItem *list = StandalonePage::findIn(w.topSheet(), u"choiceList"_qs);
        QVERIFY(list);
        QVERIFY(list->property("contentHeight").toReal() > list->height());
        for (int i = 0; i < 12; ++i)
            w.press(Qt::Key_Up);
        QCOMPARE(w.focused()->property("index").toInt(), 0);
        QVERIFY(w.wholeOnScreen(w.focused()));
        w.press(Qt::Key_Escape);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->subLang(), u"hi,hin"_qs);
    }

    // The shader entry counts the shaders in use and opens the shader list.
    void shaders() {
        StateFixture f;
        StandalonePage w(f, u"PlaybackPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QQuickItem *entry = w.find(u"shadersEntry"_qs);
        QVERIFY(entry);
        QCOMPARE(entry->property("subtitle").toString(), u"0"_qs + kShaderTail);
        QStringList ids;
        for (const ShaderDef &s : f.settings->shaders()) ids << s.id;
        QVERIFY(ids.size() >= 2);
        f.settings->setShaders(std::nullopt, QStringList{ids.at(0), ids.at(1)}, std::nullopt);
        QCOMPARE(entry->property("subtitle").toString(), u"2"_qs + kShaderTail);
        // Up from the first row wraps nowhere; the entry is reached from the row above it.
        w.find(u"fastStartRow"_qs)->forceActiveFocus();
        w.press(Qt::Key_Down);
        QCOMPARE(w.focused(), entry);
        w.press(Qt::Key_Return);
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(w.find(u"shaderScreen"_qs));
        // Back closes it and the focus returns to the entry.
        w.press(Qt::Key_Escape);
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QTRY_COMPARE(w.focused(), entry);
    }

    // The Subtitles page: its rows, the size slider focused on arrival, the sliders by keys.
    void subtitleRows() {
        StateFixture f;
        StandalonePage w(f, u"SubtitlesPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QCOMPARE(settingsRows(w.page), (QStringList{u"# Preview"_qs, u"Size | 36"_qs, u"Distance from bottom | 48 px"_qs,
                                                    u"Bold | off"_qs, u"Background box | on"_qs}));
        QQuickItem *size = w.find(u"subSizeRow"_qs);
        QTRY_COMPARE(w.focused(), size->property("slider").value<QQuickItem *>());
        QCOMPARE(size->property("heading").toString(), u"Size: 36"_qs);
        w.press(Qt::Key_Right);
        QCOMPARE(f.settings->subSize(), 38.0);
        QCOMPARE(stored(f, u"subSize"_qs), u"38.0"_qs);
        w.press(Qt::Key_Left);
        w.press(Qt::Key_Left);
        QCOMPARE(f.settings->subSize(), 34.0);
        QCOMPARE(size->property("heading").toString(), u"Size: 34"_qs);
        w.press(Qt::Key_Down);
        QQuickItem *bottom = w.find(u"subBottomRow"_qs);
        QCOMPARE(w.focused(), bottom->property("slider").value<QQuickItem *>());
        w.press(Qt::Key_Right);
        QCOMPARE(f.settings->subBottom(), 58.0);
        QCOMPARE(bottom->property("heading").toString(), u"Distance from bottom: 58 px"_qs);
        // Down again: the colours, from the first one; Right and OK choose the yellow one.
        w.press(Qt::Key_Down);
        QCOMPARE(w.focusedName(), u"subtitleSwatch0"_qs);
        w.press(Qt::Key_Right);
        w.press(Qt::Key_Return);
        QCOMPARE(f.settings->subColor(), qint64(0xFFFFEB3B));
        w.press(Qt::Key_Down);
        QCOMPARE(w.focusedName(), u"subBoldRow"_qs);
        w.press(Qt::Key_Return);
        QCOMPARE(f.settings->subBold(), true);
        w.press(Qt::Key_Down);
        w.press(Qt::Key_Return);
        QCOMPARE(f.settings->subBackground(), false);
        QCOMPARE(stored(f, u"subBg"_qs), u"false"_qs);
    }

    // The preview follows every change at once: size × 0.6, weight, colour and the box.
    void preview_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("box");
        QTest::addColumn<double>("previewSize");
        QTest::addColumn<int>("pixels");
        QTest::newRow("largest, bold, box") << 64.0 << true << true << 38.4 << 38;
        QTest::newRow("smallest, regular, no box") << 20.0 << false << false << 12.0 << 12;
        QTest::newRow("default") << 36.0 << false << true << 21.6 << 22;
    }
    void preview() {
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(bool, box);
        QFETCH(double, previewSize);
        QFETCH(int, pixels);
        StateFixture f;
        StandalonePage w(f, u"SubtitlesPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        f.settings->set(u"subSize"_qs, Json(size));
        f.settings->set(u"subBold"_qs, Json(bold));
        f.settings->set(u"subBg"_qs, Json(box));
        f.settings->set(u"subColor"_qs, Json(std::int64_t(0xFF00E5FF)));
        auto *model = qobject_cast<SubtitlesPageModel *>(w.page->property("model").value<QObject *>());
        QVERIFY(model);
        QVERIFY(qAbs(model->previewSize() - previewSize) < 1e-9);
        QQuickItem *text = w.find(u"subtitlePreviewText"_qs);
        const QFont font = text->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
        QCOMPARE(text->property("color").value<QColor>(), QColor::fromRgba(0xFF00E5FF));
        QCOMPARE(w.find(u"subtitlePreviewBackground"_qs)->isVisible(), box);
        QCOMPARE(w.find(u"subtitlePreviewBackground"_qs)->property("color").value<QColor>(),
                 QColor::fromRgba(0xAA000000));
    }

    // A colour that is none of the six shows no check mark; tapping a swatch replaces it.
    void colours() {
        StateFixture f;
        f.settings->set(u"subColor"_qs, Json(std::int64_t(0xFF123456)));
        StandalonePage w(f, u"SubtitlesPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.find(u"subtitleSwatch"_qs + QString::number(i))->property("chosen").toBool(), false);
        const QList<qint64> expected{0xFFFFFFFF, 0xFFFFEB3B, 0xFF00E5FF, 0xFF76FF03, 0xFFFFA726, 0xFFFF80AB};
        QCOMPARE(subtitlespage::swatches(), expected);
        w.click(w.find(u"subtitleSwatch5"_qs));
        QCOMPARE(f.settings->subColor(), qint64(0xFFFF80AB));
        QCOMPARE(stored(f, u"subColor"_qs), QString::number(0xFFFF80ABLL));
        QCOMPARE(w.find(u"subtitleSwatch5"_qs)->property("chosen").toBool(), true);
        QCOMPARE(w.find(u"subtitleSwatch0"_qs)->property("chosen").toBool(), false);
    }
};

QTEST_MAIN(TestSettingsPlayback)
#include "tst_settings_playback.moc"
