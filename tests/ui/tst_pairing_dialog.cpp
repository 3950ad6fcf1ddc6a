// The "Set up from your phone" dialog: its flow (starting, running, failed, expired and started
// again, the first provider only, the question before replacing a saved one, the server stopped
// however the dialog goes, also while it was still starting) and the dialog itself in a window
// over real loopback sockets.
#include "app_state_fixture.h"
#include "pairing_flow.h"
#include "qml/quick_setup.h"
#include "qr_code_item.h"
#include "util/json.h"
#include "util/wait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QUrl>
#include <QtTest>
#include <qcorosignal.h>

using namespace kv;
using namespace std::chrono_literals;

namespace {

// Posts one form to the pairing page on its own connection and gathers the answer.
class Sender : public QObject {
public:
    // Builds the form body by percent-encoding each key and value and joining the pairs with '&'.
    // For example, {"pin","12"},{"type","m3u"} becomes "pin=12&type=m3u". It starts connecting at
    // once, so the caller must run the event loop (as QTRY does) until done turns true.
    Sender(const QString &address, const QList<std::pair<QString, QString>> &fields) {
        QByteArrayList pairs;
        for (const auto &[k, v] : fields) pairs << QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
        const QByteArray body = pairs.join('&');
        // Content-Length counts the bytes of the encoded body; for "pin=12&type=m3u" that is 6 + 9
        // = 15. The request carries only the request line, that header and the body.
        const QByteArray request = "POST /add HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) +
                                   "\r\n\r\n" + body;
        // The request is written only once the connection is up; the lambda holds its own copy of
        // the bytes because the constructor's locals are gone by then.
        connect(&socket, &QTcpSocket::connected, this, [this, request] { socket.write(request); });
        // The answer can come in several pieces, so each readyRead appends to what was gathered
        // before.
        connect(&socket, &QTcpSocket::readyRead, this, [this] { reply += socket.readAll(); });
        // A normal end of the exchange: the server closed the connection after answering.
        connect(&socket, &QTcpSocket::disconnected, this, [this] { done = true; });
        connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            // A remote close is followed by disconnected, which sets done anyway; any other error,
            // such as a refused connection that never reaches disconnected, ends the wait here.
            if (e != QAbstractSocket::RemoteHostClosedError) done = true;
        });
        const QUrl url(address);
        socket.connectToHost(url.host(), quint16(url.port()));
    }
    // Reads characters 9 to 11 of the status line, e.g. "HTTP/1.1 200 OK" gives 200; a reply too
    // short or not numeric gives 0.
    int status() const { return reply.mid(9, 3).toInt(); }

    // Every handler above is connected with this object as context, so the handlers go away with
    // the Sender.
    QTcpSocket socket;
    QByteArray reply;
    // Polled by the tests; once true, reply holds all that arrived.
    bool done = false;
};

// No user or pass fields are sent, which is why a finished m3u record has both as empty strings.
QList<std::pair<QString, QString>> m3uForm(const QString &pin, const QString &name, const QString &url) {
    return {{"pin", pin}, {"type", "m3u"}, {"name", name}, {"url", url}};
}

// Whether anything still answers at the address.
bool answers(const QString &address) {
    // A fresh connection each call, closed when the probe goes out of scope at return.
    QTcpSocket probe;
    const QUrl url(address);
    probe.connectToHost(url.host(), quint16(url.port()));
    bool connected = false, failed = false;
    QObject::connect(&probe, &QTcpSocket::connected, [&] { connected = true; });
    QObject::connect(&probe, &QTcpSocket::errorOccurred, [&] { failed = true; });
    // Waits up to ten seconds for either outcome; a timeout also counts as nothing answering.
    QTest::qWaitFor([&] { return connected || failed; }, 10000);
    return connected;
}

// Holds a start back until it is let go.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Emitting it resumes every gatedStart that is waiting on this gate.
    void opened();
};

