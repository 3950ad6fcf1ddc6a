// The About page: the diagnostics text line by line (counts and the first few names, no source, an
// Xtream account, what the settings line leaves out), and the page in a window over real state:
// the version information arriving after the page shows, the rows, the focus on arrival, the
// website pages, the playback log (empty and with a session), copying the diagnostics, the
// licences and the first-run steps run again.
#include "about_page_model.h"
#include "app_state_fixture.h"
#include "page_window.h"
#include "playback/crash_journal.h"
#include "recording_browser.h"
#include "settings_rows.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "system/app_info.h"
#include "util/json.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <qcorosignal.h>

using namespace kv;

namespace {

// Holds the version information back until it is opened.
class Gate : public QObject {
    Q_OBJECT
public:
    // Emitting here is the only thing that resumes a versionAfter coroutine. Nothing is stored, so
    // it affects only a coroutine already suspended on the signal.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// Stays suspended until the gate opens, then yields the same version as versionNow. That lets a
// test watch the page before and after the version arrives. The gate must outlive the task.
QCoro::Task<AppVersionInfo> versionAfter(Gate *gate) {
    auto waiting = qCoro(gate, &Gate::opened);
    co_await waiting;
    co_return AppVersionInfo{u"9.9"_qs, u"77"_qs};
}

// Completes without suspending, so the page gets "9.9 (build 77)" as soon as it asks.
QCoro::Task<AppVersionInfo> versionNow() { co_return AppVersionInfo{u"9.9"_qs, u"77"_qs}; }

Category category(const QString &id, const QString &name) { return Category{id, name}; }

// The name is "Item " plus the id. The cat field holds a category id, which ties the item to one
// of the catalogue's categories.
MediaItemPtr entry(const QString &id, MediaKind kind, const QString &cat) {
    MediaItem m;
    m.id = id;
    m.name = u"Item "_qs + id;
    m.kind = kind;
    m.cat = cat;
    return makeItem(std::move(m));
}

// Nine countries with 9 down to 1 channels, 20 live categories without a country, and kids
// categories among the live, film and series ones (one of them also adult).
CatalogPtr richCatalog() {
    // The live loop adds 9 channels to the first category, 8 to the second and so on down to 1.
    // That makes 9+8+…+1 = 45, the channel count the diagnostics report.
    Catalog c;
    ItemList::Vector live;
    const char *codes[] = {"FR", "DE", "IT", "ES", "PT", "NL", "BE", "PL", "SE"};
    // n runs from 1 to 45 across every category, so each live item gets a distinct id.
    int n = 0;
    for (int i = 0; i < 9; ++i) {
        const QString id = u"c"_qs + QString::number(i);
        // Only the first category is "[FR] Kids". It therefore counts as a country (FR 9) and as a
        // kids category. The other eight read "[XX] News" with the code at the same index.
        c.liveCategories << category(id, i == 0 ? u"[FR] Kids"_qs
                                                : u"["_qs + QString::fromLatin1(codes[i]) + u"] News"_qs);
        for (int k = 0; k < 9 - i; ++k)
            live.push_back(entry(QString::number(++n), MediaKind::live, id));
    }
    // The twenty groups carry no country code and no channels. The two-digit, zero-padded number
    // makes text order match numeric order: "Channel Group 01" up to "Channel Group 20".
    for (int i = 1; i <= 20; ++i)
        c.liveCategories << category(u"g"_qs + QString::number(i), u"Channel Group %1"_qs.arg(i, 2, 10, QChar(u'0')));
    // Film category names double as their ids. "Adult Kids" is expected to be left out of the kids
    // line, and "Drama" is not a kids category.
    for (const char *name : {"Family Films", "Cartoon Classics", "Adult Kids", "Animation", "Children Stories", "Drama"})
        c.movieCategories << category(QString::fromLatin1(name), QString::fromLatin1(name));
    for (const char *name : {"Junior Series", "Disney Time", "Nick Shows", "Toddler Songs"})
        c.seriesCategories << category(QString::fromLatin1(name), QString::fromLatin1(name));
    c.live = ItemList(std::move(live));
    // Two films and one series give the "2 movies, 1 series" counts. The items only have to point
    // at existing category ids.
    c.movies = ItemList({entry(u"m1"_qs, MediaKind::movie, u"Drama"_qs), entry(u"m2"_qs, MediaKind::movie, u"Drama"_qs)});
    c.series = ItemList({entry(u"s1"_qs, MediaKind::series, u"Disney Time"_qs)});
    return makeCatalog(std::move(c));
}

// Baseline facts with an empty catalogue and no source set. The first test shows how the unset
// fields render: source none, TV mode off, live pictures on, guide none.
about::DiagnosticsFacts facts() {
    about::DiagnosticsFacts f;
    f.version = u"0.3.0b50"_qs;
    f.buildNumber = u"50"_qs;
    f.platform = u"Linux"_qs;
    f.layout = u"marquee"_qs;
    f.videoOutput = u"auto"_qs;
    f.catalog = emptyCatalog();
    return f;
}

// Splitting on '\n' would leave an empty last element after a trailing line feed. That is why the
// first test checks for one separately.
QStringList lines(const QString &text) { return text.split(u'\n'); }

} // namespace

class TestSettingsAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once, before the first test function.
    void initTestCase() { test::prepareQuickTest(); }
    // Qt Test calls cleanup after every test function. Resetting the version source stops a source
    // from one test leaking into the next, such as the lambda that captures a Gate on
    // versionArrivesLater's stack.
    void cleanup() { AboutPageModel::setVersionSource({}); }

