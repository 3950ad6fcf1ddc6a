// The companion tab's state without a web view: the address taken from the setting at set-up, where
// each navigation of the view may go (and what the browser is given), the flags the view's reports
// set, Reload and Open going to the start address, and the Back claim that lets a shown tab take
// Back for itself.
#include "app_setup.h"
#include "app_state_fixture.h"
#include "back_claim.h"
#include "pellix_rules.h"
#include "pellix_state.h"
#include "picks/companion.h"
#include "recording_browser.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using namespace kv::test;
using pellix::Frame;
using pellix::Route;

Q_DECLARE_METATYPE(kv::pellix::Frame)
Q_DECLARE_METATYPE(kv::pellix::Route)

namespace {

void setUrl(StateFixture &f, const QString &url) {
    f.settings->set(QStringLiteral("pellixUrl"), Json(url.toStdString()));
}

// A state set up over the setting.
struct Tab {
    StateFixture f;
    RecordingBrowser browser;
    PellixState st;
    explicit Tab(const QString &url) {
        setUrl(f, url);
        st.setSettings(f.settings.get());
        st.setUp();
    }
};

} // namespace

class TestPellix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addressFromTheSetting_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("address"); // empty: the no-address card
        QTest::newRow("blank: the built-in address") << "  " << QString::fromLatin1(kPellixDefaultUrl);
        QTest::newRow("no scheme: https") << "pellix.example.org/app" << "https://pellix.example.org/app";
        QTest::newRow("http away from this machine") << "http://pellix.example.org" << "";
        QTest::newRow("http on localhost with a port") << "http://localhost:8080/" << "http://localhost:8080/";
        QTest::newRow("http on the loopback address") << "http://127.0.0.1:9000" << "http://127.0.0.1:9000";
        QTest::newRow("not an address") << "https://exa mple.org" << "";
    }
    void addressFromTheSetting() {
        QFETCH(QString, setting);
        QFETCH(QString, address);
        Tab tab(setting);
        QCOMPARE(tab.st.address().toString(), address);
        QCOMPARE(tab.st.hasAddress(), !address.isEmpty());
        // One web view for a usable address, at that address; none without.
        QCOMPARE(tab.st.views(), address.isEmpty() ? QStringList{} : QStringList{address});
        // Nothing was handed to the browser by setting up.
        QVERIFY(tab.browser.opened.isEmpty());
    }

    // The setting is read at set-up only: a change shows at the next set-up, with a new view at the
    // new address; a set-up that finds the same address keeps the view where it is.
    void aChangedAddressTakesEffectAtTheNextSetUp() {
        Tab tab(QStringLiteral("http://127.0.0.1:9000/"));
        tab.st.loadFinished(true);
        QSignalSpy replaced(&tab.st, &PellixState::addressChanged);

        setUrl(tab.f, QStringLiteral("http://localhost:9001/"));
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(tab.st.address(), QUrl(QStringLiteral("http://127.0.0.1:9000/")));

        tab.st.setUp();
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(tab.st.views(), QStringList{QStringLiteral("http://localhost:9001/")});
        // The new view starts loading, with no page to go back to.
        QVERIFY(tab.st.loading());
        QVERIFY(!tab.st.canGoBack());

        tab.st.loadFinished(true);
        tab.st.setUp();
        QCOMPARE(replaced.count(), 1);
        QVERIFY(tab.st.canGoBack());

        // An address that became unusable: the card, no view.
        setUrl(tab.f, QStringLiteral("http://pellix.example.org"));
        tab.st.setUp();
        QVERIFY(!tab.st.hasAddress());
        QCOMPARE(tab.st.views(), QStringList{});
    }

    void navigation_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<Route>("route");
        const QString own = QStringLiteral("https://pellix.example.org/");
        QTest::newRow("own page") << own + "films?q=a" << Frame::main << Route::stay;
        QTest::newRow("own page, default port written") << "https://pellix.example.org:443/x" << Frame::main
                                                        << Route::stay;
        QTest::newRow("same host, other port") << "https://pellix.example.org:8443/" << Frame::main
                                               << Route::browser;
        QTest::newRow("other host") << "https://www.example.org/film" << Frame::main << Route::browser;
        QTest::newRow("other host over http") << "http://www.example.org/" << Frame::main << Route::browser;
        QTest::newRow("sub-domain is another host") << "https://a.pellix.example.org/" << Frame::main
                                                    << Route::browser;
        QTest::newRow("file") << "file:///etc/passwd" << Frame::main << Route::refuse;
        QTest::newRow("file on a host") << "file://server/share/x" << Frame::main << Route::refuse;
        QTest::newRow("smb") << "smb://server/share" << Frame::main << Route::refuse;
        QTest::newRow("mail") << "mailto:a@example.org" << Frame::main << Route::refuse;
        QTest::newRow("script") << "javascript:alert(1)" << Frame::main << Route::refuse;
        QTest::newRow("browser page") << "chrome://settings" << Frame::main << Route::refuse;
        QTest::newRow("ftp on the service's host and port") << "ftp://pellix.example.org:443/" << Frame::main
                                                            << Route::refuse;
        QTest::newRow("cannot be read") << "https://exa mple.org/" << Frame::main << Route::refuse;
        QTest::newRow("empty") << "" << Frame::main << Route::refuse;
        QTest::newRow("no scheme") << "//www.example.org/" << Frame::main << Route::refuse;
        QTest::newRow("web address without a host") << "https:///x" << Frame::main << Route::refuse;
        QTest::newRow("about blank") << "about:blank" << Frame::main << Route::stay;
        QTest::newRow("data page") << "data:text/html,<p>hi" << Frame::main << Route::refuse;
        QTest::newRow("blob page") << "blob:https://pellix.example.org/1-2" << Frame::main << Route::refuse;
        QTest::newRow("data frame") << "data:text/html,<p>hi" << Frame::sub << Route::stay;
        QTest::newRow("blob frame") << "blob:https://pellix.example.org/1-2" << Frame::sub << Route::stay;
        QTest::newRow("frame of another site") << "https://video.example.net/embed/1" << Frame::sub << Route::stay;
        QTest::newRow("file frame") << "file:///etc/passwd" << Frame::sub << Route::refuse;
        QTest::newRow("new window, own page") << own + "a" << Frame::newWindow << Route::stay;
        QTest::newRow("new window elsewhere") << "https://www.example.org/" << Frame::newWindow
                                              << Route::browser;
        QTest::newRow("new window, file") << "file:///etc/passwd" << Frame::newWindow << Route::refuse;
        QTest::newRow("new window, blank") << "about:blank" << Frame::newWindow << Route::refuse;
        QTest::newRow("new window, data") << "data:text/html,x" << Frame::newWindow << Route::refuse;
    }
    void navigation() {
        QFETCH(QString, target);
        QFETCH(Frame, frame);
        QFETCH(Route, route);
        const QUrl companion(QStringLiteral("https://pellix.example.org/"));
        QCOMPARE(pellix::route(companion, QUrl(target), frame), route);

        // The state answers the view, and hands the browser exactly the addresses routed there.
        Tab tab(companion.toString());
        const bool goesOn = frame == Frame::newWindow ? tab.st.newWindow(QUrl(target))
                                                      : tab.st.navigate(QUrl(target), frame == Frame::main);
        QCOMPARE(goesOn, route == Route::stay);
        QCOMPARE(tab.browser.opened, route == Route::browser ? QList<QUrl>{QUrl(target)} : QList<QUrl>{});
    }

    void aLocalServiceKeepsItsPortApart() {
        Tab tab(QStringLiteral("http://localhost:8080/"));
        QVERIFY(tab.st.navigate(QUrl(QStringLiteral("http://localhost:8080/p")), true));
        QVERIFY(!tab.st.navigate(QUrl(QStringLiteral("http://localhost/p")), true));
        QVERIFY(!tab.st.navigate(QUrl(QStringLiteral("http://127.0.0.1:8080/p")), true));
        QCOMPARE(tab.browser.opened, (QList<QUrl>{QUrl(QStringLiteral("http://localhost/p")),
                                                  QUrl(QStringLiteral("http://127.0.0.1:8080/p"))}));
    }

    // What the view reports sets the flags; Reload and Try again clear a failure and load the start
    // address again; Open hands the start address, not the page on view, to the browser.
    void viewReportsAndActions() {
        Tab tab(QStringLiteral("http://127.0.0.1:9000/start"));
        QSignalSpy loads(&tab.st, &PellixState::loadRequested);
        QSignalSpy backs(&tab.st, &PellixState::backRequested);
        QVERIFY(tab.st.loading());
        QVERIFY(!tab.st.failed());

        tab.st.loadFinished(false);
        QVERIFY(!tab.st.loading());
        QVERIFY(tab.st.navigate(QUrl(QStringLiteral("http://127.0.0.1:9000/second")), true));
        tab.st.loadStarted();
        QVERIFY(tab.st.loading());
        tab.st.loadFinished(true);
        QVERIFY(tab.st.canGoBack());

        tab.st.back();
        QCOMPARE(backs.count(), 1);
        tab.st.loadFinished(false);
        QVERIFY(!tab.st.canGoBack());
        // A page that moves by script changes the history without a load.
        tab.st.historyChanged(true);
        QVERIFY(tab.st.canGoBack());

        tab.st.loadStarted();
        tab.st.loadFailed();
        QVERIFY(tab.st.failed());
        QVERIFY(!tab.st.loading());

        tab.st.retry();
        QVERIFY(!tab.st.failed());
        QVERIFY(tab.st.loading());
        QCOMPARE(loads.count(), 1);
        QCOMPARE(loads.at(0).at(0).toUrl(), QUrl(QStringLiteral("http://127.0.0.1:9000/start")));

        tab.st.open();
        QCOMPARE(tab.browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9000/start"))});
    }

    void withoutAnAddressNothingHappens() {
        Tab tab(QStringLiteral("http://pellix.example.org/"));
        QSignalSpy loads(&tab.st, &PellixState::loadRequested);
        QSignalSpy backs(&tab.st, &PellixState::backRequested);
        tab.st.retry();
        tab.st.back();
        tab.st.open();
        QVERIFY(!tab.st.navigate(QUrl(QStringLiteral("https://www.example.org/")), true));
        QCOMPARE(loads.count(), 0);
        QCOMPARE(backs.count(), 0);
        QVERIFY(tab.browser.opened.isEmpty());
    }

    void backClaim_data() {
        QTest::addColumn<bool>("claims");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("taken");
        QTest::newRow("claimed, shown") << true << true << true;
        QTest::newRow("not claimed") << false << true << false;
        QTest::newRow("claimed, hidden") << true << false << false;
    }
    void backClaim() {
        QFETCH(bool, claims);
        QFETCH(bool, visible);
        QFETCH(bool, taken);
        linkQmlModules();
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Kestrovane.Routing
            Item {
                property bool claims
                property int told: 0
                BackClaim.active: claims
                BackClaim.onTaken: told++
            })",
                          QUrl(QStringLiteral("qrc:/tst_pellix/Page.qml")));
        std::unique_ptr<QObject> object(component.create());
        auto *page = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(page, qPrintable(component.errorString()));
        page->setProperty("claims", claims);
        page->setVisible(visible);
        QCOMPARE(BackClaim::offer(page), taken);
        QCOMPARE(page->property("told").toInt(), taken ? 1 : 0);

        // A page that never claimed, and no page at all, take nothing.
        QQuickItem plain;
        QVERIFY(!BackClaim::offer(&plain));
        QVERIFY(!BackClaim::offer(nullptr));
    }
};

QTEST_MAIN(TestPellix)
#include "tst_pellix.moc"
