// The theme rules: layout palettes, background presets, the accent override, the colour on the
// accent, the focus ring, blending; the theme object following the settings; the remote key table.
#include "nav/remote_keys.h"
#include "state/settings_state.h"
#include "store/prefs_store.h"
#include "theme/layout_palette.h"
#include "theme/theme.h"
#include "theme/vane.h"
#include "util/wait.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using B = LayoutPalette::Brightness;

// Registers std::optional<quint32> with Qt's meta-type system so the "accent" column of
// themeRules_data can hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(std::optional<quint32>)

class TestTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a layout key, an optional accent override and a background preset key,
    // followed by the palette values Vane::theme must produce: bg, accent, accent2, darkness, the
    // colour on the accent and the focus ring.
    void themeRules_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<std::optional<quint32>>("accent");
        QTest::addColumn<QString>("background");
        QTest::addColumn<quint32>("bg");
        QTest::addColumn<quint32>("accentOut");
        QTest::addColumn<quint32>("accent2");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<quint32>("onAccent");
        QTest::addColumn<quint32>("ring");

        // An empty optional means no accent override, so the layout's own accent stays in force.
        const std::optional<quint32> none;
        QTest::newRow("marquee as it is") << "marquee" << none << "layout" << 0xFF0B0B12u << 0xFFFF3D71u
                                          << 0xFFFFB02Eu << true << 0xFFFFFFFFu << 0xFFFFFFFFu;
        // These expected values match the marquee row exactly, so UiLayout::fromKey falls back to
        // marquee for a key it does not know.
        QTest::newRow("unknown key is marquee") << "index" << none << "layout" << 0xFF0B0B12u << 0xFFFF3D71u
                                                << 0xFFFFB02Eu << true << 0xFFFFFFFFu << 0xFFFFFFFFu;
        // The easy layout has a yellow accent, so the colour on it is black, while the ring stays
        // white because the background is dark.
        QTest::newRow("easy: black on its yellow") << "easy" << none << "layout" << 0xFF000000u << 0xFFFFE14Du
                                                   << 0xFF4DD2FFu << true << 0xFF000000u << 0xFFFFFFFFu;
        QTest::newRow("prime: white on its blue") << "prime" << none << "layout" << 0xFF0A1020u << 0xFF4C8DFFu
                                                  << 0xFFFFD166u << true << 0xFFFFFFFFu << 0xFFFFFFFFu;
        // Daylight is the light case: isDark is false and the ring is the dark text colour,
        // 0xFF111827, instead of white.
        QTest::newRow("daylight is light, ring is text")
            << "daylight" << none << "layout" << 0xFFECEFF3u << 0xFF0E9F6Eu << 0xFF0B7A55u << false
            << 0xFFFFFFFFu << 0xFF111827u;
        QTest::newRow("glass keeps its background")
            << "glass" << none << "black" << 0xFF0D2F4Au << 0xFFBFE9FFu << 0xFFFFAA78u << true << 0xFF000000u
            << 0xFFFFFFFFu;
        // The "paper" preset is ignored here (bg stays 0xFF0F5B30), but the green override still
        // replaces accent while accent2 keeps mosaic's own value.
        QTest::newRow("mosaic keeps its background, accent applies")
            << "mosaic" << std::optional<quint32>(0xFF00FF00u) << "paper" << 0xFF0F5B30u << 0xFF00FF00u
            << 0xFFF2F6EEu << true << 0xFF000000u << 0xFFFFFFFFu;
        // Marquee is dark, but the paper preset swaps in a light bg, which flips isDark and the
        // ring. Marquee's accent and accent2 are left as they are.
        QTest::newRow("paper on a dark layout is light with its accent")
            << "marquee" << none << "paper" << 0xFFF7F5F0u << 0xFFFF3D71u << 0xFFFFB02Eu << false
            << 0xFFFFFFFFu << 0xFF1B1B1Fu;
        QTest::newRow("green accent replaces accent, not accent2")
            << "hub" << std::optional<quint32>(0xFF00FF00u) << "layout" << 0xFF12131Au << 0xFF00FF00u
            << 0xFFFF5D8Fu << true << 0xFF000000u << 0xFFFFFFFFu;
        QTest::newRow("unknown background keeps the layout's")
            << "wall" << none << "sepia" << 0xFF16110Fu << 0xFFFF9646u << 0xFFFFB070u << true << 0xFFFFFFFFu
            << 0xFFFFFFFFu;
    }

    void themeRules() {
        QFETCH(QString, layout);
        QFETCH(std::optional<quint32>, accent);
        QFETCH(QString, background);
        // The last argument is false, which is the non-TV case, so ring() here is the palette's
        // own ring and not the TV focus ring.
        const VaneTheme t = Vane::theme(accent, background, UiLayout::fromKey(layout), false);
        QTEST(t.palette.bg, "bg");
        QTEST(t.palette.accent, "accentOut");
        QTEST(t.palette.accent2, "accent2");
        QTEST(t.palette.isDark(), "dark");
        QTEST(t.palette.onAccent(), "onAccent");
        QTEST(t.palette.ring(), "ring");
        // Focus and indicator colours follow the accent in force; the hover is a faint neutral wash
        // of the text colour, never the accent (it must not look like a second focus).
        QCOMPARE(t.focusColor(), (t.palette.accent & 0x00FFFFFFu) | (quint32(71) << 24));
        QCOMPARE(t.hoverColor(), (t.palette.text & 0x00FFFFFFu) | (quint32(18) << 24));
        // Same construction with alpha 64 (0x40), so marquee's nav indicator is 0x40FF3D71, a
        // little fainter than the focus colour.
        QCOMPARE(t.navIndicator(), (t.palette.accent & 0x00FFFFFFu) | (quint32(64) << 24));
    }

    // Checks the whole table. There are exactly 21 layouts and 6 background presets. Only glass is
    // frosted, and every layout's bg is fully opaque.
    void paletteTableIsWhole() {
        QCOMPARE(UiLayout::all().size(), 21);
        QCOMPARE(BackgroundPreset::all().size(), 6);
        int light = 0;
        for (const UiLayout &l : UiLayout::all()) {
            const LayoutPalette p = LayoutPalette::forLayout(l);
            light += p.isDark() ? 0 : 1;
            QCOMPARE(p.frosted, l == UiLayout::glass);
            // Shifting right by 24 isolates the alpha byte. The failure message names the
            // offending layout key.
            QVERIFY2(p.bg >> 24 == 0xFF, qPrintable(l.key()));
        }
        QCOMPARE(light, 4); // daylight, tonight, playground, madlib
        const LayoutPalette wall = LayoutPalette::forLayout(UiLayout::wall);
        QCOMPARE(wall.line, 0xFF4A3A2Eu);
        // A null layout gives the same palette as marquee, which is the same default used for
        // unknown keys.
        QCOMPARE(LayoutPalette::of(nullptr), LayoutPalette::forLayout(UiLayout::marquee));
    }

    // Rows for the focus-ring rule. An unfocused face gets 0, which is fully transparent. Outside
    // TV mode a focused face gets the accent. In TV mode it gets the palette ring, which is the
    // text colour on a light palette and white on a dark one.
    void focusRing_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<quint32>("ring");
        QTest::newRow("unfocused is transparent") << "marquee" << false << true << 0u;
        QTest::newRow("focused outside TV: accent") << "daylight" << true << false << 0xFF0E9F6Eu;
        QTest::newRow("focused in TV, light: text") << "daylight" << true << true << 0xFF111827u;
        QTest::newRow("focused in TV, dark: white") << "prime" << true << true << 0xFFFFFFFFu;
    }

    void focusRing() {
        QFETCH(QString, layout);
        QFETCH(bool, focused);
        QFETCH(bool, tv);
        const VaneTheme t =
            Vane::theme(std::nullopt, QStringLiteral("layout"), UiLayout::fromKey(layout), false);
        QTEST(t.focusRing(focused, tv), "ring");
    }

    // A focused face's ring must stand out from the face itself, whatever the face is filled with:
    // the accent of a selected chip, the text colour of a selected block tab, a raised surface.
    // Either the ring alone stands out, or its inner stroke stands out from both ring and fill.
    void ringShowsOnEveryFill_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QString>("fillName");
        // Builds every combination: 21 layouts × 3 backgrounds × 2 modes × 5 fills gives 630 rows,
        // each named after its four parts.
        for (UiLayout layout : UiLayout::all())
            for (const char *background : {"layout", "paper", "black"})
                for (bool tv : {false, true})
                    for (const char *fill : {"accent", "text", "surfaceHi", "wash", "onAccent"})
                        QTest::addRow("%s %s %s %s", qPrintable(layout.key()), background, tv ? "tv" : "desk", fill)
                            << layout.key() << QString::fromLatin1(background) << tv << QString::fromLatin1(fill);
    }

    void ringShowsOnEveryFill() {
        QFETCH(QString, layout);
        QFETCH(QString, background);
        QFETCH(bool, tv);
        QFETCH(QString, fillName);
        // Unlike themeRules, this passes the row's TV flag into the theme, so the ring under test
        // is the one actually used in that mode.
        const VaneTheme t = Vane::theme(std::nullopt, background, UiLayout::fromKey(layout), tv);
        const LayoutPalette &p = t.palette;
        // Maps the fill name to a colour. The final branch covers "onAccent".
        const quint32 fill = fillName == u"accent"      ? p.accent
                             : fillName == u"text"      ? p.text
                             : fillName == u"surfaceHi" ? p.surfaceHi
                             : fillName == u"wash"      ? p.wash()
                                                        : p.onAccent();
        const quint32 ring = t.focusRing(true, tv);
        // Contrast is judged on colours as they appear on screen. The bg is first composited with
        // black, then the fill and the ring are composited onto that ground, so translucent values
        // such as the wash are measured as shown.
        const quint32 ground = composite(p.bg, 0xFF000000u);
        const quint32 fillSeen = composite(fill, ground);
        const quint32 ringSeen = composite(ring, ground);
        const quint32 inner = p.ringInner(ring, fill);
        // This is the two-way rule: if the ring alone reaches ringContrast against the fill,
        // ringInner must return 0. Otherwise the inner stroke must reach ringContrast against both
        // the ring and the fill.
        if (contrastRatio(ringSeen, fillSeen) >= ringContrast) {
            QCOMPARE(inner, 0u); // one stroke, as before
            return;
        }
        QVERIFY2(inner != 0, "a ring that does not stand out from its fill gets an inner stroke");
        QVERIFY2(contrastRatio(inner, ringSeen) >= ringContrast,
                 qPrintable(QStringLiteral("inner %1 on ring %2").arg(inner, 8, 16).arg(ringSeen, 8, 16)));
        QVERIFY2(contrastRatio(inner, fillSeen) >= ringContrast,
                 qPrintable(QStringLiteral("inner %1 on fill %2").arg(inner, 8, 16).arg(fillSeen, 8, 16)));
    }

    void ringInnerCases_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<quint32>("ring");
        QTest::addColumn<quint32>("fill");
        QTest::addColumn<quint32>("inner");
        // The selected Xtream segment of marquee: accent ring on accent fill, the screen's bg
        // between them.
        QTest::newRow("accent on accent") << "marquee" << 0xFFFF3D71u << 0xFFFF3D71u << 0xFF0B0B12u;
        // Yellow on yellow (easy): black, the bg, stands out most.
        QTest::newRow("easy accent on accent") << "easy" << 0xFFFFE14Du << 0xFFFFE14Du << 0xFF000000u;
        // A light palette's TV ring (its text) on a block tab filled with the text: the light bg.
        QTest::newRow("daylight text on text") << "daylight" << 0xFF111827u << 0xFF111827u << 0xFFECEFF3u;
        // A fully transparent fill needs no inner stroke.
        QTest::newRow("no fill") << "marquee" << 0xFFFF3D71u << 0x00000000u << 0u;
        // The faint wash has alpha 0x1A, too thin to hide the ring, so no inner stroke is needed.
        QTest::newRow("faint wash") << "marquee" << 0xFFFF3D71u << 0x1AF2F2F7u << 0u;
        // A white ring already stands out from marquee's accent, so the result is 0.
        QTest::newRow("white ring on accent") << "marquee" << 0xFFFFFFFFu << 0xFFFF3D71u << 0u;
    }

    void ringInnerCases() {
        QFETCH(QString, layout);
        QFETCH(quint32, ring);
        QFETCH(quint32, fill);
        QTEST(LayoutPalette::forLayout(UiLayout::fromKey(layout)).ringInner(ring, fill), "inner");
    }

    // The wash is daylight's text colour, 0x111827, at a given opacity. At 0.5 the alpha is 127.5,
    // which rounds to 128 (0x80).
    void washAndOpacity() {
        const LayoutPalette p = LayoutPalette::forLayout(UiLayout::daylight);
        QCOMPARE(p.wash(), 0x1A111827u); // 10 % of 255 rounds to 26
        QCOMPARE(p.wash(0.5), 0x80111827u);
        QCOMPARE(p.wash(0), 0x00111827u);
        // An opacity above 1 does not spill past the alpha byte; the result stays fully opaque.
        QCOMPARE(withOpacity(0xFFFFFFFFu, 2.0), 0xFFFFFFFFu);
    }

    // Luminance runs from 0 for black to 1 for white. Easy's yellow accent lands above the middle
    // and prime's blue below it.
    void luminance() {
        QCOMPARE(relativeLuminance(0xFF000000u), 0.0);
        QCOMPARE(relativeLuminance(0xFFFFFFFFu), 1.0);
        QVERIFY(relativeLuminance(0xFFFFE14Du) > 0.5);
        QVERIFY(relativeLuminance(0xFF4C8DFFu) < 0.5);
        // Alpha does not count.
        QCOMPARE(relativeLuminance(0x00FFFFFFu), 1.0);
    }

    void copyWithKeepsAccent2AndFrosted() {
        const LayoutPalette glass = LayoutPalette::forLayout(UiLayout::glass);
        // Only bg, accent and the brightness are given; the empty braces leave those fields as
        // glass has them. Accent2, frosted and surface all carry over.
        const LayoutPalette c = glass.copyWith(0xFF000000u, {}, {}, 0xFF123456u, {}, {}, {}, B::light);
        QCOMPARE(c.bg, 0xFF000000u);
        QCOMPARE(c.accent, 0xFF123456u);
        QCOMPARE(c.accent2, glass.accent2);
        QVERIFY(c.frosted);
        QCOMPARE(c.surface, glass.surface);
    }

    // Blends two palettes channel by channel. The end points return the inputs unchanged.
    // Brightness and frosted are not blended; they switch to the other palette's values at t =
    // 0.5.
    void lerp() {
        const LayoutPalette a = LayoutPalette::forLayout(UiLayout::easy);     // bg black, dark
        const LayoutPalette b = LayoutPalette::forLayout(UiLayout::daylight); // light
        QCOMPARE(a.lerp(b, 0), a);
        QCOMPARE(a.lerp(b, 1), b);
        const LayoutPalette mid = a.lerp(b, 0.5);
        QCOMPARE(mid.bg, 0xFF76787Au); // per channel, rounded: 0xEC / 2 = 0x76, 0xEF / 2 = 0x78, ...
        QVERIFY(!mid.isDark());        // from t = 0.5 on, the other's brightness
        // At 0.49 the first palette's dark brightness still applies.
        QVERIFY(a.lerp(b, 0.49).isDark());
        const LayoutPalette glass = LayoutPalette::forLayout(UiLayout::glass);
        QVERIFY(glass.lerp(a, 0.49).frosted);
        QVERIFY(!glass.lerp(a, 0.5).frosted);
    }

    // Theme is a single shared instance. The settings come from a fresh file in a temporary
    // directory, so they start from defaults, which is marquee.
    void themeFollowsSettings() {
        QTemporaryDir dir;
        PrefsStore store(dir.filePath(QStringLiteral("p.json")));
        SettingsState settings;
        waitTask(settings.init(&store));
        Theme &theme = Theme::instance();
        // With animation off, each settings change reaches bg immediately, and the checks right
        // after each set rely on that.
        theme.setAnimated(false);
        theme.follow(&settings);
        QCOMPARE(theme.layout(), QStringLiteral("marquee"));
        QCOMPARE(theme.bg(), QColor::fromRgba(0xFF0B0B12u));
        QSignalSpy spy(&theme, &Theme::paletteChanged);
        settings.set(QStringLiteral("layout"), Json("daylight"));
        QCOMPARE(theme.bg(), QColor::fromRgba(0xFFECEFF3u));
        QVERIFY(!theme.dark());
        QVERIFY(spy.count() >= 1);
        // The override replaces the accent, but accent2 stays daylight's own 0xFF0B7A55, as in the
        // themeRules rows.
        settings.set(QStringLiteral("accentColor"), Json(qint64(0xFF00FF00)));
        QCOMPARE(theme.accent(), QColor::fromRgba(0xFF00FF00u));
        QCOMPARE(theme.accent2(), QColor::fromRgba(0xFF0B7A55u));
        settings.set(QStringLiteral("tvMode"), Json("on"));
        QVERIFY(theme.tv());
        // In TV mode the focused ring on a light palette is the text colour, the same rule
        // focusRing_data checks.
        QCOMPARE(theme.ringFor(true, true), QColor::fromRgba(0xFF111827u));
        QCOMPARE(theme.railIconSize(), 30);

        // Animated: the palette blends over 200 ms and ends on the new one.
        theme.setAnimated(true);
        settings.set(QStringLiteral("layout"), Json("easy"));
        // After an accent of 0, the accent is easy's own 0xFFFFE14D, so 0 clears the override.
        settings.set(QStringLiteral("accentColor"), Json(qint64(0)));
        // Right after the change the blend is still under way, so bg has not reached black yet.
        QVERIFY(theme.bg() != QColor::fromRgba(0xFF000000u));
        QTRY_COMPARE_WITH_TIMEOUT(theme.bg(), QColor::fromRgba(0xFF000000u), 2000);
        QCOMPARE(theme.accent(), QColor::fromRgba(0xFFFFE14Du));
        // The settings object is local and is destroyed when this function returns, while the
        // shared theme lives on, so the theme is detached from it here.
        theme.follow(nullptr);
    }

    void iconFontFromTheSystem() {
        // On failure the message shows the icon font path that was tried.
        QVERIFY2(Theme::loadFonts(), qPrintable(Theme::iconFontPath()));
        QVERIFY(QFontDatabase::families().contains(Theme::instance().iconFont()));
    }

    // Rows for RemoteKeys::action(key, typing). The typing flag changes only Backspace: Escape
    // still goes back while typing, and arrows still move.
    void keyTable_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<int>("action");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << int(RemoteKeys::Activate);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << int(RemoteKeys::Activate);
        QTest::newRow("Select") << int(Qt::Key_Select) << false << int(RemoteKeys::Activate);
        QTest::newRow("Space") << int(Qt::Key_Space) << false << int(RemoteKeys::Activate);
        QTest::newRow("context menu") << int(Qt::Key_Menu) << false << int(RemoteKeys::LongPress);
        QTest::newRow("info") << int(Qt::Key_Info) << false << int(RemoteKeys::LongPress);
        QTest::newRow("yellow") << int(Qt::Key_Yellow) << false << int(RemoteKeys::LongPress);
        QTest::newRow("red is nothing") << int(Qt::Key_Red) << false << int(RemoteKeys::None);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true << int(RemoteKeys::Back);
        QTest::newRow("Back") << int(Qt::Key_Back) << false << int(RemoteKeys::Back);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false << int(RemoteKeys::Back);
        // While typing, Backspace is left to the text field and maps to no action.
        QTest::newRow("Backspace while typing") << int(Qt::Key_Backspace) << true << int(RemoteKeys::None);
        QTest::newRow("Left") << int(Qt::Key_Left) << false << int(RemoteKeys::MoveLeft);
        QTest::newRow("Down") << int(Qt::Key_Down) << true << int(RemoteKeys::MoveDown);
        QTest::newRow("a letter") << int(Qt::Key_A) << false << int(RemoteKeys::None);
    }

    void keyTable() {
        QFETCH(int, key);
        QFETCH(bool, typing);
        QTEST(int(RemoteKeys::action(key, typing)), "action");
    }

    void editStartKeys() {
        QVERIFY(RemoteKeys::isEditStart(Qt::Key_Select));
        QVERIFY(RemoteKeys::isEditStart(Qt::Key_Return));
        QVERIFY(RemoteKeys::isEditStart(Qt::Key_Enter));
        // Space activates in the key table but does not start editing, unlike Select, Return and
        // Enter.
        QVERIFY(!RemoteKeys::isEditStart(Qt::Key_Space));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