    // Without a source: every line, none after the settings and no final line feed.
    void diagnosticsWithoutSource() {
        about::DiagnosticsFacts f = facts();
        // Each performance entry appears under "Performance:", indented by two spaces, in the
        // given order.
        f.performance = QStringList{u"start: 120 ms"_qs, u"catalog: 3 items"_qs};
        // The settings reach the last line as compact JSON, keys and values unchanged, because
        // neither key is one the settings line drops.
        f.settings = Json::parse(R"({"decoder":"auto","pellixTab":true})");
        const QString text = about::diagnosticsText(f);
        QVERIFY(!text.endsWith(u'\n'));
        QCOMPARE(lines(text), (QStringList{
                                  u"Kestrovane 0.3.0b50 (build 50)"_qs,
                                  u"Platform: Linux"_qs,
                                  u"Source: none"_qs,
                                  u"Library: 0 channels, 0 movies, 0 series"_qs,
                                  u"Layout: marquee, TV mode off, video output auto, live pictures on"_qs,
                                  u"Cast: available (experimental)"_qs,
                                  u"Countries found: 0"_qs,
                                  u"Live categories with no country: 0"_qs,
                                  u"Kids categories matched: 0"_qs,
                                  u"Guide: none"_qs,
                                  u"Performance:"_qs,
                                  u"  start: 120 ms"_qs,
                                  u"  catalog: 3 items"_qs,
                                  u"Settings: {\"decoder\":\"auto\",\"pellixTab\":true}"_qs,
                              }));
    }

