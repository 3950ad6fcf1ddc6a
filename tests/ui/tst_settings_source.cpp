// The Source page of the settings over a real application state: its texts and enabled states
// with no source, one source, several sources in one library, filters that hide items, a provider
// account near or past its expiry, the live check before, while and after it runs; which saved
// sources can be used on this device; and the page itself driven by keys in a window (a source
// made the main one, a password asked for, a removal asked first).
#include "app_state_fixture.h"
#include "qml/quick_setup.h"
#include "routing/page_stack.h"
#include "settings_page_window.h"
#include "settings_rows.h"
#include "source_page_model.h"
#include "support/factories.h"
#include "support/fake_xtream.h"
#include "support/loopback_server.h"
#include "util/json.h"

#include <QDateTime>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;
using namespace std::chrono_literals;

namespace {

// A playlist of `count` channels named "<prefix> 1".., streams on the same server: every stream
// answers unless its number is in `dead` (404) or `slow` (answers after a while).
QByteArray playlist(test::LoopbackServer &web, const QString &prefix, int count, QList<int> dead = {},
                    QList<int> slow = {}) {
    QByteArray list = "#EXTM3U\n";
    for (int i = 1; i <= count; ++i) {
        const QString path = u"/"_qs + prefix + u"/"_qs + QString::number(i) + u".ts"_qs;
        list += "#EXTINF:-1 group-title=\"General\"," + prefix.toUtf8() + ' ' + QByteArray::number(i) + '\n' +
                web.url(path).toString().toUtf8() + '\n';
        if (dead.contains(i))
            web.route(path, test::Reply::status(404));
        else if (slow.contains(i))
            web.route(path, std::move(test::Reply::bytes(QByteArray(4096, 'x'), "video/mp2t").delayHead(2500ms)));
        else
            web.route(path, test::Reply::bytes(QByteArray(4096, 'x'), "video/mp2t"));
    }
    return list;
}

Source addList(test::StateFixture &f, test::LoopbackServer &web, const QString &name, int count,
               QList<int> dead = {}, QList<int> slow = {}) {
    const QString path = u"/"_qs + name + u".m3u"_qs;
    web.route(path, test::Reply::text(playlist(web, name, count, dead, slow)));
    const Source s = test::m3uSource(name, web.url(path));
    waitTask(f.app->addSource(s));
    f.settle();
    return s;
}

// The names and subtitles of the saved-source tiles, "name | subtitle | switch" (switch: "on",
// "off" or "-" when the tile has none).
QStringList tiles(const SourcePageModel &m) {
    QStringList out;
    for (const QVariant &v : m.sources()) {
        const QVariantMap t = v.toMap();
        out << t.value(u"name"_qs).toString() + u" | "_qs + t.value(u"subtitle"_qs).toString().replace(u'\n', u" / "_qs) +
                   u" | "_qs +
                   (t.value(u"showSwitch"_qs).toBool() ? (t.value(u"extra"_qs).toBool() ? u"on"_qs : u"off"_qs) : u"-"_qs);
    }
    return out;
}

// The sign-in answer of an account expiring `days` days from now (none: no expiry date).
test::Reply account(std::optional<int> days) {
    const QByteArray exp =
        days ? QByteArray::number(QDateTime::currentSecsSinceEpoch() + qint64(*days) * 86400) : QByteArray("null");
    return test::Reply::json(R"({"user_info":{"auth":1,"status":"Active","exp_date":)" + exp +
                             R"(,"is_trial":"0","active_cons":"1","max_connections":"2"},"server_info":{"timestamp_now":0}})");
}

QByteArray xtreamLive(int count) {
    QByteArray live = "[";
    for (int i = 1; i <= count; ++i)
        live += QByteArray(i > 1 ? "," : "") + "{\"num\":" + QByteArray::number(i) + ",\"name\":\"Channel " +
                QByteArray::number(i) + "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(i) +
                ",\"category_id\":\"1\"}";
    return live + "]";
}

// The page in a window of its own, with the hosts of sheets and pages above it.
struct PageWindow : test::SettingsPageWindow {
    explicit PageWindow(test::StateFixture &f) : SettingsPageWindow(f, u"SourcePage"_qs, QSize(900, 1400), false) {
        if (page) page->forceActiveFocus();
    }
    QString focused() const {
        QQuickItem *f = window.activeFocusItem();
        return f ? f->objectName() : QString();
    }
    QQuickItem *focusedItem() const { return window.activeFocusItem(); }
    int sheets() const { return sheetCount(); }
    void key(Qt::Key k) { press(k); }
    // Moves down until the item is focused; false when it never is.
    bool downTo(QQuickItem *target, int most = 40) {
        for (int i = 0; i < most && window.activeFocusItem() != target; ++i) key(Qt::Key_Down);
        return window.activeFocusItem() == target;
    }
};

} // namespace

