// The Appearance page in a window over real settings: its rows as the user reads them, the focus on
// arrival, choices made by keys (and a choice of the current value that writes nothing), the
// screensaver preview, the Pellix address row and its dialog (kept, refused, emptied, cancelled),
// the TV mode note, and the application icon chooser with a platform that accepts or refuses the
// icon.
#include "app_state_fixture.h"
#include "appearance_page_model.h"
#include "page_window.h"
#include "settings_rows.h"
#include "system/app_info.h"
#include "util/json.h"
#include "widgets/idle_watch.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kv;

namespace {

// A native icon side that answers as told and counts its calls.
class IconChannel final : public AppIconChannel {
public:
    bool answer = true;
    int calls = 0;
    QCoro::Task<std::optional<bool>> invoke(QString, QByteArray png) override {
        ++calls;
        co_return answer && !png.isEmpty();
    }
};

QString text(const SettingsState &s, const char *key) {
    return fromStd(s.value(QString::fromLatin1(key)).get<std::string>());
}

QStringList values(const QVariantList &options) {
    QStringList out;
    for (const QVariant &o : options)
        out << o.toMap().value(u"value"_qs).toString() + u'=' + o.toMap().value(u"label"_qs).toString();
    return out;
}

const QString kTvStart = u"A fixed-size screen layout, a bold focus outline, safe screen margins and Back-to-Home. "_qs;

} // namespace

class TestSettingsAppearance : public QObject {
    Q_OBJECT

    IconChannel m_channel;

private Q_SLOTS:
    void initTestCase() {
        test::prepareQuickTest();
        AppIconService::setChannel(&m_channel);
    }
    void cleanupTestCase() { AppIconService::setChannel(nullptr); }
    void init() {
        m_channel.answer = true;
        m_channel.calls = 0;
    }