    // The counts and the first 8 countries (largest first), the first 12 of 20 categories without
    // a country and the first 8 kids categories (live, then films, then series; adult left out).
    void diagnosticsOfACatalogue() {
        about::DiagnosticsFacts f = facts();
        f.source = SourceType::m3u;
        f.catalog = richCatalog();
        f.guide = true;
        f.guideError = u"The guide at http://guide.example.org/epg.xml?username=u&password=p answered 404"_qs;
        f.tv = true;
        f.livePreview = false;
        f.videoOutput = u"gpu"_qs;
        f.layout = u"cable"_qs;
        // The performance list is left empty here, so "Performance:" stands alone and the settings
        // line follows it.
        const QStringList got = lines(about::diagnosticsText(f));
        QCOMPARE(got.at(2), u"Source: m3u"_qs);
        QCOMPARE(got.at(3), u"Library: 45 channels, 2 movies, 1 series"_qs);
        QCOMPARE(got.at(4), u"Layout: cable, TV mode on, video output gpu, live pictures off"_qs);
        // Nine countries are counted, but only eight are listed, largest first. SE, with one
        // channel, falls off the end.
        QCOMPARE(got.at(6), u"Countries found: 9 (FR 9, DE 8, IT 7, ES 6, PT 5, NL 4, BE 3, PL 2)"_qs);
        // All 20 categories without a country are counted, and the first 12 are named in catalogue
        // order, joined by " | ".
        QCOMPARE(got.at(7), u"Live categories with no country: 20 (Channel Group 01 | Channel Group 02 | Channel "
                            "Group 03 | Channel Group 04 | Channel Group 05 | Channel Group 06 | Channel Group 07 | "
                            "Channel Group 08 | Channel Group 09 | Channel Group 10 | Channel Group 11 | Channel "
                            "Group 12)"_qs);
        // The nine matches are one live, four films and four series; Adult Kids is not among them.
        // Only the first eight are named, so Toddler Songs, the last series category, is cut.
        QCOMPARE(got.at(8), u"Kids categories matched: 9 ([FR] Kids | Family Films | Cartoon Classics | Animation | "
                            "Children Stories | Junior Series | Disney Time | Nick Shows)"_qs);
        // The guide's failure keeps no address beyond its scheme and host.
        QCOMPARE(got.at(9), u"Guide: available (error: The guide at http://guide.example.org/… answered 404)"_qs);
        QCOMPARE(got.at(10), u"Performance:"_qs);
        // Twelve lines: indices 0–9 for the facts, 10 for "Performance:" with no entries under it,
        // and 11 for the settings.
        QCOMPARE(got.size(), 12);
    }

    // The settings line: no custom shaders, no user agent, the companion address cut down to its
    // scheme and host.
    void diagnosticSettings_data() {
        // Each row gives a stored companion address and the form the settings line should show for
        // it.
        QTest::addColumn<QString>("pellixUrl");
        QTest::addColumn<QString>("shown");
        // An empty address stays empty rather than gaining a scheme.
        QTest::newRow("built-in") << "" << "";
        // User info, port, path and query are all dropped, leaving the scheme and host.
        QTest::newRow("path, port and query") << "https://user:pw@p.example.org:8443/a/b?key=1" << "https://p.example.org";
        // An address without a scheme is shown with https.
        QTest::newRow("bare host") << "p.example.org/start" << "https://p.example.org";
        // An explicit http scheme is kept, here on a loopback address.
        QTest::newRow("loopback") << "http://127.0.0.1:8080/x" << "http://127.0.0.1";
    }
    void diagnosticSettings() {
        QFETCH(QString, pellixUrl);
        QFETCH(QString, shown);
        // The input has userAgent and shaderCustom, which the expected object omits, while layout
        // and shaderOrder pass through. The two are compared as dumped text, so any extra or
        // missing key fails.
        Json settings = Json::object();
        settings["layout"] = "hub";
        settings["pellixUrl"] = toStd(pellixUrl);
        settings["userAgent"] = "MyAgent/1.0 (+https://agent.example.org)";
        settings["shaderOrder"] = Json::array({"a"});
        settings["shaderCustom"] = Json::array({Json{{"id", "custom_1"}, {"src", "//!HOOK"}}});
        Json expected = Json::object();
        expected["layout"] = "hub";
        expected["pellixUrl"] = toStd(shown);
        expected["shaderOrder"] = Json::array({"a"});
        QCOMPARE(QString::fromUtf8(dumpJson(about::diagnosticSettings(settings))), QString::fromUtf8(dumpJson(expected)));
    }

