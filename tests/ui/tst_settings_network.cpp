// The Network & metadata page over real settings, an in-memory keychain and providers on
// loopback: the User-Agent row and its custom dialog, the TMDB key and the OpenSubtitles login
// (where each is kept, the clear buttons), the poster switch, the key page handed to the browser,
// and the connection test (no address, the report, Copy before the report is ready, a closed
// dialog).
#include "app_state_fixture.h"
#include "network_page_model.h"
#include "recording_browser.h"
#include "settings_rows.h"
#include "standalone_page.h"
#include "support/factories.h"
#include "support/loopback_server.h"
#include "util/json.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

const QString kVlc = u"VLC/3.0.20 LibVLC/3.0.20"_qs;
const QString kChrome = u"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                        u"Chrome/124.0.0.0 Safari/537.36"_qs;

QStringList optionLabels(const QVariantList &options) {
    QStringList out;
    for (const QVariant &o : options) out << o.toMap().value(u"label"_qs).toString();
    return out;
}

QString stored(StateFixture &f, const QString &key) {
    const std::optional<Json> v = f.stored(key);
    return v ? QString::fromStdString(v->dump()) : u"<none>"_qs;
}

// Sets a text field of the open dialog as if typed.
void fill(StandalonePage &w, const QString &name, const QString &text) {
    QQuickItem *field = w.find(name);
    QVERIFY2(field, qPrintable(name));
    field->setProperty("text", text);
}

void tapIn(StandalonePage &w, const QString &name) {
    QQuickItem *item = StandalonePage::findIn(w.topSheet(), name);
    QVERIFY2(item, qPrintable(name));
    w.click(item);
}

} // namespace

class TestSettingsNetwork : public QObject {
    Q_OBJECT

    RecordingBrowser m_browser;

private Q_SLOTS:
    void initTestCase() { prepareQuickTest(); }