// The real start, once the gate opened; the session it made is kept in `started`.
QCoro::Task<std::shared_ptr<PairingSession>> gatedStart(Gate *gate, std::shared_ptr<std::shared_ptr<PairingSession>> started,
                                                        std::optional<QString> host, std::chrono::milliseconds lifetime) {
    // Suspends here until the gate opens, so the flow stays in "starting" for as long as the test
    // wants.
    auto waiting = qCoro(gate, &Gate::opened);
    co_await waiting;
    // The real start runs only after the gate, with the host and lifetime the flow handed to its
    // starter.
    auto starting = startPairing(host, lifetime);
    std::shared_ptr<PairingSession> s = co_await starting;
    *started = s;
    co_return s;
}

} // namespace

// Server start, incoming forms and expiry all arrive through the event loop, so the slots wait
// with the QTRY macros rather than checking at once.
class TestPairingDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<PairingFlow> flowOn(const QString &host, int lifetimeMs = 600000) {
        // A lifetime of 600000 ms is ten minutes, which is why a fresh start shows about 600
        // seconds left.
        auto flow = std::make_unique<PairingFlow>();
        flow->setHost(host);
        flow->setLifetimeMs(lifetimeMs);
        return flow;
    }

private Q_SLOTS:
    void initTestCase() { test::prepareQuickTest(); }

    // Starting, then running with the server's address and PIN; two forms one after the other end
    // the flow with the first one only, and the server stops.
    void firstSourceOnly() {
        auto flow = flowOn(QStringLiteral("127.0.0.1"));
        QSignalSpy finished(flow.get(), &PairingFlow::finished);
        // The start is asynchronous: the state passes through "starting" before "running".
        flow->start();
        QTRY_COMPARE(flow->state(), QStringLiteral("running"));
        const QString address = flow->address(), pin = flow->pin();
        QVERIFY(address.startsWith(u"http://127.0.0.1:"));
        QCOMPARE(pin.size(), 4);
        // Right after a start with 600 seconds of life, the count is 600; the lower bound of 590
        // leaves ten seconds for the start to settle.
        QVERIFY(flow->secondsLeft() > 590 && flow->secondsLeft() <= 600);
        // Both forms go out at once on separate connections, so which one arrives first is not
        // fixed; hence either name is accepted below.
        Sender one(address, m3uForm(pin, QStringLiteral("One"), QStringLiteral("http://a/list.m3u")));
        Sender two(address, m3uForm(pin, QStringLiteral("Two"), QStringLiteral("http://b/list.m3u")));
        // The second Sender still ends, with an answer or a closed connection, after the first
        // form has finished the flow.
        QTRY_VERIFY(one.done && two.done);
        QTRY_COMPARE(finished.size(), 1);
        const QVariantMap record = finished.at(0).at(0).toMap();
        const QString name = record.value("name").toString();
        QVERIFY2(name == u"One" || name == u"Two", qPrintable(name));
        QCOMPARE(record.value("type").toString(), QStringLiteral("m3u"));
        QVERIFY(record.value("url").toString().endsWith(u"/list.m3u"));
        QCOMPARE(record.value("user").toString(), QString());
        QCOMPARE(record.value("pass").toString(), QString());
        // The server stopped once the first provider was taken.
        QVERIFY(!answers(address));
        // Lets queued events run, so a late second finished would show in the count.
        QTest::qWait(0);
        QCOMPARE(finished.size(), 1);
        // Nothing starts again after the end.
        flow->start();
        QCOMPARE(finished.size(), 1);
        QVERIFY(flow->session() == nullptr);
    }

    void record() {
        // The type comes out as the lowercase name, e.g. SourceType::xtream gives "xtream".
        const QVariantMap r = PairingFlow::record(
            Source{QStringLiteral("Den"), SourceType::xtream, QStringLiteral("http://h:8080"), QStringLiteral("ann"),
                   QStringLiteral("pw")});
        QCOMPARE(r, (QVariantMap{{"name", "Den"}, {"type", "xtream"}, {"url", "http://h:8080"}, {"user", "ann"},
                                 {"pass", "pw"}}));
    }

    // No address to share, or a server that cannot listen: failed.
    void failed_data() {
        QTest::addColumn<bool>("noAddress");
        QTest::newRow("no home-network address") << true;
        QTest::newRow("cannot listen") << false;
    }
    void failed() {
        QFETCH(bool, noAddress);
        // A host this machine does not have, so listening on it fails (the "cannot listen" row).
        auto flow = flowOn(QStringLiteral("192.0.2.77"));
        if (noAddress)
            flow->setStarter([](std::optional<QString>, std::chrono::milliseconds) -> QCoro::Task<std::shared_ptr<PairingSession>> {
                co_return std::shared_ptr<PairingSession>();
            });
        flow->start();
        QTRY_COMPARE(flow->state(), QStringLiteral("failed"));
        // A failed flow exposes no address, so the dialog has nothing to show.
        QCOMPARE(flow->address(), QString());
    }

    // The end of the server's time: expired; starting again runs a new server.
    void expiredThenAgain() {
        // A 300 ms lifetime makes expiry come quickly; the 20 s timeout below leaves room on a
        // slow machine.
        auto flow = flowOn(QStringLiteral("127.0.0.1"), 300);
        flow->start();
        QTRY_COMPARE(flow->state(), QStringLiteral("running"));
        PairingSession *first = flow->session();
        QVERIFY(first);
        const QString oldAddress = flow->address();
        QTRY_COMPARE_WITH_TIMEOUT(flow->state(), QStringLiteral("expired"), 20000);
        // Once expired, the count shows 0 and the old server no longer answers.
        QCOMPARE(flow->secondsLeft(), 0);
        QVERIFY(!answers(oldAddress));
        // Raised before restarting; otherwise the new server would also expire within 300 ms and
        // race the checks that follow.
        flow->setLifetimeMs(600000);
        flow->start();
        QTRY_COMPARE(flow->state(), QStringLiteral("running"));
        QVERIFY(flow->session() && !flow->session()->isClosed());
        QVERIFY(answers(flow->address()));
        // Created after the restart, so it counts only forms sent to the new server.
        QSignalSpy finished(flow.get(), &PairingFlow::finished);
        Sender send(flow->address(), m3uForm(flow->pin(), QStringLiteral("After"), QStringLiteral("http://a")));
        QTRY_COMPARE(finished.size(), 1);
    }

    // The dialog goes while the server is still starting: once started, that server stops.
    void goneBeforeStarted_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void goneBeforeStarted() {
        QFETCH(bool, destroyed);
        // On this test's stack; the gate is opened before the test returns, so the coroutine is
        // never left waiting on a dead gate.
        Gate gate;
        // Shared ownership lets the coroutine store the session even after the flow that asked for
        // it has been reset.
        auto started = std::make_shared<std::shared_ptr<PairingSession>>();
        auto flow = flowOn(QStringLiteral("127.0.0.1"));
        flow->setStarter([&gate, started](std::optional<QString> host, std::chrono::milliseconds lifetime) {
            return gatedStart(&gate, started, std::move(host), lifetime);
        });
        flow->start();
        // Checked without waiting: the start cannot finish until the gate opens.
        QCOMPARE(flow->state(), QStringLiteral("starting"));
        // One row deletes the flow, the other only closes it, both while the server is still
        // starting.
        if (destroyed) flow.reset();
        else flow->close();
        // Lets the real server start; the flow must then stop that server even though it was
        // closed or destroyed meanwhile.
        Q_EMIT gate.opened();
        QTRY_VERIFY(*started != nullptr);
        QTRY_VERIFY((*started)->isClosed());
        QVERIFY(!answers((*started)->address()));
        // A flow closed while starting does not move on to "running" once the server it asked for
        // comes up.
        if (flow) QCOMPARE(flow->state(), QStringLiteral("starting"));
    }

    // A provider named like a saved one is asked about first.
    void replaceQuestion_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::newRow("new name") << "Kitchen" << false << false;
        QTest::newRow("saved name, replace") << "Home" << true << true;
        QTest::newRow("saved name, keep") << "Home" << true << false;
        // Names are compared case-sensitively: "home" does not match the saved "Home", so no
        // question is asked.
        QTest::newRow("differs in case") << "home" << false << false;
    }
    void replaceQuestion() {
        QFETCH(QString, name);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        test::StateFixture f(false);
        // One saved provider named "Home" goes into the store as JSON text before start, so the
        // app loads it.
        f.store->setStringList(QStringLiteral("sources"),
                               {QString::fromUtf8(dumpJson(Source{QStringLiteral("Home"), SourceType::m3u,
                                                                  QStringLiteral("http://saved/list.m3u"), {}, {}}
                                                               .toJson()))});
        f.start();
        QCOMPARE(f.app->sources().size(), 1);
        auto flow = flowOn(QStringLiteral("127.0.0.1"));
        // Gives the flow the app's saved providers to compare incoming names against.
        flow->setApp(f.app.get());
        QSignalSpy finished(flow.get(), &PairingFlow::finished);
        QSignalSpy question(flow.get(), &PairingFlow::replaceAsked);
        flow->start();
        QTRY_COMPARE(flow->state(), QStringLiteral("running"));
        Sender send(flow->address(), m3uForm(flow->pin(), name, QStringLiteral("http://new/list.m3u")));
        // Waits for whichever comes first, the question or the end.
        QTRY_VERIFY(finished.size() + question.size() > 0);
        QCOMPARE(question.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(question.at(0).at(0).toString(), name);
            QCOMPARE(flow->replaceName(), name);
            QCOMPARE(finished.size(), 0);
            // While the question is open, other forms are left alone.
            Sender other(flow->address(), m3uForm(flow->pin(), QStringLiteral("Other"), QStringLiteral("http://o")));
            QTRY_VERIFY(other.done);
            QTest::qWait(0);
            QCOMPARE(finished.size(), 0);
            // Answering closes the question, so replaceName goes back to empty either way.
            flow->answerReplace(answer);
            QCOMPARE(flow->replaceName(), QString());
        }
        if (!asked || answer) {
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toMap().value("name").toString(), name);
            QCOMPARE(finished.at(0).at(0).toMap().value("url").toString(), QStringLiteral("http://new/list.m3u"));
        } else {
            // Kept: the page stays open for another form.
            QCOMPARE(finished.size(), 0);
            QCOMPARE(flow->state(), QStringLiteral("running"));
            // After "keep", the flow is still running and a form with an unsaved name finishes it.
            Sender again(flow->address(), m3uForm(flow->pin(), QStringLiteral("Den"), QStringLiteral("http://d")));
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toMap().value("name").toString(), QStringLiteral("Den"));
        }
    }

    // The QR code holds the address: a code of the right size for it, with its finder patterns.
    void qrCode() {
        QrCodeItem item;
        QCOMPARE(item.modules(), 0);
        // A QR code's side is 21 modules plus 4 for each further version (21, 25, 29, ...), so any
        // valid size leaves remainder 0 when 21 is taken off and the rest divided by 4.
        item.setText(QStringLiteral("http://192.168.1.20:45123"));
        QVERIFY(item.modules() >= 21);
        QCOMPARE((item.modules() - 21) % 4, 0);
        // The top-left finder: a dark ring around a light ring around a dark 3x3 core.
        for (int i = 0; i < 7; ++i) {
            // The 7x7 finder at the top-left corner has dark rows and columns 0 and 6, a light
            // ring at 1 and 5, and a dark core from 2 to 4.
            QVERIFY(item.dark(i, 0) && item.dark(0, i) && item.dark(i, 6) && item.dark(6, i));
        }
        QVERIFY(!item.dark(1, 1) && !item.dark(5, 5) && item.dark(3, 3));
        // Empty text gives no code at all: zero modules.
        item.setText(QString());
        QCOMPARE(item.modules(), 0);
    }

    // The dialog in a window: its states as the user sees them, and how it closes.
    void dialog() {
        test::StateFixture f(false);
        f.store->setStringList(QStringLiteral("sources"),
                               {QString::fromUtf8(dumpJson(Source{QStringLiteral("Home"), SourceType::m3u,
                                                                  QStringLiteral("http://saved/list.m3u"), {}, {}}
                                                               .toJson()))});
        f.start();
        // QML finds the app's state objects through this; they are cleared only after the inner
        // scope, once the engine and its objects are gone.
        QmlStates::set(test::stateObjects(f));
        {
            QQmlEngine engine;
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            QQmlComponent component(&engine);
            // The root opens a PairingDialog in the SheetHost with the given host and lifetime,
            // then records each close's result and counts closings.
            component.setData(R"(
                import QtQuick
                import Kestrovane.Controls
                import Kestrovane.Pairing
                Item {
                    id: root
                    width: 1000
                    height: 700
                    property var result: "none"
                    property int closings: 0
                    property Item dialog: null
                    SheetHost {
                        id: host
                        objectName: "host"
                        anchors.fill: parent
                    }
                    Component {
                        id: dialogComponent
                        PairingDialog {}
                    }
                    function open(address: string, lifetime: int) {
                        root.result = "none"
                        root.dialog = host.open(dialogComponent, { host: address, lifetime: lifetime })
                        root.dialog.closed.connect(r => { root.result = r; root.closings++ })
                    }
                })",
                              QUrl(QStringLiteral("qrc:/tst_pairing_dialog/Root.qml")));
            // setParentItem below makes the window's content item only the visual parent; this
            // unique_ptr still owns the root. The window, declared later, is destroyed first.
            std::unique_ptr<QObject> object(component.create());
            auto *root = qobject_cast<QQuickItem *>(object.get());
            QVERIFY2(root, qPrintable(component.errorString()));
            QQuickWindow window;
            window.resize(1000, 700);
            root->setParentItem(window.contentItem());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Looks an item up by objectName inside the dialog opened last; null while no dialog
            // is open.
            const auto child = [&](const char *name) {
                QQuickItem *d = qvariant_cast<QQuickItem *>(root->property("dialog"));
                return d ? d->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
            };
            const auto open = [&](const QString &host, int lifetime) {
                QMetaObject::invokeMethod(root, "open", Q_ARG(QString, host), Q_ARG(int, lifetime));
            };
            const auto shown = [&](const char *name) {
                QQuickItem *item = child(name);
                return item && item->isVisible();
            };

            // Running: the code of the address, the address and the PIN; Cancel has the focus.
            open(QStringLiteral("127.0.0.1"), 600000);
            QTRY_VERIFY(shown("pairingRunning"));
            QVERIFY(!shown("pairingStarting") && !shown("pairingFailed") && !shown("pairingExpired"));
            // The dialog's PairingFlow, read from its "flow" property, so the test can see the
            // address and PIN it serves.
            auto *flow = qobject_cast<PairingFlow *>(
                qvariant_cast<QObject *>(qvariant_cast<QQuickItem *>(root->property("dialog"))->property("flow")));
            QVERIFY(flow);
            const QString address = flow->address();
            QCOMPARE(child("pairingAddress")->property("text").toString(), address);
            QCOMPARE(child("pairingPin")->property("text").toString(), flow->pin());
            // The QR item's text is the address, so the phone scans the same address that is shown
            // in text.
            QCOMPARE(child("pairingCode")->property("text").toString(), address);
            QVERIFY(child("pairingCode")->property("modules").toInt() > 0);
            QTRY_COMPARE(window.activeFocusItem(), child("cancelButton"));
            // Tapping beside the panel leaves it open.
            QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(8, 8));
            QTest::qWait(0);
            QCOMPARE(root->property("closings").toInt(), 0);
            // A form from the phone closes it with the provider.
            Sender send(address, m3uForm(flow->pin(), QStringLiteral("Phone"), QStringLiteral("http://p/l.m3u")));
            QTRY_COMPARE(root->property("closings").toInt(), 1);
            QCOMPARE(root->property("result").toMap().value("name").toString(), QStringLiteral("Phone"));
            // Closing with a provider also stops the server.
            QVERIFY(!answers(address));

            // A provider named like a saved one: the question over the dialog; replacing closes it
            // with the provider.
            QQuickItem *host = root->findChild<QQuickItem *>(QStringLiteral("host"));
            open(QStringLiteral("127.0.0.1"), 600000);
            QTRY_VERIFY(shown("pairingRunning"));
            flow = qobject_cast<PairingFlow *>(
                qvariant_cast<QObject *>(qvariant_cast<QQuickItem *>(root->property("dialog"))->property("flow")));
            Sender same(flow->address(), m3uForm(flow->pin(), QStringLiteral("Home"), QStringLiteral("http://new/l.m3u")));
            // Two sheets: the dialog plus the question on top of it. The dialog has not closed
            // yet, so closings stays at 1.
            QTRY_COMPARE(host->property("count").toInt(), 2);
            QCOMPARE(root->property("closings").toInt(), 1);
            auto *top = qvariant_cast<QQuickItem *>(host->property("topSheet"));
            QVERIFY(top);
            QVERIFY(top->property("message").toString().contains(u"\"Home\""));
            QQuickItem *replace = top->findChild<QQuickItem *>(QStringLiteral("confirmButton"));
            QVERIFY(replace);
            QCOMPARE(replace->property("text").toString(), QStringLiteral("Replace"));
            // Clicks the centre of Replace, mapped to scene coordinates, which the window click
            // expects.
            QTest::mouseClick(&window, Qt::LeftButton, {},
                              replace->mapToScene(QPointF(replace->width() / 2, replace->height() / 2)).toPoint());
            QTRY_COMPARE(root->property("closings").toInt(), 2);
            QCOMPARE(root->property("result").toMap().value("url").toString(), QStringLiteral("http://new/l.m3u"));
            // Both the question and the dialog are gone from the host.
            QTRY_COMPARE(host->property("count").toInt(), 0);

            // Failed: the text, and Cancel closes with nothing.
            open(QStringLiteral("192.0.2.77"), 600000);
            QTRY_VERIFY(shown("pairingFailed"));
            QVERIFY(!shown("pairingRunning"));
            QTRY_COMPARE(window.activeFocusItem(), child("cancelButton"));
            // Return activates Cancel because it holds the focus; a cancelled close passes
            // undefined, which reads as an invalid QVariant.
            QTest::keyClick(&window, Qt::Key_Return);
            QTRY_COMPARE(root->property("closings").toInt(), 3);
            QVERIFY(!root->property("result").isValid());

            // Expired: the text and "Start again", which holds the focus and runs a new server.
            open(QStringLiteral("127.0.0.1"), 300);
            QTRY_VERIFY_WITH_TIMEOUT(shown("pairingExpired"), 20000);
            QVERIFY(!shown("pairingRunning"));
            QVERIFY(shown("startAgainButton"));
            QTRY_COMPARE(window.activeFocusItem(), child("startAgainButton"));
            flow = qobject_cast<PairingFlow *>(
                qvariant_cast<QObject *>(qvariant_cast<QQuickItem *>(root->property("dialog"))->property("flow")));
            // Raised before "Start again" so the new server lives long enough for the checks
            // below.
            flow->setLifetimeMs(600000);
            QTest::keyClick(&window, Qt::Key_Return);
            QTRY_VERIFY(shown("pairingRunning"));
            QVERIFY(!shown("startAgainButton"));
            const QString again = flow->address();
            QVERIFY(answers(again));
            // Back closes it with nothing, and the server stops.
            QTest::keyClick(&window, Qt::Key_Escape);
            QTRY_COMPARE(root->property("closings").toInt(), 4);
            QVERIFY(!root->property("result").isValid());
            QTRY_VERIFY(!answers(again));
        }
        QmlStates::clear();
    }
};

// A moc include is needed because Gate and this class, both with Q_OBJECT, are declared in this
// .cpp file.
QTEST_MAIN(TestPairingDialog)
#include "tst_pairing_dialog.moc"
