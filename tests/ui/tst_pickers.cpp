// The rules of the layout picker (columns, cards, the choice with the remembered previous layout
// and the way back) and of the theme picker (the hue and accent table, the swatch and background
// choices) against real settings over a real store.
#include "pickers/layout_picker_model.h"
#include "pickers/theme_picker_model.h"
#include "state/settings_state.h"
#include "store/prefs_store.h"
#include "util/wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {

// The temporary directory is declared first because the store's file path is taken from it in the
// store's initialiser, and members are built in declaration order; the settings come last, then
// the constructor waits for their initialisation over that store, so every test starts from a
// fresh file with nothing stored.
struct Settings {
    QTemporaryDir dir;
    PrefsStore store{dir.filePath(QStringLiteral("p.json"))};
    SettingsState settings;
    Settings() { waitTask(settings.init(&store)); }
    // Reads the stored layout key as it stands, so a test can see a value the picker model itself
    // would not accept.
    QString layout() const {
        return QString::fromStdString(settings.value(QStringLiteral("layout")).get<std::string>());
    }
    // The accent as stored, a 32-bit ARGB value held in a 64-bit integer; 0 is what swatch 0
    // stores.
    qint64 accent() const { return settings.value(QStringLiteral("accentColor")).get<qint64>(); }
};

} // namespace