    void agents_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("customLabel");
        QTest::addColumn<QString>("fieldStart");
        QTest::newRow("none") << QString() << QString() << u"Custom…"_qs << QString();
        QTest::newRow("VLC") << kVlc << u"VLC"_qs << u"Custom…"_qs << QString();
        QTest::newRow("Chrome") << kChrome << u"Chrome"_qs << u"Custom…"_qs << QString();
        QTest::newRow("own") << u"MyPlayer/1.0"_qs << u"custom"_qs << u"Custom"_qs << u"MyPlayer/1.0"_qs;
        QTest::newRow("VLC with a blank") << kVlc + u' ' << u"custom"_qs << u"Custom"_qs << kVlc + u' ';
    }
    void agents() {
        QFETCH(QString, stored);
        QFETCH(QString, choice);
        QFETCH(QString, customLabel);
        QFETCH(QString, fieldStart);
        QCOMPARE(networkpage::agentChoice(stored), choice);
        QCOMPARE(optionLabels(networkpage::agentOptions(choice)),
                 (QStringList{u"Default"_qs, u"VLC"_qs, u"Chrome"_qs, customLabel}));
        QCOMPARE(networkpage::customAgentStart(stored), fieldStart);
    }

    void testAddress_data() {
        QTest::addColumn<bool>("hasSource");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");
        QTest::newRow("no source") << false << int(SourceType::m3u) << QString() << u"<none>"_qs;
        QTest::newRow("demo") << true << int(SourceType::demo) << QString() << u"<none>"_qs;
        QTest::newRow("playlist") << true << int(SourceType::m3u) << u"http://tv.example/list.m3u"_qs
                                  << u"http://tv.example/list.m3u"_qs;
        QTest::newRow("xtream without a scheme") << true << int(SourceType::xtream) << u"tv.example:8080"_qs
                                                 << u"tv.example:8080"_qs;
        QTest::newRow("several playlists: the first") << true << int(SourceType::m3u)
                                                      << u"\n  http://a.example/1.m3u\nhttp://b.example/2.m3u"_qs
                                                      << u"http://a.example/1.m3u"_qs;
        QTest::newRow("no host") << true << int(SourceType::m3u) << u"file:///home/me/list.m3u"_qs << u"<none>"_qs;
        QTest::newRow("blank") << true << int(SourceType::m3u) << u"   "_qs << u"<none>"_qs;
    }
    void testAddress() {
        QFETCH(bool, hasSource);
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(QString, address);
        std::optional<Source> source;
        if (hasSource) source = makeSource(u"S"_qs, SourceType(type), url);
        QCOMPARE(networkpage::testAddress(source).value_or(u"<none>"_qs), address);
    }

    // The rows by state: the User-Agent row and its line, the key rows and their clear buttons.
    void rows() {
        StateFixture f;
        StandalonePage w(f, u"NetworkPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QTRY_COMPARE(w.focusedName(), u"userAgentRow"_qs);
        QCOMPARE(settingsRows(w.page),
                 (QStringList{
                     u"# Requests"_qs,
                     u"User-Agent | Some providers only answer familiar players. Try VLC if a source refuses to connect. | Default"_qs,
                     u"Test connection | Checks DNS, IPv4 and IPv6 and an HTTP request to your provider. No logins are shown."_qs,
                     u"# Movie & series details"_qs,
                     u"TMDB API key | Optional. Adds posters, cast and trailers when your provider has none. Not included in backups."_qs,
                     u"OpenSubtitles | Optional. Lets you search for subtitles from the player. Needs your own free API key; downloading also needs your account. Not included in backups."_qs,
                     u"Fill in missing posters | Needs the TMDB key above. Looks up a poster for movies and series your provider has none for. | on"_qs,
                     u"Get a free TMDB key | themoviedb.org > Settings > API"_qs,
                 }));
        QVERIFY(!w.find(u"userAgentLine"_qs)->isVisible());
        QVERIFY(!w.find(u"tmdbRowClearButton"_qs)->isVisible());
        QVERIFY(!w.find(u"openSubtitlesRowClearButton"_qs)->isVisible());

        f.settings->set(u"userAgent"_qs, Json(toStd(kVlc)));
        f.settings->set(u"tmdbKey"_qs, Json("k"));
        f.settings->set(u"osKey"_qs, Json("o"));
        const QStringList lines = settingsRows(w.page);
        QCOMPARE(lines.at(1).section(u" | "_qs, -1), u"VLC"_qs);
        QCOMPARE(lines.at(4), u"TMDB API key | Key saved on this device. Not included in backups."_qs);
        QCOMPARE(lines.at(5), u"OpenSubtitles | Saved on this device. Not included in backups."_qs);
        QCOMPARE(lines.at(6),
                 u"Fill in missing posters | Looks up a poster for movies and series your provider has none for, and remembers it. | on"_qs);
        QVERIFY(w.find(u"userAgentLine"_qs)->isVisible());
        QCOMPARE(w.find(u"userAgentLine"_qs)->property("text").toString(), kVlc);
        QVERIFY(w.find(u"tmdbRowClearButton"_qs)->isVisible());
        QVERIFY(w.find(u"openSubtitlesRowClearButton"_qs)->isVisible());
        f.settings->set(u"userAgent"_qs, Json("Mine/2"));
        QCOMPARE(settingsRows(w.page).at(1).section(u" | "_qs, -1), u"Custom"_qs);
        QCOMPARE(w.find(u"userAgentLine"_qs)->property("text").toString(), u"Mine/2"_qs);

        // The switch stores at once; it can be turned on without a key.
        f.settings->set(u"tmdbKey"_qs, Json(""));
        w.click(w.find(u"postersRow"_qs));
        QCOMPARE(f.settings->realPosters(), false);
        w.click(w.find(u"postersRow"_qs));
        QCOMPARE(f.settings->realPosters(), true);
        QCOMPARE(stored(f, u"realPosters"_qs), u"true"_qs);
    }

    // The User-Agent by keys: a named player stores its string; "Custom…" opens the dialog with an
    // empty field while a named player's is stored; Save trims; an empty text is the default.
    void userAgent() {
        StateFixture f;
        StandalonePage w(f, u"NetworkPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QTRY_COMPARE(w.focusedName(), u"userAgentRow"_qs);
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        w.press(Qt::Key_Down);
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->userAgent(), kVlc);
        QCOMPARE(stored(f, u"userAgent"_qs), QString::fromStdString(Json(toStd(kVlc)).dump()));

        // "Custom…" (the last line).
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        w.press(Qt::Key_Down);
        w.press(Qt::Key_Down);
        w.press(Qt::Key_Return);
        QTRY_VERIFY(w.find(u"userAgentDialog"_qs));
        QCOMPARE(f.settings->userAgent(), kVlc); // nothing stored yet
        QQuickItem *field = w.find(u"userAgentField"_qs);
        QCOMPARE(field->property("text").toString(), QString());
        QTRY_VERIFY(w.focused() == field->property("input").value<QQuickItem *>());
        w.type(u"  MyPlayer/1.0 "_qs);
        tapIn(w, u"saveButton"_qs);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->userAgent(), u"MyPlayer/1.0"_qs);

        // While a custom agent is in force: "Custom" in the list, the dialog reached through it
        // only by another option first; the dialog starts with the text; Cancel keeps it.
        w.find(u"userAgentRow"_qs)->forceActiveFocus();
        w.press(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        QCOMPARE(w.focused()->property("index").toInt(), 3);
        QCOMPARE(w.focused()->property("semanticsLabel").toString(), u"Custom"_qs);
        w.press(Qt::Key_Return); // the value in force: nothing happens
        QTRY_COMPARE(w.sheetCount(), 0);
        QVERIFY(!w.find(u"userAgentDialog"_qs));
        auto *model = qobject_cast<NetworkPageModel *>(w.page->property("model").value<QObject *>());
        QVERIFY(model);
        QCOMPARE(model->customAgentStart(), u"MyPlayer/1.0"_qs);
        // Back to the default with an empty custom text.
        f.settings->set(u"userAgent"_qs, Json(toStd(kChrome)));
        QCOMPARE(model->chooseAgent(u"custom"_qs), true);
        model->saveCustomAgent(u"   "_qs);
        QCOMPARE(f.settings->userAgent(), QString());
        QCOMPARE(settingsRows(w.page).at(1).section(u" | "_qs, -1), u"Default"_qs);
    }

    // The TMDB key: the dialog starts with the key, Save trims, Back keeps it; the clear button
    // removes it. It lives in the keychain, never in the preferences.
    void tmdbKey() {
        StateFixture f;
        f.settings->set(u"tmdbKey"_qs, Json("old-key"));
        StandalonePage w(f, u"NetworkPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        w.click(w.find(u"tmdbRow"_qs));
        QTRY_VERIFY(w.find(u"tmdbKeyDialog"_qs));
        QCOMPARE(w.find(u"tmdbKeyField"_qs)->property("text").toString(), u"old-key"_qs);
        fill(w, u"tmdbKeyField"_qs, u"  new-key\t"_qs);
        w.press(Qt::Key_Escape);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->tmdbKey(), u"old-key"_qs);

        w.click(w.find(u"tmdbRow"_qs));
        QTRY_VERIFY(w.find(u"tmdbKeyDialog"_qs));
        fill(w, u"tmdbKeyField"_qs, u"  new-key\t"_qs);
        tapIn(w, u"saveButton"_qs);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->tmdbKey(), u"new-key"_qs);
        QTRY_COMPARE(f.secrets.contents().value(u"tmdb:key"_qs), u"new-key"_qs);
        QCOMPARE(stored(f, u"tmdbKey"_qs), u"<none>"_qs);

        // The clear button, reached by Right from the row.
        w.find(u"tmdbRow"_qs)->forceActiveFocus();
        w.press(Qt::Key_Right);
        QCOMPARE(w.focusedName(), u"tmdbRowClearButton"_qs);
        w.press(Qt::Key_Return);
        QCOMPARE(f.settings->tmdbKey(), QString());
        QTRY_VERIFY(!f.secrets.contents().contains(u"tmdb:key"_qs));
        QVERIFY(!w.find(u"tmdbRowClearButton"_qs)->isVisible());
        QCOMPARE(w.focusedName(), u"tmdbRow"_qs);
    }

    // The OpenSubtitles login: the key and the name trimmed, the password kept as typed in the
    // keychain only; Remove empties all three together.
    void openSubtitles() {
        StateFixture f;
        StandalonePage w(f, u"NetworkPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        w.click(w.find(u"openSubtitlesRow"_qs));
        QTRY_VERIFY(w.find(u"openSubtitlesDialog"_qs));
        QTRY_VERIFY(w.focused() == w.find(u"osKeyField"_qs)->property("input").value<QQuickItem *>());
        fill(w, u"osKeyField"_qs, u" key-1 "_qs);
        fill(w, u"osUserField"_qs, u" ana "_qs);
        fill(w, u"osPasswordField"_qs, u"  pass word  "_qs);
        QCOMPARE(w.find(u"osPasswordField"_qs)->property("input").value<QQuickItem *>()->property("echoMode").toInt(),
                 int(2)); // TextInput.Password
        tapIn(w, u"saveButton"_qs);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(f.settings->osKey(), u"key-1"_qs);
        QCOMPARE(f.settings->osUser(), u"ana"_qs);
        QCOMPARE(f.settings->osPass(), u"  pass word  "_qs);
        QTRY_COMPARE(f.secrets.contents().value(QString::fromLatin1(SettingsState::osPassSecretKey)), u"  pass word  "_qs);
        for (const char *key : {"osKey", "osUser", "osPass"}) QCOMPARE(stored(f, QString::fromLatin1(key)), u"<none>"_qs);
        // Never in a backup or a sync.
        const Json map = f.settings->toMap();
        for (const char *key : {"osKey", "osUser", "osPass", "tmdbKey"}) QVERIFY(!map.contains(key));
        // The dialog opens again with what is stored.
        w.click(w.find(u"openSubtitlesRow"_qs));
        QTRY_VERIFY(w.find(u"openSubtitlesDialog"_qs));
        QCOMPARE(w.find(u"osUserField"_qs)->property("text").toString(), u"ana"_qs);
        QCOMPARE(w.find(u"osPasswordField"_qs)->property("text").toString(), u"  pass word  "_qs);
        tapIn(w, u"cancelButton"_qs);
        QTRY_COMPARE(w.sheetCount(), 0);

        // Remove.
        w.click(w.find(u"openSubtitlesRowClearButton"_qs));
        QCOMPARE(f.settings->osKey(), QString());
        QCOMPARE(f.settings->osUser(), QString());
        QCOMPARE(f.settings->osPass(), QString());
        QTRY_VERIFY(f.secrets.contents().isEmpty());
        QVERIFY(!w.find(u"openSubtitlesRowClearButton"_qs)->isVisible());
        QVERIFY(settingsRows(w.page).at(5).startsWith(u"OpenSubtitles | Optional."));
        // The next run reads nothing back.
        f.restart();
        QCOMPARE(f.settings->osPass(), QString());
    }

    // A keychain that fails: the page says so in the message bar.
    void keychainFailure() {
        StateFixture f;
        StandalonePage w(f, u"NetworkPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        f.secrets.setFailure(u"The keychain is locked."_qs);
        auto *model = qobject_cast<NetworkPageModel *>(w.page->property("model").value<QObject *>());
        model->saveOsLogin(u"k"_qs, u"u"_qs, u"p"_qs);
        QTRY_VERIFY(w.toast().contains(u"The keychain is locked."));
    }

    void keyPage() {
        StateFixture f;
        StandalonePage w(f, u"NetworkPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        m_browser.opened.clear();
        w.find(u"keyPageRow"_qs)->forceActiveFocus();
        w.press(Qt::Key_Return);
        QCOMPARE(m_browser.opened, (QList<QUrl>{QUrl(u"https://www.themoviedb.org/settings/api"_qs)}));
    }

    // No address to test: the message bar, no dialog.
    void testWithoutAddress() {
        StateFixture f;
        waitTask(f.app->addSource(makeSource(u"Demo"_qs, SourceType::demo, QString())));
        QVERIFY(f.settle());
        QVERIFY(f.app->hasCurrent());
        StandalonePage w(f, u"NetworkPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        w.find(u"testConnectionRow"_qs)->forceActiveFocus();
        w.press(Qt::Key_Return);
        QCOMPARE(w.sheetCount(), 0);
        QCOMPARE(w.toast(), u"Add a source first"_qs);
    }

    // The report of the current provider on loopback: "Testing…" first, then the report with the
    // host and port, the connects and the status of "/", without the playlist's password; Copy
    // pressed before it is ready copies it once ready and says so.
    void connectionTest() {
        LoopbackServer web;
        web.route(u"/list.m3u"_qs, Reply::text("#EXTM3U\n#EXTINF:-1,One\nhttp://x.test/1.ts\n"));
        web.route(u"/"_qs, Reply::text("home").delayHead(1500ms));
        StateFixture f;
        waitTask(f.app->addSource(m3uSource(u"Loop"_qs, web.url(u"/list.m3u?username=me&password=hunter2"_qs))));
        QVERIFY(f.settle());
        StandalonePage w(f, u"NetworkPage.qml"_qs);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QGuiApplication::clipboard()->setText(u"before"_qs);

        w.click(w.find(u"testConnectionRow"_qs));
        QTRY_VERIFY(w.find(u"connectionTestDialog"_qs));
        QVERIFY(w.find(u"testingLine"_qs)->isVisible());
        QVERIFY(!w.find(u"reportText"_qs)->isVisible());
        QTRY_COMPARE(w.focusedName(), u"closeButton"_qs);
        tapIn(w, u"copyButton"_qs);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(w.find(u"reportText"_qs)->isVisible(), 20000);
        const QString report = w.find(u"reportText"_qs)->property("text").toString();
        QVERIFY2(report.contains(u"Host: 127.0.0.1:"_qs + QString::number(web.port())), qPrintable(report));
        QVERIFY2(report.contains(u"Connect 127.0.0.1: ok"_qs), qPrintable(report));
        QVERIFY2(report.contains(u"HTTP GET /: 200"_qs), qPrintable(report));
        QVERIFY(!report.contains(u"hunter2"_qs));
        QVERIFY(!w.find(u"testingLine"_qs)->isVisible());
        QCOMPARE(QGuiApplication::clipboard()->text(), report);
        QCOMPARE(w.toast(), u"Copied"_qs);
        // Close: the focus goes back to the row.
        tapIn(w, u"closeButton"_qs);
        QTRY_COMPARE(w.sheetCount(), 0);
        QTRY_COMPARE(w.focusedName(), u"testConnectionRow"_qs);

        // Copy, then close before the report is ready: it still reaches the clipboard, without a
        // message; the test object goes afterwards.
        QGuiApplication::clipboard()->setText(u"before"_qs);
        auto *model = qobject_cast<NetworkPageModel *>(w.page->property("model").value<QObject *>());
        w.press(Qt::Key_Return);
        QTRY_VERIFY(w.find(u"connectionTestDialog"_qs));
        auto *test = model->findChild<ConnectionTest *>();
        QVERIFY(test);
        QPointer<ConnectionTest> watched(test);
        QSignalSpy copied(test, &ConnectionTest::copied);
        tapIn(w, u"copyButton"_qs);
        w.press(Qt::Key_Escape);
        QTRY_COMPARE(w.sheetCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().startsWith(u"Host: 127.0.0.1:"), 20000);
        QCOMPARE(copied.count(), 0);
        QTRY_VERIFY(!watched);

        // Closed without a copy: the report is dropped and the object goes once the test ended.
        w.press(Qt::Key_Return);
        QTRY_VERIFY(w.find(u"connectionTestDialog"_qs));
        QPointer<ConnectionTest> dropped(model->findChild<ConnectionTest *>());
        QVERIFY(dropped);
        w.press(Qt::Key_Escape);
        QTRY_COMPARE(w.sheetCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!dropped, 20000);
    }
};

QTEST_MAIN(TestSettingsNetwork)
#include "tst_settings_network.moc"