class TestSettingsSource : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareQuickTest(); }

    void noSource() {
        test::StateFixture f;
        SourcePageModel m;
        m.setApp(f.app.get());
        m.setSettings(f.settings.get());
        QCOMPARE(m.currentTitle(), u"None"_qs);
        QCOMPARE(m.currentType(), u"-"_qs);
        QCOMPARE(m.currentCounts(), u"0 channels · 0 movies · 0 series"_qs);
        QVERIFY(!m.hasCurrent());
        QVERIFY(!m.hasAccount());
        QVERIFY(!m.hasGuide());
        QCOMPARE(m.guideSubtitle(), u"This source has no guide"_qs);
        QCOMPARE(m.reloadGuide(), QString());
        QCOMPARE(m.checkTitle(), u"Check live channels"_qs);
        QVERIFY(!m.canCheck());
        QCOMPARE(m.hideDeadSubtitle(), u"Run a check first"_qs);
        QVERIFY(!m.showForget());
        QVERIFY(m.sources().isEmpty());
        QVERIFY(!m.showHelp());
        // Toggling the switch with nothing marked offline keeps the setting.
        m.setHideDead(true);
        QVERIFY(!f.settings->hideDead());
    }

    // One saved source, the current one: no " + n more", no help text, no switch on its tile.
    void oneSource() {
        test::StateFixture f;
        test::LoopbackServer web;
        addList(f, web, u"Home"_qs, 4);
        SourcePageModel m;
        m.setApp(f.app.get());
        m.setSettings(f.settings.get());
        QCOMPARE(m.currentTitle(), u"Home"_qs);
        QCOMPARE(m.currentType(), u"M3U"_qs);
        QCOMPARE(m.currentCounts(), u"4 channels · 0 movies · 0 series"_qs);
        QCOMPARE(tiles(m), QStringList{u"Home | M3U · main source | -"_qs});
        QVERIFY(!m.showHelp());
        QVERIFY(!m.hasAccount()); // a playlist has no provider account
        QVERIFY(!m.hasGuide());
        QCOMPARE(m.checkSubtitle(), u"Tests every channel and flags the ones that do not answer. 4 channels"_qs);
        QVERIFY(m.canCheck());
        // A filter that hides one channel.
        f.app->hideChannel(*f.app->shown()->live.at(0));
        QCOMPARE(m.currentCounts(), u"4 channels · 0 movies · 0 series · 1 hidden by filter"_qs);
    }

    // A current source with two extra sources of which one is no longer saved, and an extra that
    // failed to load: " + 1 more", the tiles' parts, the error on its own line.
    void extras() {
        test::LoopbackServer web;
        web.route(u"/Broken.m3u"_qs, test::Reply::status(500));
        web.route(u"/Second.m3u"_qs, test::Reply::text(playlist(web, u"Second"_qs, 2)));
        web.route(u"/Third.m3u"_qs, test::Reply::text(playlist(web, u"Third"_qs, 3)));
        test::StateFixture f(false);
        QStringList saved;
        for (const QString &name : {u"Second"_qs, u"Third"_qs, u"Broken"_qs})
            saved << QString::fromUtf8(dumpJson(test::m3uSource(name, web.url(u"/"_qs + name + u".m3u"_qs)).toJson()));
        f.store->setStringList(u"sources"_qs, saved);
        f.start();
        addList(f, web, u"Main"_qs, 5);
        SourcePageModel m;
        m.setApp(f.app.get());
        m.setSettings(f.settings.get());
        QCOMPARE(m.currentType(), u"M3U"_qs);
        waitTask(f.app->setExtraSource(u"Second"_qs, true));
        waitTask(f.app->setExtraSource(u"Gone"_qs, true)); // not saved: does not count
        f.settle();
        QCOMPARE(f.app->sourceCount(), 2);
        QCOMPARE(m.currentType(), u"M3U + 1 more"_qs);
        QCOMPARE(m.currentCounts(), u"7 channels · 0 movies · 0 series"_qs);
        QCOMPARE(tiles(m), (QStringList{u"Second | M3U · also in the library | on"_qs, u"Third | M3U | off"_qs,
                                        u"Broken | M3U | off"_qs, u"Main | M3U · main source | -"_qs}));
        QVERIFY(m.showHelp());
        for (const QVariant &v : m.sources()) QCOMPARE(v.toMap().value(u"lines"_qs).toInt(), 2);

        // An extra that cannot load: its tile ends with the error on a line of its own.
        m.setExtra(u"Broken"_qs, true);
        QTRY_VERIFY(f.app->extraErrors().find(u"Broken"_qs) != nullptr);
        f.settle();
        const QVariantMap broken = m.sources().at(2).toMap();
        QCOMPARE(broken.value(u"name"_qs).toString(), u"Broken"_qs);
        QVERIFY2(broken.value(u"subtitle"_qs).toString().startsWith(u"M3U · also in the library\nCould not load: "_qs),
                 qPrintable(broken.value(u"subtitle"_qs).toString()));
        QCOMPARE(broken.value(u"lines"_qs).toInt(), 3);
        QCOMPARE(m.currentType(), u"M3U + 2 more"_qs);
        // Switching an extra off takes it out of the library.
        m.setExtra(u"Second"_qs, false);
        QTRY_COMPARE(m.currentCounts(), u"5 channels · 0 movies · 0 series"_qs);
    }

    void usable_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<bool>("usable");
        QTest::newRow("xtream with its password") << int(SourceType::xtream) << u"http://h:8080"_qs << u"pw"_qs << true;
        QTest::newRow("xtream without a password") << int(SourceType::xtream) << u"http://h:8080"_qs << QString() << false;
        QTest::newRow("m3u without a password") << int(SourceType::m3u) << u"http://h/list.m3u"_qs << QString() << true;
        QTest::newRow("m3u, empty password parameter")
            << int(SourceType::m3u) << u"http://h/get.php?username=a&password=&type=m3u"_qs << QString() << false;
        QTest::newRow("m3u, password parameter at the end") << int(SourceType::m3u) << u"http://h/get.php?username=a&password="_qs
                                                            << QString() << false;
        QTest::newRow("m3u, user without a password") << int(SourceType::m3u) << u"http://ann:@h/list.m3u"_qs << QString()
                                                      << false;
        QTest::newRow("m3u, user then @") << int(SourceType::m3u) << u"http://ann@h/list.m3u"_qs << QString() << false;
        QTest::newRow("m3u with its password")
            << int(SourceType::m3u) << u"http://h/get.php?username=a&password=s3&type=m3u"_qs << QString() << true;
        QTest::newRow("m3u, user with a password") << int(SourceType::m3u) << u"http://ann:pw@h/list.m3u"_qs << QString() << true;
        QTest::newRow("one of several lines blank")
            << int(SourceType::m3u) << u"http://h/a.m3u\nhttp://h/get.php?username=a&password="_qs << QString() << false;
        QTest::newRow("demo") << int(SourceType::demo) << QString() << QString() << true;
    }
    void usable() {
        QFETCH(int, type);
        QFETCH(QString, url);
        QFETCH(QString, pass);
        QFETCH(bool, usable);
        QCOMPARE(sourcepage::usable(test::makeSource(u"S"_qs, SourceType(type), url, u"a"_qs, pass)), usable);
    }

    // A source saved without its password (it came from another device): the tile says so, a tap
    // asks for the password instead of activating it, and once entered the source is usable.
    void passwordNeeded() {
        test::FakeXtream xt(u"u"_qs, u"p"_qs);
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"News"}])");
        xt.setList(XtreamList::Live, xtreamLive(3));
        test::StateFixture f(false);
        f.store->setStringList(u"sources"_qs,
                               {QString::fromUtf8(dumpJson(test::xtreamSource(u"Den"_qs, xt.serverAddress(), u"u"_qs, QString()).toJson()))});
        f.start();
        SourcePageModel m;
        m.setApp(f.app.get());
        m.setSettings(f.settings.get());
        QCOMPARE(tiles(m), QStringList{u"Den | XTREAM · password needed on this device, tap to enter it | -"_qs});
        QCOMPARE(m.tapSource(u"Den"_qs), u"password"_qs);
        f.settle();
        QVERIFY(!f.app->current());
        m.setPassword(u"Den"_qs, QString()); // an empty field changes nothing
        QTRY_VERIFY(!m.sources().first().toMap().value(u"usable"_qs).toBool());
        m.setPassword(u"Den"_qs, u"p"_qs);
        QTRY_VERIFY(m.sources().first().toMap().value(u"usable"_qs).toBool());
        QCOMPARE(m.tapSource(u"Den"_qs), QString());
        QTRY_COMPARE(m.currentTitle(), u"Den"_qs);
        f.settle();
        QCOMPARE(m.currentCounts(), u"3 channels · 0 movies · 0 series"_qs);
    }

    // The provider account: the lines of the account facts, and the shield in accent2 from seven
    // days before the expiry on.
    void accountColour_data() {
        QTest::addColumn<int>("days"); // -1000: no expiry date
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QString>("expiryLine");
        QTest::newRow("no expiry") << -1000 << false << u"No expiry date"_qs;
        QTest::newRow("30 days left") << 30 << false << u"(in 30 days)"_qs;
        QTest::newRow("8 days left") << 8 << false << u"(in 8 days)"_qs;
        QTest::newRow("7 days left") << 7 << true << u"(in 7 days)"_qs;
        QTest::newRow("1 day left") << 1 << true << u"(in 1 day)"_qs;
        QTest::newRow("expired 2 days ago") << -2 << true << u"Expired on "_qs;
    }
    void accountColour() {
        QFETCH(int, days);
        QFETCH(bool, warn);
        QFETCH(QString, expiryLine);
        test::FakeXtream xt(u"u"_qs, u"p"_qs);
        xt.setSignIn(account(days == -1000 ? std::nullopt : std::optional(days)));
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"News"}])");
        xt.setList(XtreamList::Live, xtreamLive(5));
        test::StateFixture f;
        waitTask(f.app->addSource(test::xtreamSource(u"Den"_qs, xt.serverAddress(), u"u"_qs, u"p"_qs)));
        QVERIFY(f.settle());
        SourcePageModel m;
        m.setApp(f.app.get());
        m.setSettings(f.settings.get());
        QCOMPARE(m.currentType(), u"XTREAM"_qs);
        QVERIFY(m.hasAccount());
        const QStringList lines = m.accountText().split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), u"Active"_qs);
        QVERIFY2(lines.at(1).contains(expiryLine), qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), u"1 of 2 connections in use"_qs);
        QCOMPARE(m.accountWarn(), warn);
        // The provider's guide: the row can reload it, and says so at once.
        QVERIFY(m.hasGuide());
        QCOMPARE(m.guideSubtitle(), u"Download the programme guide again"_qs);
        QCOMPARE(m.reloadGuide(), u"Reloading the guide…"_qs);
        QTRY_VERIFY(!f.app->guideLoading());
        // Probed gently: the check row says why.
        QCOMPARE(m.checkSubtitle(),
                 u"Tests every channel and flags the ones that do not answer. 5 channels, two at a time because logins limit simultaneous streams"_qs);
    }

    // A playlist link of an Xtream provider loaded through its Xtream interface: named so, with the
    // account tile, and checked two at a time.
    void m3uThroughXtream() {
        test::FakeXtream xt(u"u"_qs, u"p"_qs);
        xt.setSignIn(account(3));
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"News"}])");
        xt.setList(XtreamList::Live, xtreamLive(4));
        test::StateFixture f;
        waitTask(f.app->addSource(
            test::m3uSource(u"Link"_qs, xt.server.url(u"/get.php?username=u&password=p&type=m3u_plus"_qs))));
        QVERIFY(f.settle());
        SourcePageModel m;
        m.setApp(f.app.get());
        m.setSettings(f.settings.get());
        QCOMPARE(m.currentType(), u"M3U link (using the provider's Xtream API)"_qs);
        QVERIFY(m.hasAccount());
        QVERIFY(m.accountWarn());
        QVERIFY(m.checkSubtitle().endsWith(u"4 channels, two at a time because logins limit simultaneous streams"_qs));
        QCOMPARE(tiles(m), QStringList{u"Link | M3U · main source | -"_qs});
    }

    // The check rows before, while and after a check, and after Stop.
    void checkRows() {
        test::StateFixture f;
        test::LoopbackServer web;
        addList(f, web, u"Home"_qs, 6, {2, 5}, {6});
        SourcePageModel m;
        m.setApp(f.app.get());
        m.setSettings(f.settings.get());
        QCOMPARE(m.checkTitle(), u"Check live channels"_qs);
        QVERIFY(!m.showForget());
        m.checkLive();
        QVERIFY(m.checking());
        QVERIFY(!m.showForget());
        QVERIFY(m.progressTitle().startsWith(u"Checking… "_qs));
        QVERIFY(m.progressTitle().endsWith(u" of 6"_qs));
        QTRY_COMPARE(m.progressOffline(), u"2 offline so far"_qs);
        QVERIFY(m.checking()); // the slow one holds it
        QVERIFY(m.progress() > 0 && m.progress() < 1);
        QTRY_VERIFY_WITH_TIMEOUT(!m.checking(), 15000);
        QCOMPARE(m.checkTitle(), u"Check live channels again"_qs);
        QCOMPARE(m.checkSubtitle(), u"Last check: 6 channels, 2 offline"_qs);
        QCOMPARE(m.hideDeadSubtitle(), u"Removes the 2 channels that failed the last check"_qs);
        QVERIFY(m.showForget());
        QCOMPARE(m.currentCounts(), u"6 channels · 0 movies · 0 series"_qs);
        // Hiding them: the library view loses the two, the counts say so.
        m.setHideDead(true);
        QVERIFY(f.settings->hideDead());
        QCOMPARE(m.currentCounts(), u"6 channels · 0 movies · 0 series · 2 hidden by filter"_qs);
        m.setHideDead(false);

        // Stop during a new check: what was done counts, the offline ones found before stay.
        m.checkLive();
        QTRY_VERIFY(f.app->checkDone() >= 5);
        QVERIFY(m.checking());
        QVERIFY(!m.showForget()); // absent while a check runs, even after an earlier one
        const int done = f.app->checkDone();
        m.stopCheck();
        QTRY_VERIFY_WITH_TIMEOUT(!m.checking(), 15000);
        QVERIFY(f.app->checkedCount() >= done);
        QCOMPARE(m.checkSubtitle(), u"Last check: "_qs + QString::number(f.app->checkedCount()) + u" channels, 2 offline"_qs);

        m.forgetCheck();
        QCOMPARE(m.checkTitle(), u"Check live channels"_qs);
        QCOMPARE(m.hideDeadSubtitle(), u"Run a check first"_qs);
        QVERIFY(!m.showForget());
    }

    // The check by keys: OK on its row hands the focus to Stop, which keeps it while the progress
    // moves on (every step notifies the page); Stop hands it back to the row.
    void checkByKeys() {
        test::StateFixture f;
        test::LoopbackServer web;
        addList(f, web, u"Home"_qs, 6, {2, 5}, {6});
        PageWindow w(f);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QTRY_COMPARE(w.focused(), u"reloadLibraryRow"_qs);
        QVERIFY(w.downTo(w.find(u"checkRow"_qs)));
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.focused(), u"stopCheckButton"_qs);
        QTRY_COMPARE(w.find(u"checkProgressOffline"_qs)->property("text").toString(), u"2 offline so far"_qs);
        QVERIFY(f.app->checking()); // the slow one holds it
        QCOMPARE(w.focused(), u"stopCheckButton"_qs);
        w.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f.app->checking(), 15000);
        QTRY_COMPARE(w.focused(), u"checkRow"_qs);
        // A change of the page's state (here the filter) leaves the focus where the user put it.
        w.key(Qt::Key_Down);
        QTRY_COMPARE(w.focused(), u"hideDeadRow"_qs);
        f.settings->set(u"hideDead"_qs, Json(true));
        f.settle();
        QCOMPARE(w.focused(), u"hideDeadRow"_qs);
    }

    // Removing the current source empties the library; the setup screen then shows.
    void removeCurrent() {
        test::StateFixture f;
        test::LoopbackServer web;
        addList(f, web, u"Other"_qs, 1);
        addList(f, web, u"Home"_qs, 2);
        SourcePageModel m;
        m.setApp(f.app.get());
        m.setSettings(f.settings.get());
        m.remove(u"Home"_qs);
        QTRY_VERIFY(!f.app->current());
        QCOMPARE(m.currentTitle(), u"None"_qs);
        QCOMPARE(tiles(m), QStringList{u"Other | M3U | -"_qs});
        QVERIFY(!f.secrets.contents().contains(AppState::kSecretPrefix + u"Home"_qs));
    }

    // The page by keys: the first control focused on arrival, a source made the main one, the
    // removal asked first (Cancel keeps it), a missing password asked for.
    void keys() {
        test::StateFixture f;
        test::LoopbackServer web;
        addList(f, web, u"Other"_qs, 2);
        addList(f, web, u"Home"_qs, 3);
        f.app->hideChannel(*f.app->shown()->live.at(0));
        PageWindow w(f);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        QTRY_COMPARE(w.focused(), u"reloadLibraryRow"_qs);
        const QStringList rows = test::settingsRows(w.page);
        QCOMPARE(rows.mid(0, 5),
                 (QStringList{u"# Current source"_qs,
                              u"Home | M3U / 3 channels · 0 movies · 0 series · 1 hidden by filter"_qs,
                              u"Reload library | Fetch channels, movies and series again"_qs,
                              u"Clear saved library | The library is saved on this device so the next start is quick. "
                              u"The next start loads from the provider again."_qs,
                              u"Reload TV guide | This source has no guide | disabled"_qs}));
        QVERIFY(rows.contains(u"Hide offline channels | Run a check first | off"_qs));
        QVERIFY(!rows.contains(u"Forget check results | Shows every channel again"_qs));

        // Down to the other source's tile; OK makes it the main source.
        QQuickItem *other = w.find(u"savedSource_Other"_qs);
        QVERIFY(other);
        QQuickItem *otherRow = PageWindow::findIn(other, u"savedSourceRow"_qs);
        QVERIFY(w.downTo(otherRow));
        w.key(Qt::Key_Return);
        QTRY_COMPARE(f.app->currentName(), u"Other"_qs);
        f.settle();

        // Remove on Home's tile: the question first; Cancel (focused) keeps it.
        QQuickItem *home = w.find(u"savedSource_Home"_qs);
        QVERIFY(home);
        QQuickItem *remove = PageWindow::findIn(home, u"removeSource"_qs);
        remove->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheets(), 1);
        QTRY_COMPARE(w.focused(), u"cancelButton"_qs);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheets(), 0);
        QCOMPARE(f.app->sources().size(), 2);
        remove = PageWindow::findIn(w.find(u"savedSource_Home"_qs), u"removeSource"_qs);
        remove->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheets(), 1);
        w.key(Qt::Key_Right);
        QTRY_COMPARE(w.focused(), u"confirmButton"_qs);
        w.key(Qt::Key_Return);
        QTRY_COMPARE(f.app->sources().size(), 1);
        QCOMPARE(f.app->sources().first().name, u"Other"_qs);
    }

    void keysPassword() {
        test::FakeXtream xt(u"u"_qs, u"p"_qs);
        xt.setList(XtreamList::LiveCategories, R"([{"category_id":"1","category_name":"News"}])");
        xt.setList(XtreamList::Live, xtreamLive(2));
        test::StateFixture f(false);
        f.store->setStringList(u"sources"_qs,
                               {QString::fromUtf8(dumpJson(test::xtreamSource(u"Den"_qs, xt.serverAddress(), u"u"_qs, QString()).toJson()))});
        f.start();
        PageWindow w(f);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        // No current source: Reload library cannot take the focus; the switch holds it.
        QTRY_COMPARE(w.focused(), u"hideDeadRow"_qs);
        QVERIFY(test::settingsRows(w.page).contains(u"Reload library | Fetch channels, movies and series again | disabled"_qs));
        QQuickItem *den = PageWindow::findIn(w.find(u"savedSource_Den"_qs), u"savedSourceRow"_qs);
        QVERIFY(w.downTo(den));
        // No switch on a tile while there is no current source.
        QVERIFY(!PageWindow::findIn(w.find(u"savedSource_Den"_qs), u"extraSwitch"_qs)->isVisible());
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheets(), 1);
        QQuickItem *title = w.find(u"sourcePasswordTitle"_qs);
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), u"Password for \"Den\""_qs);
        QQuickItem *field = w.find(u"sourcePasswordField"_qs);
        field->setProperty("text", u"p"_qs);
        QQuickItem *save = w.find(u"saveButton"_qs);
        save->forceActiveFocus();
        w.key(Qt::Key_Return);
        QTRY_COMPARE(w.sheets(), 0);
        QTRY_VERIFY(!f.app->sourceNeedsPassword(f.app->sources().first()));
        // With no current source, the source whose password was given becomes the current one.
        QTRY_VERIFY(f.app->current() && f.app->current()->name == u"Den"_qs);
    }
};

QTEST_MAIN(TestSettingsSource)
#include "tst_settings_source.moc"
