// The companion tab in the real window under a virtual X display, with Qt WebEngine showing pages
// of a loopback server: the service's own links stay in the view, links to another port, another
// host or a new window reach the browser, links to files, shares and mail go nowhere, and the view
// stays on its page each time; Back goes back in the view while it can and then belongs to the
// shell; Reload returns to the start address; a port where nothing listens gives the failure card
// until Try again finds a server there.
#include "app_window.h"
#include "recording_browser.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "support/loopback_server.h"
#include "util/wait.h"

#include <QDesktopServices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

constexpr int kWait = 30000; // a page load of a software-drawn web view on a loaded machine

// A page of the service: its links are blocks 60 pixels high, 70 apart from the top, so that a
// click lands on the n-th one at y = 70 n + 30. Once the page has drawn, its title is "ready" and its
// path.
QByteArray page(const QString &heading, const QList<std::pair<QString, QString>> &links) {
    QString html = QStringLiteral("<!doctype html><html><head><meta charset='utf-8'><style>"
                                  "body{margin:0;background:#223;color:#fff;font:20px sans-serif}"
                                  "a{display:block;height:60px;margin:0 0 10px 0;background:#446;color:#fff}"
                                  "</style></head><body>");
    for (const auto &[href, attributes] : links)
        html += QStringLiteral("<a href='%1' %2>%1</a>").arg(href, attributes);
    html += QStringLiteral("<h1>%1</h1><script>requestAnimationFrame(() => requestAnimationFrame(() =>"
                           " { document.title = 'ready ' + location.pathname }))</script></body></html>")
                .arg(heading);
    return html.toUtf8();
}