// Most cases run a layout or theme picker model either alone, with its static helpers, or over the
// Settings fixture above, and check the settings it writes and reads back.
class TestPickers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The column count depends only on the width, with breaks at 640 and 840: 639 gives one
    // column, 640 through 839.5 give two, and 840 gives three.
    void columns_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("639 is one") << 639.0 << 1;
        // 672 - 32 = 640, the lowest width that gives two columns.
        QTest::newRow("640 is two (a 672 px picker)") << 672.0 - 32 << 2;
        QTest::newRow("839.5 is two") << 839.5 << 2;
        QTest::newRow("840 is three") << 840.0 << 3;
        QTest::newRow("narrow") << 200.0 << 1;
    }
    void columns() {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(LayoutPickerModel::columnsFor(width), columns);
    }

    // Rows are as long as the column count, and a short last row is filled with empty strings:
    // four cards in three columns give two rows, the second holding one key and two empty cells.
    void cards_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<QStringList>>("rows");
        // The group's size is checked first, because the rows below index its first four keys.
        const QStringList suggest = LayoutPickerModel::layoutsOf(QStringLiteral("suggest"));
        QCOMPARE(suggest.size(), 4);
        QTest::newRow("suggest in three columns: a full row, then one card and two empty cells")
            << "suggest" << 900.0
            << QList<QStringList>{{suggest[0], suggest[1], suggest[2]}, {suggest[3], QString(), QString()}};
        QTest::newRow("suggest in two columns")
            << "suggest" << 700.0 << QList<QStringList>{{suggest[0], suggest[1]}, {suggest[2], suggest[3]}};
        QTest::newRow("suggest in one column")
            << "suggest" << 500.0
            << QList<QStringList>{{suggest[0]}, {suggest[1]}, {suggest[2]}, {suggest[3]}};
        // A group name the model does not know gives no rows at all.
        QTest::newRow("unknown group has no cards") << "other" << 900.0 << QList<QStringList>{};
    }
    void cards() {
        QFETCH(QString, group);
        QFETCH(double, width);
        QFETCH(QList<QStringList>, rows);
        LayoutPickerModel model;
        // With no settings the model still lays out cards, since a row depends only on the group
        // and the width.
        model.setSettings(nullptr);
        const QVariantList got = model.cardsFor(group, width);
        QCOMPARE(got.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(got[i].toStringList(), rows[i]);
    }

    // Every layout is on exactly one card, the groups in their order, registry order inside.
    void groupsHoldEveryLayout() {
        LayoutPickerModel model;
        QCOMPARE(model.groups(), (QStringList{"everyday", "liveTv", "suggest", "simple"}));
        QStringList all;
        for (const QString &g : model.groups())
            all += LayoutPickerModel::layoutsOf(g);
        // 21 keys and 21 distinct keys together mean that no layout sits in two groups and none is
        // repeated.
        QCOMPARE(all.size(), 21);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 21);
        for (const QString &g : model.groups()) {
            const QStringList keys = LayoutPickerModel::layoutsOf(g);
            // Each neighbouring pair inside a group must rise in UiLayout index, so each group
            // keeps the order of the layout registry.
            for (int i = 1; i < keys.size(); ++i)
                QVERIFY(UiLayout::fromKey(keys[i - 1]).index() < UiLayout::fromKey(keys[i]).index());
        }
    }

    // A fresh store holds the marquee layout, so picking marquee changes nothing: changed is never
    // emitted, nothing is remembered and there is no way back.
    void pickCurrentWritesNothing() {
        Settings s;
        LayoutPickerModel model;
        model.setSettings(&s.settings);
        QSignalSpy told(&s.settings, &SettingsState::changed);
        model.pick(QStringLiteral("marquee"));
        QCOMPARE(told.count(), 0);
        QVERIFY(model.previous().isEmpty());
        QVERIFY(!model.wayBack());
    }

    // Only the first change away is remembered. Going hub then wall keeps marquee, the layout in
    // place before hub, not hub.
    void pickRemembersTheFirstLayout() {
        Settings s;
        LayoutPickerModel model;
        model.setSettings(&s.settings);
        model.pick(QStringLiteral("hub"));
        QCOMPARE(s.layout(), QStringLiteral("hub"));
        model.pick(QStringLiteral("wall"));
        QCOMPARE(s.layout(), QStringLiteral("wall"));
        QCOMPARE(model.current(), QStringLiteral("wall"));
        QCOMPARE(model.previous(), QStringLiteral("marquee"));
        QCOMPARE(model.previousLabel(), QStringLiteral("Marquee"));
        QVERIFY(model.wayBack());

        // Back on the starting layout by its card: no bar, the remembered layout stays.
        model.pick(QStringLiteral("marquee"));
        // The bar showing the way back is hidden while the current layout equals the remembered
        // one, but the memory is kept: a later pick of easy shows the bar again with the same
        // Marquee label.
        QVERIFY(!model.wayBack());
        QCOMPARE(model.previous(), QStringLiteral("marquee"));
        model.pick(QStringLiteral("easy"));
        QVERIFY(model.wayBack());
        QCOMPARE(model.previousLabel(), QStringLiteral("Marquee"));

        // The way back restores it and forgets it; the next change remembers the layout of then.
        model.goBack();
        // goBack writes the remembered layout and clears the memory, so the bar is gone until the
        // next change.
        QCOMPARE(s.layout(), QStringLiteral("marquee"));
        QVERIFY(model.previous().isEmpty());
        QVERIFY(!model.wayBack());
        // From marquee, glass then deck remember marquee. Back on marquee, the next pick (prime)
        // remembers marquee again, and lounge after it does not replace that.
        model.pick(QStringLiteral("glass"));
        model.pick(QStringLiteral("deck"));
        QCOMPARE(model.previous(), QStringLiteral("marquee"));
        model.goBack();
        model.pick(QStringLiteral("prime"));
        QCOMPARE(model.previous(), QStringLiteral("marquee"));
        model.pick(QStringLiteral("lounge"));
        model.goBack();
        QCOMPARE(s.layout(), QStringLiteral("marquee"));
    }

    // The previous layout is read from the settings at the moment of the pick, not kept from an
    // earlier pick by the model.
    void wayBackRemembersTheLayoutOfThen() {
        Settings s;
        s.settings.set(QStringLiteral("layout"), Json("tonight"));
        LayoutPickerModel model;
        model.setSettings(&s.settings);
        model.pick(QStringLiteral("cable"));
        model.goBack();
        s.settings.set(QStringLiteral("layout"), Json("bento")); // changed elsewhere
        // The model played no part in the change to bento, yet the pick of globe remembers bento,
        // the value stored at that time.
        model.pick(QStringLiteral("globe"));
        QCOMPARE(model.previous(), QStringLiteral("bento"));
    }

    // The settings keep an unknown key as written, while the model reads it as marquee.
    void unknownStoredLayoutIsMarquee() {
        Settings s;
        s.settings.set(QStringLiteral("layout"), Json("nonesuch"));
        QCOMPARE(s.layout(), QStringLiteral("nonesuch"));
        LayoutPickerModel model;
        model.setSettings(&s.settings);
        QCOMPARE(model.current(), QStringLiteral("marquee"));
        QSignalSpy told(&s.settings, &SettingsState::changed);
        // Picking marquee is then taken as the current layout, so nothing is written and the
        // unknown key stays in the store.
        model.pick(QStringLiteral("marquee"));
        QCOMPARE(told.count(), 0);
    }

    // The colours run between a low channel of 0x38 (56) and a high one of 0xFF (255) and go round
    // the hue circle in 60-degree steps; hues outside 0 to 360 give the same red as 0 and 360.
    void accentFromHue_data() {
        QTest::addColumn<double>("hue");
        QTest::addColumn<quint32>("argb");
        QTest::newRow("0 is red") << 0.0 << 0xFFFF3838u;
        QTest::newRow("360 is the same red") << 360.0 << 0xFFFF3838u;
        QTest::newRow("below 0 clamps") << -25.0 << 0xFFFF3838u;
        QTest::newRow("above 360 clamps") << 400.0 << 0xFFFF3838u;
        // At 30 degrees green is halfway up from red: 56 + 199 × 30 / 60 = 155.5, rounded up to
        // 156 = 0x9C.
        QTest::newRow("30 rounds 155.5 up") << 30.0 << 0xFFFF9C38u;
        QTest::newRow("120 is green") << 120.0 << 0xFF38FF38u;
        // Between 180 and 240 blue is full and green falls: 56 + 199 × (240 - 215) / 60 ≈ 138.9,
        // rounded to 139 = 0x8B.
        QTest::newRow("215") << 215.0 << 0xFF388BFFu;
        QTest::newRow("240 is blue") << 240.0 << 0xFF3838FFu;
        // Red is full and blue falls: 56 + 199 × (360 - 330) / 60 = 155.5, rounded to 156 = 0x9C.
        QTest::newRow("330, the default position") << 330.0 << 0xFFFF389Cu;
    }
    void accentFromHue() {
        QFETCH(double, hue);
        QFETCH(quint32, argb);
        // Compared as hex strings, so a failure prints both colours in a readable form.
        QCOMPARE(QString::number(ThemePickerModel::accentFromHue(hue), 16), QString::number(argb, 16));
    }

    void hueOf_data() {
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<double>("hue");
        // r=76, g=141, b=255: blue is highest and red lowest, so the hue is 240 + 60 × (76 - 141)
        // / 179 ≈ 218.2.
        QTest::newRow("swatch 4c8dff") << 0xFF4C8DFFu << 218.2;
        // Equal channels have no hue, and the result is 0.
        QTest::newRow("grey has none") << 0xFF808080u << 0.0;
        // Red is highest and green lowest: 60 × (0 - 128) / 255 ≈ -30.1, wrapped to 329.9.
        QTest::newRow("pure magenta-red") << 0xFFFF0080u << 329.9;
        QTest::newRow("from the slider at 240") << 0xFF3838FFu << 240.0;
    }
    void hueOf() {
        QFETCH(quint32, argb);
        QFETCH(double, hue);
        // A tolerance of 0.1 covers the rounding of the expected values to one decimal place.
        QVERIFY2(qAbs(ThemePickerModel::hueOf(argb) - hue) < 0.1,
                 qPrintable(QString::number(ThemePickerModel::hueOf(argb))));
    }

    // Swatch 0 is selected with nothing stored, and the slider then stands at its default of 330.
    void swatchesAndSlider() {
        Settings s;
        ThemePickerModel model;
        model.setSettings(&s.settings);
        QCOMPARE(model.selectedSwatch(), 0);
        QCOMPARE(model.hue(), 330.0);

        // Moving the slider writes an accent even at the hue it already shows, and this takes the
        // selection off every swatch (-1).
        model.setHue(330);
        QCOMPARE(quint32(s.accent()), 0xFFFF389Cu);
        QCOMPARE(model.selectedSwatch(), -1);
        QVERIFY(qAbs(model.hue() - 330) < 0.5);

        // Swatch 6 stores 4c8dff, and the slider follows it to its hue of about 218.
        model.chooseSwatch(6);
        QCOMPARE(quint32(s.accent()), 0xFF4C8DFFu);
        QCOMPARE(model.selectedSwatch(), 6);
        QVERIFY(qAbs(model.hue() - 218) < 0.5);

        // A stored value equal to a swatch's, however it came, selects that swatch.
        s.settings.set(QStringLiteral("accentColor"), Json(qint64(0xFFD946EF)));
        // Setting the value directly in the settings, with no call on the model, is enough for the
        // model to match it to swatch 8.
        QCOMPARE(model.selectedSwatch(), 8);

        // Hue 0 and hue 360 store the same value.
        model.setHue(0);
        const qint64 red = s.accent();
        model.setHue(360);
        QCOMPARE(s.accent(), red);

        // A grey accent has no hue, so the slider reads 0.
        s.settings.set(QStringLiteral("accentColor"), Json(qint64(0xFF777777)));
        QCOMPARE(model.hue(), 0.0);

        // Swatch 0 stores 0, and the slider goes back to its default of 330.
        model.chooseSwatch(0);
        QCOMPARE(s.accent(), qint64(0));
        QCOMPARE(model.selectedSwatch(), 0);
        QCOMPARE(model.hue(), 330.0);
    }

    // Swatch 0 has its own label, the other eight show their colour in hex, and the check mark is
    // black on a light swatch and white on a dark one.
    void swatchLabels() {
        QCOMPARE(ThemePickerModel::swatchCount(), 9);
        QCOMPARE(ThemePickerModel::swatchLabel(0), QStringLiteral("The layout's own accent"));
        QCOMPARE(ThemePickerModel::swatchLabel(1), QStringLiteral("Accent color ffff3d71"));
        QCOMPARE(ThemePickerModel::swatchLabel(8), QStringLiteral("Accent color ffd946ef"));
        QCOMPARE(ThemePickerModel::checkColor(3), QColor(Qt::black)); // ffb02e is light
        QCOMPARE(ThemePickerModel::checkColor(7), QColor(Qt::white)); // 7d6dff is dark
    }

    // The seven background keys come in a fixed order, with the layout's own background first;
    // with nothing stored the layout is marquee, which has no backdrop of its own, and its
    // background is 0b0b12.
    void backgrounds() {
        Settings s;
        ThemePickerModel model;
        model.setSettings(&s.settings);
        QCOMPARE(model.backgroundKeys(),
                 (QStringList{"layout", "black", "charcoal", "midnight", "forest", "plum", "paper"}));
        QCOMPARE(ThemePickerModel::presetBg(QStringLiteral("midnight")), QColor::fromRgba(0xFF0A0F1F));
        QCOMPARE(ThemePickerModel::presetSurface(QStringLiteral("paper")), QColor::fromRgba(0xFFFFFFFF));
        QCOMPARE(ThemePickerModel::presetText(QStringLiteral("forest")), QColor::fromRgba(0xFFEAF5EE));
        QCOMPARE(ThemePickerModel::backgroundLabel(QStringLiteral("layout")), QStringLiteral("Layout"));
        QCOMPARE(model.layoutBg(), QColor::fromRgba(0xFF0B0B12));
        QVERIFY(!model.ownBackdrop());

        model.chooseBackground(QStringLiteral("plum"));
        QCOMPARE(model.background(), QStringLiteral("plum"));
        model.chooseBackground(QStringLiteral("layout"));
        QCOMPARE(s.settings.background(), QStringLiteral("layout"));

        // A preset background can still be chosen over the glass and mosaic layouts, which have
        // their own backdrop.
        for (const char *own : {"glass", "mosaic"}) {
            s.settings.set(QStringLiteral("layout"), Json(own));
            QVERIFY(model.ownBackdrop());
            model.chooseBackground(QStringLiteral("paper"));
            QCOMPARE(s.settings.background(), QStringLiteral("paper"));
        }
        // The layout label follows the last layout stored, mosaic, and the layout background
        // follows a change of layout made in the settings.
        QCOMPARE(model.layoutLabel(), QStringLiteral("Mosaic"));
        s.settings.set(QStringLiteral("layout"), Json("daylight"));
        QCOMPARE(model.layoutBg(), QColor::fromRgba(0xFFECEFF3));
    }
};

// The picker models are checked without a window, so the GUI-less test main is enough.
QTEST_GUILESS_MAIN(TestPickers)
#include "tst_pickers.moc"