    // Gathered from real state: no source, then an Xtream account with its guide; the private keys
    // and the user agent never appear.
    void diagnosticsOfTheState() {
        test::StateFixture f;
        f.settings->set(u"userAgent"_qs, Json("SecretAgent/7"));
        f.settings->set(u"pellixUrl"_qs, Json("https://p.example.org/private/path"));
        // Storing the OS password is a task and has to finish before the facts are gathered.
        waitTask(f.settings->setOsPass(u"os-password-1"_qs));
        f.settings->set(u"tmdbKey"_qs, Json("tmdb-key-1"));
        // The version "1.0" and build "3" passed here become the first line.
        QString text = about::diagnosticsText(about::DiagnosticsFacts::gather(f.app.get(), *f.settings, u"1.0"_qs, u"3"_qs));
        QStringList got = lines(text);
        QCOMPARE(got.at(0), u"Kestrovane 1.0 (build 3)"_qs);
        QCOMPARE(got.at(1), u"Platform: Linux"_qs);
        QCOMPARE(got.at(2), u"Source: none"_qs);
        QCOMPARE(got.at(3), u"Library: 0 channels, 0 movies, 0 series"_qs);
        QCOMPARE(got.at(4), u"Layout: marquee, TV mode off, video output auto, live pictures on"_qs);
        QCOMPARE(got.at(9), u"Guide: none"_qs);
        // The gathered settings come from the fixture's defaults, which start with the decoder
        // entry.
        QVERIFY(got.last().startsWith(u"Settings: {\"decoder\":\"auto\","_qs));
        QVERIFY(got.last().contains(u"\"pellixUrl\":\"https://p.example.org\""_qs));
        // Both the private key names and the values stored under them are checked against the
        // whole text, not only the settings line.
        for (const char *absent : {"shaderCustom", "userAgent", "SecretAgent", "private/path", "os-password-1",
                                   "tmdb-key-1", "tmdbKey", "osPass", "osKey", "osUser"})
            QVERIFY2(!text.contains(QString::fromLatin1(absent)), absent);

        // A fake server with the login u/p. It offers one live category, "UK | News", holding two
        // channels.
        test::FakeXtream xt(u"u"_qs, u"p"_qs);
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"UK | News"}])");
        xt.setList(XtreamList::Live,
                   R"([{"num":1,"name":"One","stream_type":"live","stream_id":1,"category_id":"1"},)"
                   R"({"num":2,"name":"Two","stream_type":"live","stream_id":2,"category_id":"1"}])");
        waitTask(f.app->addSource(test::xtreamSource(u"Account"_qs, xt.serverAddress(), u"u"_qs, u"p"_qs)));
        // settle waits until adding the source has finished loading, so the second gather sees the
        // two channels.
        QVERIFY(f.settle());
        text = about::diagnosticsText(about::DiagnosticsFacts::gather(f.app.get(), *f.settings, u"1.0"_qs, u"3"_qs));
        got = lines(text);
        QCOMPARE(got.at(2), u"Source: xtream (Xtream API)"_qs);
        QCOMPARE(got.at(3), u"Library: 2 channels, 0 movies, 0 series"_qs);
        // The category's UK prefix is counted under the code GB, with both channels.
        QCOMPARE(got.at(6), u"Countries found: 1 (GB 2)"_qs);
        QCOMPARE(got.at(9), u"Guide: available"_qs);
        // Neither the account's address nor its login.
        QVERIFY(!text.contains(xt.serverAddress()));
        // The quoted form is checked because a bare "p" would match ordinary words in the text.
        QVERIFY(!text.contains(u"\"p\""_qs));
    }

    // The version information arrives after the page shows: until then the version reads "…" and
    // the update check and the diagnostics wait.
    void versionArrivesLater() {
        Gate gate;
        // The lambda captures the stack Gate by reference. The cleanup reset keeps it from being
        // called after this test returns.
        AboutPageModel::setVersionSource([&gate] { return versionAfter(&gate); });
        test::StateFixture f;
        test::PageWindow w(f, "AboutPage");
        QVERIFY2(w.page, qPrintable(w.error));
        // "…" stands in for the version row's value until the version source completes.
        QCOMPARE(test::settingsRow(w.page, u"Version"_qs)->property("value").toString(), u"…"_qs);
        QVERIFY(!w.find(u"updateEntry"_qs)->isEnabled());
        QVERIFY(!w.find(u"diagnosticsRow"_qs)->isEnabled());
        // A tap on a waiting row does nothing.
        w.click(w.find(u"diagnosticsRow"_qs));
        QCOMPARE(w.messageBar(), QString());
        gate.open();
        // QTRY because the version only reaches the page once the event loop resumes the
        // coroutine.
        QTRY_COMPARE(test::settingsRow(w.page, u"Version"_qs)->property("value").toString(), u"9.9 (build 77)"_qs);
        QVERIFY(w.find(u"updateEntry"_qs)->isEnabled());
        QVERIFY(w.find(u"diagnosticsRow"_qs)->isEnabled());
    }

    // The rows, and the focus on the first row that takes it when the page arrives.
    void rows() {
        // Because versionNow never suspends, the rows already show the final version when they are
        // read.
        AboutPageModel::setVersionSource(&versionNow);
        test::StateFixture f;
        test::PageWindow w(f, "AboutPage");
        QVERIFY2(w.page, qPrintable(w.error));
        // Lines starting with "#" are section headers; " | " separates a row's title from its
        // description.
        QCOMPARE(test::settingsRows(w.page),
                 (QStringList{
                     u"# Kestrovane"_qs,
                     u"Version | 9.9 (build 77)"_qs,
                     u"Check for updates | Looks for a newer release on the Kestrovane website"_qs,
                     u"Release notes & downloads"_qs,
                     u"Run setup again | The first-run steps: screen, look and playback defaults"_qs,
                     u"# Support"_qs,
                     u"Report a problem | Opens the Kestrovane website. Tip: copy diagnostics first and paste them in."_qs,
                     u"Playback log | What the player did last time, to find out why a video would not play"_qs,
                     u"Copy diagnostics | Version, platform and settings. No logins, addresses or keys."_qs,
                     u"Open-source licenses"_qs,
                 }));
        QVERIFY(w.find(u"playerOnlyNote"_qs)->isVisible());
        w.page->forceActiveFocus();
        // Focus lands on updateEntry, so the Version row above it does not take focus.
        QTRY_COMPARE(w.focusedName(), u"updateEntry"_qs);
        // Down walks the rows; Up comes back.
        QStringList seen;
        // Eight presses against six rows below updateEntry. The last two stay on licensesRow, so
        // Down stops at the end rather than wrapping.
        for (int i = 0; i < 8; ++i) {
            w.key(Qt::Key_Down);
            seen << w.focusedName();
        }
        QCOMPARE(seen, (QStringList{u"downloadsRow"_qs, u"setupAgainRow"_qs, u"reportRow"_qs, u"playbackLogRow"_qs,
                                    u"diagnosticsRow"_qs, u"licensesRow"_qs, u"licensesRow"_qs, u"licensesRow"_qs}));
        w.key(Qt::Key_Up);
        QCOMPARE(w.focusedName(), u"diagnosticsRow"_qs);
    }

    // Release notes & downloads opens the downloads page, Report a problem the website's home.
    void websitePages() {
        AboutPageModel::setVersionSource(&versionNow);
        // Created before the page, the recording browser collects the URLs that get opened, in
        // order.
        test::RecordingBrowser browser;
        test::StateFixture f;
        test::PageWindow w(f, "AboutPage");
        QVERIFY2(w.page, qPrintable(w.error));
        w.find(u"downloadsRow"_qs)->forceActiveFocus();
        // Return on the focused row and the click on the next one should each open exactly one
        // page.
        w.key(Qt::Key_Return);
        w.click(w.find(u"reportRow"_qs));
        QCOMPARE(browser.opened.size(), 2);
        QCOMPARE(browser.opened.at(0).toString(), projectWebsite() + u"/downloads/"_qs);
        QCOMPARE(browser.opened.at(0).scheme(), u"https"_qs);
        QCOMPARE(browser.opened.at(1).toString(), projectWebsite());
    }

    // The playback log: empty (the note, no Copy, Close focused; Back closes), then a session's log
    // as text, copied whole by Copy.
    void playbackLog() {
        AboutPageModel::setVersionSource(&versionNow);
        // A fresh journal directory means no earlier playback session exists, so the log starts
        // empty.
        QTemporaryDir journal;
        CrashGuard::initIn(journal.path());
        test::StateFixture f;
        test::PageWindow w(f, "AboutPage");
        QVERIFY2(w.page, qPrintable(w.error));
        QQuickItem *row = w.find(u"playbackLogRow"_qs);
        row->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        QVERIFY(w.find(u"playbackLogEmpty"_qs)->isVisible());
        QCOMPARE(w.find(u"playbackLogEmpty"_qs)->property("text").toString(), u"Nothing has been played yet."_qs);
        QVERIFY(!w.find(u"copyButton"_qs)->isVisible());
        QVERIFY(!w.find(u"playbackLogArea"_qs)->isVisible());
        // With Copy hidden, Close is the only button left to take focus.
        QTRY_COMPARE(w.focusedName(), u"closeButton"_qs);
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.sheetCount(), 0);
        // Closing the sheet puts focus back on the row that opened it, so the next Return reopens
        // it.
        QCOMPARE(w.focusedName(), u"playbackLogRow"_qs);

        // One full session from begin to end, with a mark and a player message, becomes the last
        // log.
        CrashGuard::begin(u"live Channel One"_qs);
        CrashGuard::mark(u"open"_qs);
        CrashGuard::log(u"[ffmpeg] http: HTTP error 503"_qs);
        CrashGuard::end();
        const QString log = CrashGuard::lastLog();
        QVERIFY(log.contains(u"HTTP error 503"_qs));
        // The sheet is reopened to show the new session, so the log is read afresh each time the
        // sheet opens.
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        QVERIFY(!w.find(u"playbackLogEmpty"_qs)->isVisible());
        QCOMPARE(w.find(u"playbackLogText"_qs)->property("text").toString(), log);
        QCOMPARE(w.find(u"playbackLogText"_qs)->property("readOnly").toBool(), true);
        QTRY_COMPARE(w.focusedName(), u"closeButton"_qs);
        // Left from Close reaches Copy, so Copy sits to Close's left.
        w.key(Qt::Key_Left);
        QCOMPARE(w.focusedName(), u"copyButton"_qs);
        w.key(Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), log);
        QCOMPARE(w.messageBar(), u"Copied"_qs);
        // Copying leaves the sheet open; only Close or Back dismiss it.
        QCOMPARE(w.sheetCount(), 1);
        w.click(w.find(u"closeButton"_qs));
        QTRY_COMPARE(w.sheetCount(), 0);
    }

    // A blank log counts as empty.
    void blankLog() {
        QTemporaryDir journal;
        // A fresh journal has no sessions, so the page model reports an empty string.
        CrashGuard::initIn(journal.path());
        QCOMPARE(AboutPageModel::playbackLog(), QString());
        CrashGuard::begin(u"x"_qs);
        CrashGuard::end();
        // A session with no marks or messages still leaves non-empty log text.
        QVERIFY(!AboutPageModel::playbackLog().isEmpty());
    }

    void copyDiagnostics() {
        AboutPageModel::setVersionSource(&versionNow);
        test::StateFixture f;
        test::PageWindow w(f, "AboutPage");
        QVERIFY2(w.page, qPrintable(w.error));
        // Clearing first ensures the text read afterwards comes from this key press.
        QGuiApplication::clipboard()->clear();
        w.find(u"diagnosticsRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Return);
        // Read at once, without QTRY: the copy has to happen within the key press.
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.startsWith(u"Kestrovane 9.9 (build 77)\nPlatform: Linux\nSource: none\n"_qs));
        auto *model = qobject_cast<AboutPageModel *>(w.page->property("model").value<QObject *>());
        // The clipboard holds exactly the model's diagnostics, the same text diagnosticsText
        // builds.
        QCOMPARE(copied, model->diagnostics());
        QCOMPARE(w.messageBar(), u"Diagnostics copied"_qs);
    }

    void licences() {
        AboutPageModel::setVersionSource(&versionNow);
        test::StateFixture f;
        test::PageWindow w(f, "AboutPage");
        QVERIFY2(w.page, qPrintable(w.error));
        w.find(u"licensesRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheetCount(), 1);
        QCOMPARE(w.find(u"licensesVersion"_qs)->property("text").toString(), u"Kestrovane 9.9 (build 77)"_qs);
        const QVariantList components = about::components();
        // The licence list must have at least ten entries, each with a non-empty name and licence.
        QVERIFY(components.size() >= 10);
        for (const QVariant &c : components) {
            QVERIFY(!c.toMap().value(u"name"_qs).toString().isEmpty());
            QVERIFY(!c.toMap().value(u"licence"_qs).toString().isEmpty());
        }
        QTRY_COMPARE(w.focusedName(), u"closeButton"_qs);
        // Up into the list, which scrolls by Down.
        QQuickItem *view = w.find(u"licensesView"_qs);
        w.key(Qt::Key_Up);
        QCOMPARE(w.focusedName(), u"licensesList"_qs);
        // Scrolling can only be checked when the content is taller than the view.
        if (view->property("contentHeight").toDouble() > view->height()) {
            w.key(Qt::Key_Down);
            QVERIFY(view->property("contentY").toDouble() > 0);
        }
        w.key(Qt::Key_Escape);
        QTRY_COMPARE(w.sheetCount(), 0);
        QCOMPARE(w.focusedName(), u"licensesRow"_qs);
    }

    // Run setup again: the first-run steps over the page; the last step's button reads Done and
    // closes them, leaving everything else as it was.
    void setupAgain() {
        AboutPageModel::setVersionSource(&versionNow);
        test::StateFixture f;
        // The user has already finished onboarding. The test checks that running setup again
        // leaves this flag true.
        f.settings->set(u"onboarded"_qs, Json(true));
        test::PageWindow w(f, "AboutPage");
        QVERIFY2(w.page, qPrintable(w.error));
        w.find(u"setupAgainRow"_qs)->forceActiveFocus();
        w.key(Qt::Key_Return);
        // The setup steps open as a single pushed page over the About page.
        QTRY_COMPARE(Pages::instance().depth(), 1);
        QTRY_VERIFY(w.find(u"setupAgainPage"_qs));
        QQuickItem *forward = w.find(u"forwardButton"_qs);
        QTRY_COMPARE(w.focusedName(), u"forwardButton"_qs);
        // Four presses move from step 1 to step 5, where the forward button reads Done.
        for (int i = 0; i < 4; ++i)
            w.key(Qt::Key_Return);
        QCOMPARE(forward->property("text").toString(), u"Done"_qs);
        QCOMPARE(w.find(u"stepText"_qs)->property("text").toString(), u"Step 5 of 5"_qs);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(Pages::instance().depth(), 0);
        QCOMPARE(f.settings->onboarded(), true);
        // No source was current before, and finishing the steps does not make one current.
        QCOMPARE(f.app->hasCurrent(), false);
        // After the steps close, focus returns to the row that started them.
        QTRY_COMPARE(w.focusedName(), u"setupAgainRow"_qs);
    }
};

QTEST_MAIN(TestSettingsAbout)
#include "tst_settings_about.moc"
