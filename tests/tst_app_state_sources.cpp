// The saved sources and the loading pipeline of the application state, end to end against loopback
// providers: adding and activating sources, the library cache, the saved copy at the next start
// with its quiet refresh, extra sources, get.php addresses, several playlist addresses, failures
// in the viewer's words, overlapping loads, removal and the restore at start-up.
#include "app_state_fixture.h"
#include "support/items.h"
#include "system/perf_log.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"
#include "support/factories.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace kv;
using namespace kv::test;
using namespace std::chrono_literals;

namespace {

// Reads a fixture from the folder set at build time; a missing file stops the run with qFatal.
QByteArray xtreamFixture(const char *name) {
    QFile f(QStringLiteral(KV_FIXTURES_DIR "/xtream/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", name);
    return f.readAll();
}

// A provider two hours ahead of UTC.
const QByteArray kSignInAhead =
    "{\"user_info\":{\"auth\":1,\"status\":\"Active\"},"
    "\"server_info\":{\"timestamp_now\":1709316000,\"time_now\":\"2024-03-01 20:00:00\"}}";

// A sign-in answer that refuses the account.
const QByteArray kRefused = "{\"user_info\":{\"auth\":0}}";

// Gives the fake account a sign-in and its six lists: categories and items for live, movies and
// series.
void fillXtream(FakeXtream &xt) {
    xt.setSignIn(Reply::json(kSignInAhead));
    xt.setList(XtreamList::LiveCategories, xtreamFixture("live_categories.json"));
    xt.setList(XtreamList::Live, xtreamFixture("live_streams.json"));
    xt.setList(XtreamList::MovieCategories, xtreamFixture("vod_categories.json"));
    xt.setList(XtreamList::Movies, xtreamFixture("vod_streams.json"));
    xt.setList(XtreamList::SeriesCategories, xtreamFixture("series_categories.json"));
    xt.setList(XtreamList::Series, xtreamFixture("series.json"));
}

// Builds an M3U text: an optional guide address in the header, then one News entry per name, with
// tvg-id as the lower-cased name and streams numbered from 1.
QByteArray playlist(const QStringList &names, const QString &guide = {}) {
    QByteArray out = "#EXTM3U";
    if (!guide.isEmpty()) out += " url-tvg=\"" + guide.toUtf8() + '"';
    out += '\n';
    int n = 0;
    for (const QString &name : names) {
        out += "#EXTINF:-1 tvg-id=\"" + name.toLower().toUtf8() + "\" group-title=\"News\"," + name.toUtf8() +
               '\n';
        out += "http://live.test/" + QByteArray::number(++n) + ".ts\n";
    }
    return out;
}

// Each stored source is a JSON text inside the sources array; a missing key gives an empty list.
QStringList storedSourceTexts(StateFixture &f) {
    QStringList out;
    if (auto v = f.stored(QStringLiteral("sources")))
        for (const Json &e : *v)
            out.append(fromStd(e.get<std::string>()));
    return out;
}

} // namespace

class TstAppStateSources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Started once before every slot, so typicalRoad can find its line in the report.
    void initTestCase() { PerfLog::start(); }