    void options_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("language") << "language"
                                  << QStringList{u"system=Device language"_qs, u"en=English"_qs, u"es=Español"_qs,
                                                 u"it=Italiano"_qs, u"pt=Português"_qs};
        QTest::newRow("screensaver minutes are texts")
            << "screensaver"
            << QStringList{u"auto=Auto"_qs,     u"off=Off"_qs,      u"2=2 min"_qs, u"5=5 min"_qs,
                           u"10=10 min"_qs,     u"20=20 min"_qs,    u"30=30 min"_qs};
        QTest::newRow("bedtime") << "bedtime"
                                 << QStringList{u"off=Off"_qs, u"18:00=6 PM"_qs, u"19:00=7 PM"_qs, u"20:00=8 PM"_qs,
                                                u"21:00=9 PM"_qs};
        QTest::newRow("text size") << "uiScale"
                                   << QStringList{u"0.85=Small"_qs, u"1=Normal"_qs, u"1.15=Large"_qs,
                                                  u"1.3=Extra large"_qs};
        QTest::newRow("poster size") << "posterSize"
                                     << QStringList{u"0.85=Compact"_qs, u"1=Normal"_qs, u"1.25=Large"_qs};
        QTest::newRow("tv mode") << "tvMode" << QStringList{u"auto=Auto"_qs, u"on=On"_qs, u"off=Off"_qs};
        QTest::newRow("tv zoom") << "tvWidth"
                                 << QStringList{u"1120=Larger"_qs, u"1280=Standard"_qs, u"1440=Smaller"_qs,
                                                u"1600=Smallest"_qs};
        QTest::newRow("open on: Anime is tab 7 and comes before Search")
            << "startTab"
            << QStringList{u"-1=Where I left off"_qs, u"0=Home"_qs,   u"1=Live TV"_qs, u"2=Guide"_qs,
                           u"3=Movies"_qs,            u"4=Series"_qs, u"7=Anime"_qs,   u"5=Search"_qs};
        QTest::newRow("anime page") << "animePage" << QStringList{u"auto=Auto"_qs, u"on=Always"_qs, u"off=Hidden"_qs};
        QTest::newRow("no such row") << "layout" << QStringList{};
    }
    void options() {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        QCOMPARE(values(appearance::options(key)), expected);
    }

    void pellixSetting_data() {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("stored"); // "<refused>" when nothing is stored
        QTest::newRow("https as typed") << "https://pellix.example.org/app" << "https://pellix.example.org/app";
        QTest::newRow("bare host kept as typed") << "pellix.example.org" << "pellix.example.org";
        QTest::newRow("blank space trimmed") << "  pellix.example.org  " << "pellix.example.org";
        QTest::newRow("http on localhost") << "http://localhost:8080" << "http://localhost:8080";
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:3000/x" << "http://127.0.0.1:3000/x";
        QTest::newRow("http elsewhere refused") << "http://pellix.example.org" << "<refused>";
        QTest::newRow("http on a private address refused") << "http://192.168.1.20" << "<refused>";
        QTest::newRow("another scheme refused") << "ftp://pellix.example.org" << "<refused>";
        QTest::newRow("empty is the built-in address") << "" << "";
        QTest::newRow("blank is the built-in address") << "   " << "";
    }
    void pellixSetting() {
        QFETCH(QString, entered);
        QFETCH(QString, stored);
        const std::optional<QString> got = appearance::pellixSetting(entered);
        QCOMPARE(got.value_or(u"<refused>"_qs), stored);
    }

    // The rows top to bottom with the default settings; the Pellix address row follows the tab's
    // switch at once; an Open on value the page never offers reads Custom.
    void rows() {
        test::StateFixture f;
        test::PageWindow w(f, "AppearancePage");
        QVERIFY2(w.page, qPrintable(w.error));
        const QString tvNote = kTvStart + u"Auto turns on for Android TV, Google TV and Fire TV."_qs;
        QStringList expected{
            u"# Language"_qs,
            u"App language | The language of menus and messages. Channel names, titles and guides stay as your "
            "provider sends them. | Device language"_qs,
            u"# Layout"_qs,
            u"# Colors"_qs,
            u"# App icon"_qs,
            u"Live pictures | Cable Box and Mosaic play their channels right on the home screen. Turn this off if "
            "your device stutters. | on"_qs,
            u"Screensaver | Drifting posters when nothing has been pressed for a while and nothing is playing. Auto "
            "is 10 minutes on a TV and off elsewhere. | Auto"_qs,
            u"Preview the screensaver | Press any key or touch the screen to come back"_qs,
            u"Playground bedtime | The Playground layout shows \"All done for today\" from this time until 5 in the "
            "morning. | Off"_qs,
            u"# Size"_qs,
            u"Text size | Larger text is easier to read from the couch | Normal"_qs,
            u"Poster size | Bigger posters show fewer per row | Normal"_qs,
            u"# TV"_qs,
            u"TV mode | "_qs + tvNote + u" | Auto"_qs,
            u"TV zoom | How much fits on the TV screen. Smaller sizes show more; use Larger if text is hard to read "
            "from the couch. Applies in TV mode | Standard"_qs,
            u"# Startup"_qs,
            u"Open on | The screen shown when the app starts. Where I left off reopens the last screen, and the last "
            "live channel if you were watching one | Home"_qs,
            u"Anime page | Auto shows it in the menus when your library has anime. On always shows it, Off hides "
            "it. | Auto"_qs,
            u"Pellix tab | Pellix, for finding movies and shows to watch, in the menus. Not shown on a TV. | on"_qs,
            u"Pellix address | The project's own Pellix"_qs,
        };
        // The pickers' own controls are no settings rows: only the page's rows are read.
        QStringList got = test::settingsRows(w.page);
        QCOMPARE(got, expected);

        f.settings->set(u"pellixTab"_qs, Json(false));
        QVERIFY(!test::settingsRows(w.page).contains(u"Pellix address | The project's own Pellix"_qs));
        QVERIFY(!test::settingsRow(w.page, u"Pellix address"_qs));
        f.settings->set(u"pellixTab"_qs, Json(true));
        f.settings->set(u"pellixUrl"_qs, Json("https://mine.example.org"));
        QCOMPARE(test::settingsRows(w.page).last(), u"Pellix address | https://mine.example.org"_qs);

        f.settings->set(u"startTab"_qs, Json(6));
        QVERIFY(test::settingsRows(w.page).contains(u"Open on | The screen shown when the app starts. Where I left "
                                                    "off reopens the last screen, and the last live channel if you "
                                                    "were watching one | Custom"_qs));
        f.settings->set(u"startTab"_qs, Json(7));
        QCOMPARE(test::settingsRow(w.page, u"Open on"_qs)->property("currentLabel").toString(), u"Anime"_qs);
        f.settings->set(u"uiScale"_qs, Json(1.15));
        f.settings->set(u"tvWidth"_qs, Json(1600));
        f.settings->set(u"screensaver"_qs, Json("20"));
        QCOMPARE(test::settingsRow(w.page, u"Text size"_qs)->property("currentLabel").toString(), u"Large"_qs);
        QCOMPARE(test::settingsRow(w.page, u"TV zoom"_qs)->property("currentLabel").toString(), u"Smallest"_qs);
        QCOMPARE(test::settingsRow(w.page, u"Screensaver"_qs)->property("currentLabel").toString(), u"20 min"_qs);
    }

    void tvModeNote() {
        test::StateFixture f;
        test::PageWindow w(f, "AppearancePage");
        QVERIFY2(w.page, qPrintable(w.error));
        auto *model = qobject_cast<AppearancePageModel *>(w.page->property("model").value<QObject *>());
        QVERIFY(model);
        QCOMPARE(model->tvDevice(), DeviceInfo::isTv());
        model->setTvDevice(true);
        QCOMPARE(test::settingsRow(w.page, u"TV mode"_qs)->property("subtitle").toString(),
                 kTvStart + u"This device was detected as a TV."_qs);
        model->setTvDevice(false);
        QCOMPARE(test::settingsRow(w.page, u"TV mode"_qs)->property("subtitle").toString(),
                 kTvStart + u"Auto turns on for Android TV, Google TV and Fire TV."_qs);
    }

    // The first row holds the focus on arrival; a choice by keys is stored at once; choosing the
    // current value writes nothing; Back closes the list with nothing.
    void choicesByKeys() {
        test::StateFixture f;
        test::PageWindow w(f, "AppearancePage");
        QVERIFY2(w.page, qPrintable(w.error));
        w.page->forceActiveFocus();
        QTRY_COMPARE(w.focusedName(), u"languageRow"_qs);

        // App language: Device language is checked; Down to English, OK.
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(text(*f.settings, "language"), u"en"_qs);
        QCOMPARE(w.focusedName(), u"languageRow"_qs);

        // Screensaver: Auto, then Down twice to 2 min.
        QQuickItem *row = w.find(u"screensaverRow"_qs);
        row->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->screensaver(), u"2"_qs);
        QCOMPARE(f.settings->screensaverMinutes(), 2);

        // Text size: OK on the current line stores nothing.
        QSignalSpy changes(f.settings.get(), &SettingsState::changed);
        w.find(u"uiScaleRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(changes.size(), 0);
        // Back closes the list with nothing.
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        w.key(Qt::Key_Down);
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(f.settings->uiScale(), 1.0);

        // Open on: Where I left off (the first line) by Up from Home.
        w.find(u"startTabRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        w.key(Qt::Key_Up);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->startTab(), -1);

        // The switches: Live pictures off by OK, Pellix tab off by a click.
        w.find(u"livePreviewRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Return);
        QCOMPARE(f.settings->livePreview(), false);
        QQuickItem *pellix = w.find(u"pellixTabRow"_qs);
        QVERIFY(pellix->isVisible());
        // Reached by Down, the row is scrolled into view; then a click.
        w.find(u"animePageRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Down);
        QCOMPARE(w.focusedName(), u"pellixTabRow"_qs);
        QTRY_VERIFY(pellix->mapToScene(QPointF(0, pellix->height())).y() <= w.window.height());
        w.click(pellix);
        QCOMPARE(f.settings->pellixTab(), false);
        QTRY_VERIFY(!w.find(u"pellixAddressRow"_qs)->isVisible());
    }

    // Down from the first row walks the page by keys: through the pickers to the rows below.
    void downWalksThePage() {
        test::StateFixture f;
        test::PageWindow w(f, "AppearancePage");
        QVERIFY2(w.page, qPrintable(w.error));
        w.page->forceActiveFocus();
        QTRY_COMPARE(w.focusedName(), u"languageRow"_qs);
        QStringList seen;
        for (int i = 0; i < 80 && w.focusedName() != u"pellixAddressRow"; ++i) {
            w.key(Qt::Key_Down);
            if (seen.isEmpty() || seen.last() != w.focusedName()) seen << w.focusedName();
        }
        QCOMPARE(w.focusedName(), u"pellixAddressRow"_qs);
        for (const char *name : {"appIcon_crown", "livePreviewRow", "screensaverRow", "screensaverPreviewRow",
                                 "bedtimeRow", "uiScaleRow", "posterSizeRow", "tvModeRow", "tvWidthRow",
                                 "startTabRow", "animePageRow", "pellixTabRow"})
            QVERIFY2(seen.contains(QString::fromLatin1(name)), name);
        // The page scrolled with the focus.
        QQuickItem *last = w.find(u"pellixAddressRow"_qs);
        QVERIFY(last->mapToScene(QPointF(0, last->height())).y() <= w.window.height());
    }

    void screensaverPreview() {
        test::StateFixture f;
        test::PageWindow w(f, "AppearancePage");
        QVERIFY2(w.page, qPrintable(w.error));
        const int before = Screensaver::instance().preview();
        w.find(u"screensaverPreviewRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Return);
        QCOMPARE(Screensaver::instance().preview(), before + 1);
    }

    // The address dialog: it starts with the stored address and holds the focus in its field; Save
    // keeps an accepted address as typed, refuses another with the message bar, and an empty
    // field brings back the built-in address; Cancel and Back keep what was stored.
    void pellixDialog_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how"); // "save", "enter", "cancel" or "back"
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        const QString refused = u"That is not a usable address. Use https://..."_qs;
        QTest::newRow("bare host saved as typed") << "" << "pellix.example.org" << "save" << "pellix.example.org" << "";
        QTest::newRow("https saved by Enter") << "" << " https://p.example.org/ " << "enter" << "https://p.example.org/"
                                              << "";
        QTest::newRow("http elsewhere refused") << "https://kept.example.org" << "http://p.example.org" << "save"
                                                << "https://kept.example.org" << refused;
        QTest::newRow("http on loopback kept") << "" << "http://127.0.0.1:8080" << "save" << "http://127.0.0.1:8080"
                                               << "";
        QTest::newRow("emptied: the built-in address") << "https://old.example.org" << "" << "save" << "" << "";
        QTest::newRow("cancel keeps it") << "https://kept.example.org" << "https://new.example.org" << "cancel"
                                         << "https://kept.example.org" << "";
        QTest::newRow("back keeps it") << "https://kept.example.org" << "https://new.example.org" << "back"
                                       << "https://kept.example.org" << "";
    }
    void pellixDialog() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, after);
        QFETCH(QString, message);
        test::StateFixture f;
        f.settings->set(u"pellixUrl"_qs, Json(toStd(stored)));
        test::PageWindow w(f, "AppearancePage");
        QVERIFY2(w.page, qPrintable(w.error));
        w.find(u"pellixAddressRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        QQuickItem *field = w.find(u"pellixAddressField"_qs);
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), stored);
        QQuickItem *input = field->property("input").value<QQuickItem *>();
        QTRY_VERIFY(input->hasActiveFocus());
        input->setProperty("text", typed);
        if (how == u"save") {
            w.click(w.find(u"saveButton"_qs));
        } else if (how == u"enter") {
            w.key(Qt::Key_Return);
        } else if (how == u"cancel") {
            w.find(u"cancelButton"_qs)->forceActiveFocus();
            w.key(Qt::Key_Return);
        } else {
            w.find(u"cancelButton"_qs)->forceActiveFocus();
            w.key(Qt::Key_Escape);
        }
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->pellixUrl(), after);
        QCOMPARE(w.messageBar(), message);
        QCOMPARE(w.find(u"pellixAddressRow"_qs)->property("subtitle").toString(),
                 after.isEmpty() ? u"The project's own Pellix"_qs : after);
        QTRY_COMPARE(w.focusedName(), u"pellixAddressRow"_qs);
    }

    // The icon chooser: four tiles in order, the current one marked (the first for a name that is
    // none of the four); activating a tile hands the picture to the platform and keeps the choice
    // only when the platform took it.
    void iconChooser() {
        test::StateFixture f;
        f.settings->set(u"appIcon"_qs, Json("sparkle"));
        test::PageWindow w(f, "AppearancePage");
        QVERIFY2(w.page, qPrintable(w.error));
        const auto tile = [&](const char *key) { return w.find(u"appIcon_"_qs + QString::fromLatin1(key)); };
        QStringList labels;
        for (const char *key : {"crown", "bold", "signal", "screen"}) {
            QVERIFY2(tile(key), key);
            labels << tile(key)->property("semanticsLabel").toString();
        }
        QCOMPARE(labels, (QStringList{u"Crown icon, selected"_qs, u"Bold icon"_qs, u"Signal icon"_qs,
                                      u"Screen icon"_qs}));
        QCOMPARE(tile("crown")->width(), 104.0);
        // In a row, 14 px apart.
        QCOMPARE(tile("bold")->x() - tile("crown")->x(), 104.0 + 14.0);

        // Accepted: stored, marked, and the message bar says so.
        tile("signal")->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(f.settings->appIcon(), u"signal"_qs);
        QCOMPARE(m_channel.calls, 1);
        QTRY_COMPARE(tile("signal")->property("semanticsLabel").toString(), u"Signal icon, selected"_qs);
        QCOMPARE(tile("crown")->property("semanticsLabel").toString(), u"Crown icon"_qs);
        QCOMPARE(w.messageBar(), u"Signal icon set. Your launcher can take a few seconds to show it."_qs);

        // Refused: nothing stored, the message bar says why.
        m_channel.answer = false;
        w.key(Qt::Key_Right);
        QCOMPARE(w.focusedName(), u"appIcon_screen"_qs);
        w.click(tile("screen"));
        QTRY_COMPARE(w.messageBar(), u"The icon could not be changed on this device."_qs);
        QCOMPARE(m_channel.calls, 2);
        QCOMPARE(f.settings->appIcon(), u"signal"_qs);

        // The current icon is set again.
        m_channel.answer = true;
        tile("signal")->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(m_channel.calls, 3);
        QCOMPARE(f.settings->appIcon(), u"signal"_qs);
    }

    // The wrapping row of tiles in a narrow window keeps every tile inside the page.
    void narrowWindow() {
        test::StateFixture f;
        test::PageWindow w(f, "AppearancePage", QSize(360, 700));
        QVERIFY2(w.page, qPrintable(w.error));
        for (const char *key : {"crown", "bold", "signal", "screen"}) {
            QQuickItem *t = w.find(u"appIcon_"_qs + QString::fromLatin1(key));
            QVERIFY(t->mapToItem(w.page, QPointF(t->width(), 0)).x() <= w.page->width());
        }
        QQuickItem *crown = w.find(u"appIcon_crown"_qs);
        QQuickItem *screen = w.find(u"appIcon_screen"_qs);
        QVERIFY(screen->mapToItem(w.page, QPointF(0, 0)).y() > crown->mapToItem(w.page, QPointF(0, 0)).y());
    }
};

QTEST_MAIN(TestSettingsAppearance)
#include "tst_settings_appearance.moc"