// Stands for the programs of the desktop that open network shares and mail addresses.
class DesktopHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    DesktopHandler() {
        for (const char *scheme : {"smb", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~DesktopHandler() override {
        for (const char *scheme : {"smb", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestPellixView : public QObject {
    Q_OBJECT

    RecordingBrowser m_browser; // the process's launcher before the window starts
    DesktopHandler m_desktop;
    AppWindow m_win;
    LoopbackServer m_server;
    quint16 m_otherPort = 0;
    bool m_slow = false;
    int m_fresh = 0;

    QQuickWindow *window() const { return m_win.window(); }
    QQuickItem *find(const QString &name) const { return m_win.find(name); }
    QObject *shellState() const {
        QQuickItem *shell = find(QStringLiteral("shellScreen"));
        return shell ? shell->property("shellState").value<QObject *>() : nullptr;
    }
    int tab() const { return shellState() ? shellState()->property("tab").toInt() : -1; }
    void select(int t) { QMetaObject::invokeMethod(shellState(), "select", Q_ARG(int, t)); }
    QObject *pellix() const {
        QQuickItem *screen = find(QStringLiteral("pellixScreen"));
        return screen ? screen->property("pellix").value<QObject *>() : nullptr;
    }
    QQuickItem *view() const { return find(QStringLiteral("pellixView")); }
    QUrl viewUrl() const { return view() ? view()->property("url").toUrl() : QUrl(); }
    bool showing(const QString &path) const {
        return view() && view()->isVisible() && viewUrl().adjusted(QUrl::RemoveQuery) == m_server.url(path) &&
               view()->property("title").toString() == u"ready " + path && !view()->property("loading").toBool();
    }
    QString focused() const {
        QQuickItem *item = window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // A click on the n-th link of the page on view.
    void clickLink(int n) {
        const QPointF at = view()->mapToScene(QPointF(40, 70 * n + 30));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }
    void click(const QString &name) {
        QQuickItem *item = find(name);
        QVERIFY2(item && item->isVisible(), qPrintable(name));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // The tab shown again (its set-up reads the setting), on its start page.
    void showTab() {
        select(0);
        QTRY_COMPARE(tab(), 0);
        select(8);
        QTRY_COMPARE(tab(), 8);
        QTRY_VERIFY(pellix());
    }
    void backToStart() {
        if (!showing(QStringLiteral("/"))) QMetaObject::invokeMethod(pellix(), "retry");
        QTRY_VERIFY_WITH_TIMEOUT(showing(QStringLiteral("/")), kWait);
        m_browser.opened.clear();
    }

private Q_SLOTS:
    void initTestCase() {
        m_otherPort = closedPort();
        const QString self = m_server.base();
        m_server.route(QStringLiteral("/"), [this, self](const RecordedRequest &) {
            Reply r = Reply::text(page(QStringLiteral("Start"),
                                       {{QStringLiteral("/second"), {}},
                                        {QStringLiteral("http://127.0.0.1:%1/other").arg(m_otherPort), {}},
                                        {QStringLiteral("http://localhost:%1/elsewhere").arg(m_server.port()), {}},
                                        {QStringLiteral("file:///etc/hostname"), {}},
                                        {self + QStringLiteral("/second"), QStringLiteral("target='_blank'")},
                                        {QStringLiteral("https://www.example.org/new"),
                                         QStringLiteral("target='_blank'")},
                                        {QStringLiteral("smb://server/share"), {}},
                                        {QStringLiteral("mailto:someone@example.org"), {}}}),
                                  "text/html; charset=utf-8");
            if (m_slow) r.delayHead(std::chrono::milliseconds(1500));
            return r;
        });
        m_server.route(QStringLiteral("/second"),
                       Reply::text(page(QStringLiteral("Second"), {{QStringLiteral("/"), {}}}),
                                   "text/html; charset=utf-8"));

        QVERIFY(m_win.start({.playerEngine = false}));
        waitTask(m_win.app().addSource(AppState::demoSource()));
        QTRY_VERIFY(shellState());
        m_win.settings().set(QStringLiteral("pellixUrl"), Json(m_server.url(QStringLiteral("/")).toString().toStdString()));
        QTRY_VERIFY(m_win.app().pellixVisible());
        showTab();
        QTRY_VERIFY_WITH_TIMEOUT(showing(QStringLiteral("/")), kWait);
    }

    void cleanupTestCase() { m_win.stop(); }

    // On arrival the first enabled button of the toolbar has the focus: Back is off on the first page.
    void arrivalFocusesTheToolbar() {
        QTRY_COMPARE(focused(), QStringLiteral("pellixReload"));
        QVERIFY(!find(QStringLiteral("pellixBack"))->isEnabled());
    }

    void linksFollowTheRules_data() {
        QTest::addColumn<int>("link");
        QTest::addColumn<QString>("opened"); // what the browser gets ({other}, {self}: the ports); empty: nothing
        QTest::addColumn<QString>("shown");  // the page the view then shows
        QTest::newRow("own page") << 0 << "" << "/second";
        QTest::newRow("other port") << 1 << "http://127.0.0.1:{other}/other"
                                    << "/";
        QTest::newRow("other host") << 2 << "http://localhost:{self}/elsewhere"
                                    << "/";
        QTest::newRow("own page in a new window") << 4 << ""
                                                  << "/second";
        QTest::newRow("elsewhere in a new window") << 5 << "https://www.example.org/new"
                                                   << "/";
    }
    void linksFollowTheRules() {
        QFETCH(int, link);
        QFETCH(QString, opened);
        QFETCH(QString, shown);
        backToStart();
        clickLink(link);
        if (opened.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(showing(shown), kWait);
            QVERIFY(m_browser.opened.isEmpty());
        } else {
            const QUrl expected(QString(opened)
                                    .replace(QStringLiteral("{other}"), QString::number(m_otherPort))
                                    .replace(QStringLiteral("{self}"), QString::number(m_server.port())));
            QTRY_VERIFY_WITH_TIMEOUT(!m_browser.opened.isEmpty(), kWait);
            QCOMPARE(m_browser.opened, QList<QUrl>{expected});
            QTRY_VERIFY(showing(shown));
        }
    }

    // A link to a local file, a network share or a mail address goes nowhere: not in the view, not
    // to the browser, not to another program of the desktop. A later link still finds the view on
    // its page and the browser with that link alone.
    void otherSchemesGoNowhere_data() {
        QTest::addColumn<int>("link");
        QTest::newRow("file") << 3;
        QTest::newRow("network share") << 6;
        QTest::newRow("mail") << 7;
    }
    void otherSchemesGoNowhere() {
        QFETCH(int, link);
        backToStart();
        m_desktop.opened.clear();
        clickLink(link);
        clickLink(1);
        QTRY_VERIFY_WITH_TIMEOUT(!m_browser.opened.isEmpty(), kWait);
        QCOMPARE(m_browser.opened,
                 QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:%1/other").arg(m_otherPort))});
        QCOMPARE(m_desktop.opened, QList<QUrl>{});
        QTRY_VERIFY(showing(QStringLiteral("/")));
    }

    // After one page inside the service, the first Back goes back in the view and the next reaches
    // the shell (whose guard, in this layout, returns Home); from the keys inside the page as from
    // the toolbar.
    void backGoesBackInTheViewThenToTheShell_data() {
        QTest::addColumn<bool>("fromPage");
        QTest::newRow("focus in the page") << true;
        QTest::newRow("focus on the toolbar") << false;
    }
    void backGoesBackInTheViewThenToTheShell() {
        QFETCH(bool, fromPage);
        m_win.settings().set(QStringLiteral("layout"), Json("cable"));
        // A new start address: a new view, with no history.
        m_win.settings().set(QStringLiteral("pellixUrl"),
                             Json(m_server.url(QStringLiteral("/?fresh=%1").arg(++m_fresh)).toString().toStdString()));
        showTab();
        QTRY_VERIFY_WITH_TIMEOUT(showing(QStringLiteral("/")), kWait);
        QVERIFY(!pellix()->property("canGoBack").toBool());
        clickLink(0);
        QTRY_VERIFY_WITH_TIMEOUT(showing(QStringLiteral("/second")), kWait);
        QTRY_VERIFY(pellix()->property("canGoBack").toBool());
        QVERIFY(find(QStringLiteral("pellixBack"))->isEnabled());
        if (fromPage)
            QTRY_VERIFY(view()->hasActiveFocus());
        else
            find(QStringLiteral("pellixOpen"))->forceActiveFocus();

        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(showing(QStringLiteral("/")), kWait);
        QCOMPARE(tab(), 8);
        QTRY_VERIFY(!pellix()->property("canGoBack").toBool());

        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE(tab(), 0);
        m_win.settings().set(QStringLiteral("layout"), Json("marquee"));
        showTab();
    }

    // Down from the toolbar enters the page; an arrow the page cannot use (Up on a page that does
    // not scroll) leaves it for the toolbar.
    void arrowsMoveBetweenToolbarAndPage() {
        backToStart();
        clickLink(0);
        QTRY_VERIFY_WITH_TIMEOUT(showing(QStringLiteral("/second")), kWait);
        find(QStringLiteral("pellixReload"))->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_Down);
        QTRY_VERIFY(view()->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Up);
        QTRY_VERIFY(focused() == u"pellixBack" || focused() == u"pellixReload");
    }

    // Reload after a page inside the service returns to the start address; the progress line shows
    // while it loads and goes when it has loaded.
    void reloadReturnsToTheStart() {
        backToStart();
        clickLink(0);
        QTRY_VERIFY_WITH_TIMEOUT(showing(QStringLiteral("/second")), kWait);
        QVERIFY(!find(QStringLiteral("pellixProgress"))->isVisible());
        m_slow = true;
        click(QStringLiteral("pellixReload"));
        QTRY_VERIFY(find(QStringLiteral("pellixProgress"))->isVisible());
        m_slow = false;
        QTRY_VERIFY_WITH_TIMEOUT(showing(QStringLiteral("/")), kWait);
        QTRY_VERIFY(!find(QStringLiteral("pellixProgress"))->isVisible());
    }

    // A port where nothing listens: the failure card in place of the view, the toolbar kept; once a
    // server answers there, Try again shows its page.
    void aRefusedPortShowsTheFailureCard() {
        const quint16 port = closedPort();
        m_win.settings().set(QStringLiteral("pellixUrl"),
                             Json(QStringLiteral("http://127.0.0.1:%1/").arg(port).toStdString()));
        showTab();
        QTRY_VERIFY_WITH_TIMEOUT(find(QStringLiteral("pellixFailed")) && find(QStringLiteral("pellixFailed"))->isVisible(),
                                 kWait);
        QVERIFY(!view()->isVisible());
        QVERIFY(find(QStringLiteral("pellixToolbar"))->isVisible());
        QVERIFY(!find(QStringLiteral("pellixProgress"))->isVisible());

        LoopbackServer late(QHostAddress::LocalHost, port);
        late.route(QStringLiteral("/"), Reply::text(page(QStringLiteral("Late"), {}), "text/html; charset=utf-8"));
        click(QStringLiteral("pellixFailedButton"));
        QTRY_VERIFY_WITH_TIMEOUT(view()->isVisible() && viewUrl() == late.url(QStringLiteral("/")) &&
                                     view()->property("title").toString() == u"ready /",
                                 kWait);
        QVERIFY(!find(QStringLiteral("pellixFailed"))->isVisible());
    }
};

QTEST_MAIN(TestPellixView)
#include "tst_pellix_view.moc"