    // Steps 2 to 5 of the typical road, and the next start.
    void typicalRoad() {
        LoopbackServer web;
        web.route(QStringLiteral("/list.m3u"),
                  Reply::text(playlist({"One News", "Two News"}, web.base() + "/guide.xml")));
        FakeXtream xt(QStringLiteral("alice"), QStringLiteral("s3cret"));
        fillXtream(xt);

        StateFixture f;
        // A fresh state has no current source and is not loading.
        QVERIFY(!f.app->current());
        QCOMPARE(f.app->loading(), false);

        // A playlist: loaded, cached, active.
        waitTask(f.app->addSource(
            test::m3uSource(QStringLiteral("Web"), web.url(QStringLiteral("/list.m3u")).toString())));
        // An added source becomes the current one once its load succeeds.
        QCOMPARE(f.app->currentName(), QStringLiteral("Web"));
        QVERIFY(!f.app->error());
        QCOMPARE(names(f.app->catalog()->live), (QStringList{"One News", "Two News"}));
        // A playlist source has no account client.
        QVERIFY(!f.app->client());
        QCOMPARE(f.store->getString(QStringLiteral("active")), QStringLiteral("Web"));
        // Waits until the loaded library has been saved as one copy.
        QVERIFY(f.waitForSavedCopies(1));

        // An Xtream account: its password only in the keychain.
        const int before = f.notifications;
        // The server address ends in a doubled slash, and the account still loads.
        waitTask(f.app->addSource(test::xtreamSource(QStringLiteral("Xt"), xt.serverAddress() + u"//",
                                                     QStringLiteral("alice"), QStringLiteral("s3cret"))));
        // At least two notifications arrive: when the load starts and when it ends.
        QVERIFY(f.notifications >= before + 2); // when the load starts and when it ends
        QCOMPARE(f.app->currentName(), QStringLiteral("Xt"));
        QVERIFY(f.app->client());
        // 7200 seconds is the two hours by which the sign-in's server time leads UTC.
        QCOMPARE(f.app->client()->clockOffset, 7200);
        QCOMPARE(int(f.app->catalog()->live.size()), 4);
        // The keychain entry is named pass: followed by the source name.
        QCOMPARE(f.secrets.contents().value(QStringLiteral("pass:Xt")), QStringLiteral("s3cret"));
        for (const QString &text : storedSourceTexts(f)) {
            QVERIFY2(!text.contains(u"s3cret"), qPrintable(text));
            QVERIFY(Json::parse(text.toStdString())["pass"] == Json(""));
        }
        QCOMPARE(f.app->sourceNames(), (QStringList{"Web", "Xt"}));
        QVERIFY(f.waitForSavedCopies(2));

        // The playlist as an extra source beside the account.
        waitTask(f.app->setExtraSource(QStringLiteral("Web"), true));
        // The playlist counts as a second source, and its two channels follow the account's four.
        QCOMPARE(f.app->sourceCount(), 2);
        QCOMPARE(int(f.app->catalog()->live.size()), 6);
        // Extra items keep their own source name, and their key carries it with their index.
        const MediaItemPtr extra = f.app->catalog()->live.at(4);
        QCOMPARE(extra->src, QStringLiteral("Web"));
        QCOMPARE(extra->key(), QStringLiteral("live:Web:0"));
        // The guide address comes from the playlist header.
        QCOMPARE(f.app->extraGuideUris(), (QList<QUrl>{QUrl(web.base() + "/guide.xml")}));
        QVERIFY(f.app->extraErrors().isEmpty());

        // The next start shows the saved copies at once and refreshes them quietly.
        const int xtBefore = xt.server.requestCount(), webBefore = web.requestCount();
        // Delaying the live list keeps the refresh running while the checks below look at the
        // saved copies.
        xt.setList(XtreamList::Live, Reply::json(xtreamFixture("live_streams.json")).delayHead(400ms));
        f.restart();
        QCOMPARE(f.app->currentName(), QStringLiteral("Xt"));
        // A refresh from saved copies shows as refreshing, not loading, and savedAt tells when the
        // copies were made.
        QVERIFY(QTest::qWaitFor([&] { return f.app->refreshing(); }, 10000));
        QCOMPARE(f.app->loading(), false);
        QVERIFY(f.app->savedAt().has_value());
        QCOMPARE(int(f.app->catalog()->live.size()), 6); // saved copies of both, before any answer arrived
        QVERIFY(f.app->client());
        QCOMPARE(f.app->client()->clockOffset, 7200); // as last known, for catch-up addresses
        // The stored source has an empty password, so this one can come only from the keychain.
        QCOMPARE(f.app->client()->password, QStringLiteral("s3cret")); // from the keychain
        // Once every load has ended the library is fresh again, so savedAt is cleared, and both
        // providers were asked again.
        QVERIFY(f.settle());
        QVERIFY(!f.app->refreshError());
        QVERIFY(!f.app->savedAt());
        QCOMPARE(int(f.app->catalog()->live.size()), 6);
        QVERIFY(xt.server.requestCount() > xtBefore);
        QVERIFY(web.requestCount() > webBefore);
        QVERIFY(PerfLog::report().join(u'\n').contains(u"library shown from"));
    }

    void failuresInTheViewersWords_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("sentence");
        // A reply with an error status is told with its number.
        QTest::newRow("status") << 404 << false << QStringLiteral("Playlist returned 404");
        QTest::newRow("refused")
            << 0 << true
            << QStringLiteral("The server didn't answer. Check the address, port and your connection.");
    }
    void failuresInTheViewersWords() {
        QFETCH(int, status);
        QFETCH(bool, refused);
        QFETCH(QString, sentence);
        LoopbackServer web;
        web.route(QStringLiteral("/list.m3u"), Reply::status(status));
        // A closed port makes the connection refused.
        const QString url = refused ? QStringLiteral("http://127.0.0.1:%1/list.m3u").arg(closedPort())
                                    : web.url(QStringLiteral("/list.m3u")).toString();
        StateFixture f;
        waitTask(f.app->addSource(test::m3uSource(QStringLiteral("Bad"), url)));
        QCOMPARE(f.app->error(), sentence);
        // The failed source still becomes the current one, with an empty library and no saved
        // copy.
        QCOMPARE(f.app->currentName(), QStringLiteral("Bad"));
        QVERIFY(f.app->catalog()->isEmpty());
        QCOMPARE(f.app->loading(), false);
        QVERIFY(f.savedCopies().isEmpty());
    }

    void failingExtraOnlyRecordsItsError() {
        LoopbackServer web;
        web.route(QStringLiteral("/a.m3u"), Reply::text(playlist({"A1"})));
        web.route(QStringLiteral("/b.m3u"), Reply::text(playlist({"B1"})));
        StateFixture f;
        waitTask(f.app->addSource(
            test::m3uSource(QStringLiteral("B"), web.url(QStringLiteral("/b.m3u")).toString())));
        // B was saved once it loaded; from now on its address fails.
        web.route(QStringLiteral("/b.m3u"), Reply::status(500)); // saved once it loaded; failing now
        waitTask(f.app->addSource(
            test::m3uSource(QStringLiteral("A"), web.url(QStringLiteral("/a.m3u")).toString())));
        waitTask(f.app->setExtraSource(QStringLiteral("B"), true));
        // Nobody matches no saved source.
        waitTask(f.app->setExtraSource(QStringLiteral("Nobody"), true));
        // A failing extra records its error in extraErrors only; the main error stays empty and
        // the library holds A's channel alone.
        QVERIFY(!f.app->error());
        QCOMPARE(names(f.app->catalog()->live), QStringList{"A1"});
        QCOMPARE(f.app->extraErrors().value(QStringLiteral("B")), QStringLiteral("Playlist returned 500"));
        // The count is A and B; Nobody is not counted.
        QCOMPARE(f.app->sourceCount(), 2); // a name that matches no saved source does not count
    }

    // A get.php address is tried as an Xtream account first; a playlist download is the fallback.
    void getPhpTriesXtreamFirst() {
        FakeXtream xt(QStringLiteral("bob"), QStringLiteral("pw"));
        fillXtream(xt);
        // A plain playlist at get.php, used only if the account sign-in fails.
        xt.server.route(QStringLiteral("/get.php"), Reply::text(playlist({"Plain One"})));
        const QString link =
            xt.server.url(QStringLiteral("/get.php?username=bob&password=pw&type=m3u_plus")).toString();
        {
            StateFixture f;
            waitTask(f.app->addSource(test::m3uSource(QStringLiteral("Link"), link)));
            QVERIFY(f.app->client());
            QCOMPARE(int(f.app->catalog()->live.size()), 4);
            // The account signed in, so the playlist address was never fetched.
            QCOMPARE(xt.server.requestCount(QStringLiteral("/get.php")), 0);
            QVERIFY(f.waitForSavedCopies(1));
            // Read back as an Xtream copy with its six lists.
            xt.setList(XtreamList::Live, Reply::json("[]").delayHead(300ms));
            f.restart();
            QVERIFY(QTest::qWaitFor([&] { return f.app->refreshing(); }, 10000));
            // The saved copy is read back as an account copy with its four channels and a client.
            QCOMPARE(int(f.app->catalog()->live.size()), 4);
            QVERIFY(f.app->client());
            QVERIFY(f.settle());
        }
        {
            // With the sign-in refused, the same link falls back to downloading the playlist.
            xt.setSignIn(Reply::json(kRefused));
            StateFixture f;
            waitTask(f.app->addSource(test::m3uSource(QStringLiteral("Link"), link)));
            QVERIFY(!f.app->error());
            QVERIFY(!f.app->client());
            QCOMPARE(names(f.app->catalog()->live), QStringList{"Plain One"});
            QCOMPARE(xt.server.requestCount(QStringLiteral("/get.php")), 1);
        }
    }

    // Several addresses: merged, without a saved copy; a failed first list keeps the ids of the others.
    void severalPlaylistAddresses() {
        LoopbackServer web;
        web.route(QStringLiteral("/gone.m3u"), Reply::status(404));
        web.route(QStringLiteral("/b.m3u"), Reply::text(playlist({"B1", "B2"})));
        StateFixture f;
        // The field holds two addresses, a blank line and surrounding spaces; blanks are skipped
        // and each address is trimmed.
        const QString field = web.url(QStringLiteral("/gone.m3u")).toString() + QStringLiteral("\n  \n  ") +
                              web.url(QStringLiteral("/b.m3u")).toString() + QStringLiteral("  ");
        waitTask(f.app->addSource(test::m3uSource(QStringLiteral("Multi"), field)));
        // One failed address does not fail the source while another loads.
        QVERIFY(!f.app->error());
        QCOMPARE(names(f.app->catalog()->live), (QStringList{"B1", "B2"}));
        // The first channel of the second address has id 1-0 although the address before it
        // failed.
        QCOMPARE(f.app->catalog()->live.at(0)->id, QStringLiteral("1-0"));
        QVERIFY(!f.app->client());
        // Gives a save time to happen; none is expected for several addresses.
        QTest::qWait(100);
        QVERIFY(f.savedCopies().isEmpty());

        // Without a saved copy the next start loads in the foreground.
        f.restart(); // no saved copy: a foreground load
        QCOMPARE(f.app->loading(), true);
        QVERIFY(f.settle());
        QCOMPARE(int(f.app->catalog()->live.size()), 2);
        QVERIFY(!f.app->savedAt());
    }

    void singlePlaylistIsFetchedFromItsTrimmedAddress() {
        LoopbackServer web;
        web.route(QStringLiteral("/list.m3u"), Reply::text(playlist({"Only"})));
        StateFixture f;
        // Spaces and a line break around a single address are trimmed before fetching.
        waitTask(f.app->addSource(test::m3uSource(
            QStringLiteral("Web"), u"  " + web.url(QStringLiteral("/list.m3u")).toString() + u"\n")));
        QVERIFY2(!f.app->error(), qPrintable(f.app->errorString()));
        QCOMPARE(names(f.app->catalog()->live), QStringList{"Only"});
    }

    // Whichever activation is the latest wins, however the answers arrive.
    void overlappingLoads_data() {
        QTest::addColumn<int>("delayA");
        QTest::addColumn<int>("delayB");
        QTest::newRow("first answers last") << 500 << 0;
        QTest::newRow("second answers last") << 0 << 500;
    }
    void overlappingLoads() {
        QFETCH(int, delayA);
        QFETCH(int, delayB);
        LoopbackServer web;
        web.route(QStringLiteral("/a.m3u"), Reply::text(playlist({"A"})));
        web.route(QStringLiteral("/b.m3u"), Reply::text(playlist({"B"})));
        StateFixture f;
        const Source a = test::m3uSource(QStringLiteral("A"), web.url(QStringLiteral("/a.m3u")).toString());
        const Source b = test::m3uSource(QStringLiteral("B"), web.url(QStringLiteral("/b.m3u")).toString());
        waitTask(f.app->addSource(a));
        waitTask(f.app->addSource(b));
        // The delays are set only after both sources were added, so only the activations below are
        // slowed.
        web.route(QStringLiteral("/a.m3u"),
                  Reply::text(playlist({"A"})).delayHead(std::chrono::milliseconds(delayA)));
        web.route(QStringLiteral("/b.m3u"),
                  Reply::text(playlist({"B"})).delayHead(std::chrono::milliseconds(delayB)));

        // Both activations start before either is awaited; B was asked for last and wins, whatever
        // the order of the answers.
        QCoro::Task<> first = f.app->activate(a);
        QCoro::Task<> second = f.app->activate(b);
        waitTask(std::move(first));
        waitTask(std::move(second));
        QCOMPARE(f.app->currentName(), QStringLiteral("B"));
        QCOMPARE(names(f.app->catalog()->live), QStringList{"B"});
        QCOMPARE(f.store->getString(QStringLiteral("active")), QStringLiteral("B"));
        QCOMPARE(f.app->loading(), false);
    }

    // A quiet refresh that ends after the user chose another source changes nothing.
    void staleQuietRefreshIsDropped() {
        LoopbackServer web;
        web.route(QStringLiteral("/a.m3u"), Reply::text(playlist({"A"})));
        web.route(QStringLiteral("/b.m3u"), Reply::text(playlist({"B"})));
        StateFixture f;
        // B is added first, so it is the first entry of sources() below.
        const Source b = test::m3uSource(QStringLiteral("B"), web.url(QStringLiteral("/b.m3u")).toString());
        waitTask(f.app->addSource(b));
        waitTask(f.app->addSource(
            test::m3uSource(QStringLiteral("A"), web.url(QStringLiteral("/a.m3u")).toString())));
        QVERIFY(f.waitForSavedCopies(2));

        // A's refresh is delayed so B can be chosen while it is still running.
        web.route(QStringLiteral("/a.m3u"), Reply::text(playlist({"A fresh"})).delayHead(600ms));
        f.restart();
        QVERIFY(QTest::qWaitFor([&] { return f.app->refreshing(); }, 10000));
        // Switches to B while A's quiet refresh is still running.
        waitTask(f.app->activate(*f.app->sources().cbegin()));
        QCOMPARE(f.app->currentName(), QStringLiteral("B"));
        // The refresh of A answers and is read.
        QVERIFY(QTest::qWaitFor(
            [&] { return web.requestCount(QStringLiteral("/a.m3u")) == 2 && web.inFlight() == 0; }, 10000));
        // Leaves time for the late answer to be read before checking that it changed nothing.
        QTest::qWait(200);
        QCOMPARE(f.app->currentName(), QStringLiteral("B"));
        QCOMPARE(names(f.app->catalog()->live), QStringList{"B"});
        QCOMPARE(f.store->getString(QStringLiteral("active")), QStringLiteral("B"));
        QCOMPARE(f.app->refreshing(), false);
    }

    void quietRefreshFailureKeepsTheSavedCopy() {
        LoopbackServer web;
        web.route(QStringLiteral("/a.m3u"), Reply::text(playlist({"A"})));
        StateFixture f;
        waitTask(f.app->addSource(
            test::m3uSource(QStringLiteral("A"), web.url(QStringLiteral("/a.m3u")).toString())));
        QVERIFY(f.waitForSavedCopies(1));
        web.route(QStringLiteral("/a.m3u"), Reply::status(503));
        f.restart();
        QVERIFY(f.settle());
        // A failed quiet refresh is reported in refreshError, not error, and the saved copy stays
        // shown.
        QCOMPARE(f.app->refreshError(), QStringLiteral("Playlist returned 503"));
        QVERIFY(!f.app->error());
        QCOMPARE(names(f.app->catalog()->live), QStringList{"A"});
    }

    void restoreAtStartUp_data() {
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("hasCurrent");
        QTest::addColumn<int>("liveCount");
        // The name Demo restores the demo source with its three channels though no saved source
        // has that name.
        QTest::newRow("demo without a saved source") << QStringLiteral("Demo") << true << 3;
        // A name that matches no source leaves no current source.
        QTest::newRow("a name that matches nothing") << QStringLiteral("Gone") << false << 0;
    }
    void restoreAtStartUp() {
        QFETCH(QString, active);
        QFETCH(bool, hasCurrent);
        QFETCH(int, liveCount);
        StateFixture f(false);
        // Only the last entry of the list written next is a source object with a string name; a
        // non-JSON text, a number and a number as name are each skipped.
        f.store->setString(QStringLiteral("active"), active);
        // Entries of the wrong shape are skipped one by one.
        f.store->setValue(
            QStringLiteral("sources"),
            Json::array({"not json", 7, "{\"name\":3}", "{\"name\":\"Web\",\"type\":\"m3u\",\"url\":\"\"}"}));
        f.start();
        QCOMPARE(f.app->sourceNames(), QStringList{"Web"});
        QCOMPARE(f.app->hasCurrent(), hasCurrent);
        QVERIFY(f.settle());
        QCOMPARE(int(f.app->catalog()->live.size()), liveCount);
        QVERIFY(!f.app->error());
    }

    void removeSource() {
        LoopbackServer web;
        web.route(QStringLiteral("/a.m3u"), Reply::text(playlist({"A"})));
        FakeXtream xt(QStringLiteral("u"), QStringLiteral("p"));
        fillXtream(xt);
        StateFixture f;
        waitTask(f.app->addSource(
            test::m3uSource(QStringLiteral("A"), web.url(QStringLiteral("/a.m3u")).toString())));
        waitTask(f.app->addSource(test::xtreamSource(QStringLiteral("X"), xt.serverAddress(),
                                                     QStringLiteral("u"), QStringLiteral("p"))));
        waitTask(f.app->setExtraSource(QStringLiteral("A"), true));
        QVERIFY(f.waitForSavedCopies(2));

        // Index 1 is the active account X; removing it clears the current source, library, client,
        // active key, keychain entry and its saved copy.
        waitTask(f.app->removeSource(f.app->sources().at(1)));
        QVERIFY(!f.app->current());
        QVERIFY(f.app->catalog()->isEmpty());
        QVERIFY(!f.app->client());
        QVERIFY(!f.store->contains(QStringLiteral("active")));
        QVERIFY(!f.secrets.contents().contains(QStringLiteral("pass:X")));
        QCOMPARE(int(f.savedCopies().size()), 1);
        QCOMPARE(f.app->sourceNames(), QStringList{"A"});

        // Removing A also drops it from the extras, stored as an empty list, and removes the last
        // saved copy.
        waitTask(f.app->removeSource(f.app->sources().at(0)));
        QVERIFY(f.app->extraSourceNames().isEmpty());
        QCOMPARE(f.store->getStringList(QStringLiteral("extraSources")), QStringList());
        QVERIFY(f.savedCopies().isEmpty());
        QCOMPARE(f.app->sourceCount(), 0);
    }

    void addSourceReplacesByName() {
        StateFixture f;
        Source demo = AppState::demoSource();
        demo.name = QStringLiteral("D1");
        waitTask(f.app->addSource(demo));
        Source other = demo;
        other.name = QStringLiteral("D2");
        waitTask(f.app->addSource(other));
        // Adding a name that exists replaces that source and moves it to the end, so the order
        // becomes D2, D1.
        waitTask(f.app->addSource(demo));
        QCOMPARE(f.app->sourceNames(), (QStringList{"D2", "D1"}));
        QCOMPARE(int(f.app->catalog()->live.size()), 3);
        // Signing out clears the current source, the library and the stored active key.
        f.app->signOut();
        QVERIFY(!f.app->current());
        QVERIFY(f.app->catalog()->isEmpty());
        QVERIFY(!f.store->contains(QStringLiteral("active")));
    }

    // A source whose first load fails is not kept, and a saved source of the same name that it
    // would have replaced comes back with its keychain entry; the failure stays shown.
    void failedAddKeepsTheSavedSources() {
        FakeXtream xt(QStringLiteral("u"), QStringLiteral("good"));
        fillXtream(xt);
        LoopbackServer web;
        web.route(QStringLiteral("/gone.m3u"), Reply::status(404));
        StateFixture f;
        const Source good = test::xtreamSource(QStringLiteral("Home"), xt.serverAddress(),
                                               QStringLiteral("u"), QStringLiteral("good"));
        waitTask(f.app->addSource(good));
        // The failing playlist is not kept; its error stays shown.
        waitTask(
            f.app->addSource(test::m3uSource(QStringLiteral("Other"), web.url(QStringLiteral("/gone.m3u")))));
        QCOMPARE(f.app->error(), QStringLiteral("Playlist returned 404"));
        QCOMPARE(f.app->sourceNames(), QStringList{"Home"});
        // Home with the wrong password fails, and the earlier Home comes back unchanged with its
        // keychain password and stays current.
        waitTask(f.app->addSource(test::xtreamSource(QStringLiteral("Home"), xt.serverAddress(),
                                                     QStringLiteral("u"), QStringLiteral("wrong"))));
        QVERIFY(f.app->error());
        QCOMPARE(f.app->currentName(), QStringLiteral("Home"));
        QCOMPARE(f.app->sources(), QList<Source>{good});
        QCOMPARE(f.secrets.contents().value(AppState::kSecretPrefix + u"Home"), QStringLiteral("good"));
        f.restart();
        QCOMPARE(f.app->sources(), QList<Source>{good});
    }

    // A run that ends while a newly added source is still loading for the first time (a crash, a
    // kill) leaves the stored sources and the active choice consistent: the next start takes the
    // new source as the active one and loads it.
    void runEndingDuringTheFirstLoad_data() {
        QTest::addColumn<bool>("hadActive");
        QTest::newRow("first source") << false;
        QTest::newRow("another source active") << true;
    }
    void runEndingDuringTheFirstLoad() {
        QFETCH(bool, hadActive);
        LoopbackServer web;
        web.route(QStringLiteral("/old.m3u"), Reply::text(playlist({"Old"})));
        // Never answers, so the first load stays open.
        web.route(QStringLiteral("/new.m3u"), Reply::silent()); // still loading when the run ends
        StateFixture f;
        if (hadActive)
            waitTask(f.app->addSource(
                test::m3uSource(QStringLiteral("Old"), web.url(QStringLiteral("/old.m3u")))));
        const Source added = test::m3uSource(QStringLiteral("New"), web.url(QStringLiteral("/new.m3u")));
        QCoro::Task<> adding = f.app->addSource(added);
        // Waits until the request for the new source has arrived.
        QVERIFY(QTest::qWaitFor([&] { return web.requestCount(QStringLiteral("/new.m3u")) == 1; }, 10000));
        QVERIFY(f.app->loading());

        // What a run that ended here leaves on disk, read by the next run.
        StateFixture next(false);
        // Copies the first run's preferences while its load is still open, as a run that ended
        // here would leave them.
        QVERIFY(QFile::copy(f.dir.filePath(QStringLiteral("preferences.json")),
                            next.dir.filePath(QStringLiteral("preferences.json"))));
        next.openStore();
        // Now the new address answers, with two channels.
        web.route(QStringLiteral("/new.m3u"), Reply::text(playlist({"One", "Two"})));
        next.start();
        // The next start takes the new source as active and loads it.
        QCOMPARE(next.app->currentName(), QStringLiteral("New"));
        QVERIFY(next.settle());
        QVERIFY(!next.app->error());
        QCOMPARE(int(next.app->catalog()->live.size()), 2);

        // The first run's load fails after all: it goes back to what it had.
        web.route(QStringLiteral("/new.m3u"), Reply::status(404));
        // Ending the open connection makes the first run's pending load fail.
        web.closeAllConnections();
        waitTask(std::move(adding));
        // The first run removes the failed source and puts back the active choice it had before.
        QCOMPARE(f.app->sourceNames(), hadActive ? QStringList{"Old"} : QStringList{});
        if (hadActive)
            QCOMPARE(f.store->getString(QStringLiteral("active")), std::optional<QString>(QStringLiteral("Old")));
        else
            QVERIFY(!f.store->contains(QStringLiteral("active")));
    }

    // The account's details, episodes and short guide through the client of the item's source.
    void providerPassThroughs() {
        FakeXtream xt(QStringLiteral("u"), QStringLiteral("p"));
        fillXtream(xt);
        xt.setAnswer(QStringLiteral("get_short_epg"), QStringLiteral("101"),
                     Reply::json(xtreamFixture("short_epg.json")));
        // Movie details for id 201 fail with status 500.
        xt.setAnswer(QStringLiteral("get_vod_info"), QStringLiteral("201"), Reply::status(500));
        StateFixture f;
        waitTask(f.app->addSource(test::xtreamSource(QStringLiteral("X"), xt.serverAddress(),
                                                     QStringLiteral("u"), QStringLiteral("p"))));
        const MediaItem channel = *f.app->catalog()->live.at(0);
        QVERIFY(!waitTask(f.app->epg(channel)).isEmpty());
        MediaItem film = channel;
        film.kind = MediaKind::movie;
        film.id = QStringLiteral("201");
        // A failed details request yields none, and a live item gets none either.
        QVERIFY(!waitTask(f.app->providerInfo(film))); // a failed request gives none
        QVERIFY(!waitTask(f.app->providerInfo(channel)));
        MediaItem foreign = channel;
        foreign.src = QStringLiteral("Elsewhere");
        // An item from a source with no account client gets an empty guide and no episodes.
        QVERIFY(waitTask(f.app->epg(foreign)).isEmpty());
        QVERIFY(waitTask(f.app->episodes(foreign)).isEmpty());
    }

    // The streams an account allows at once: what its sign-in said, else one.
    void streamLimitOfTheAccount_data() {
        QTest::addColumn<QByteArray>("userInfo");
        QTest::addColumn<int>("limit");
        // A count given as a string is read as a number.
        QTest::newRow("three") << QByteArray(R"("max_connections":"3")") << 3;
        QTest::newRow("a number") << QByteArray(R"("max_connections":2)") << 2;
        QTest::newRow("not told") << QByteArray(R"("status":"Active")") << 1;
        // Zero, a missing count and text that is not a number each give one.
        QTest::newRow("zero") << QByteArray(R"("max_connections":"0")") << 1;
        QTest::newRow("not a number") << QByteArray(R"("max_connections":"many")") << 1;
    }
    void streamLimitOfTheAccount() {
        QFETCH(QByteArray, userInfo);
        QFETCH(int, limit);
        FakeXtream xt(QStringLiteral("u"), QStringLiteral("p"));
        fillXtream(xt);
        xt.setSignIn(Reply::json(R"({"user_info":{"auth":1,)" + userInfo + R"(},"server_info":{}})"));
        StateFixture f;
        waitTask(f.app->addSource(test::xtreamSource(QStringLiteral("X"), xt.serverAddress(),
                                                     QStringLiteral("u"), QStringLiteral("p"))));
        const MediaItem channel = *f.app->catalog()->live.at(0);
        QCOMPARE(f.app->maxConnectionsFor(channel), limit);
        MediaItem foreign = channel;
        foreign.src = QStringLiteral("Elsewhere");
        // An item from another source gets one.
        QCOMPARE(f.app->maxConnectionsFor(foreign), 1);
    }
};

QTEST_GUILESS_MAIN(TstAppStateSources)
#include "tst_app_state_sources.moc"
