// The pairing server over real loopback sockets: the page, each answer, the PIN lock (also when
// many requests overlap), the request limits, the sources it hands on, its end; and the choice of
// the address it shares.
#include "pairing/pairing_page.h"
#include "pairing/pairing_server.h"
#include "util/wait.h"

#include <QTcpSocket>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>
#include <memory>

using namespace kv;
using namespace std::chrono_literals;

// Lets QVariant hold a Source, so QSignalSpy can record the sources signal and value<Source>() can
// read it back.
Q_DECLARE_METATYPE(kv::Source)

namespace {

// One request over its own connection; the answer is gathered as it arrives.
class Exchange : public QObject {
public:
    // The handlers are connected before connectToHost so no event is missed; with sendNow false
    // the connection stays open and silent, which the connection and idle tests need.
    Exchange(quint16 port, QByteArray request, bool sendNow = true) : m_request(std::move(request)) {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { reply += socket.readAll(); });
        connect(&socket, &QTcpSocket::disconnected, this, [this] {
            // Bytes still buffered when the peer closes are read before the exchange counts as
            // done.
            if (socket.bytesAvailable() > 0) reply += socket.readAll();
            done = true;
        });
        connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            // A remote close is left to the disconnected handler so the last bytes are read first;
            // any other error, such as a refused connection, ends the exchange at once.
            if (e != QAbstractSocket::RemoteHostClosedError) done = true;
        });
        if (sendNow)
            connect(&socket, &QTcpSocket::connected, this, [this] { socket.write(m_request); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    // Writes more onto the open connection; used to send bodies after their heads have already
    // arrived.
    void send(const QByteArray &more) { socket.write(more); }

    int status() const {
        // Takes the second word of the status line, so "HTTP/1.1 403 Forbidden" gives 403; an
        // empty reply has only one word and gives 0.
        const QList<QByteArray> first = reply.left(reply.indexOf("\r\n")).split(' ');
        return first.size() >= 2 ? first.at(1).toInt() : 0;
    }
    QByteArray head() const { return reply.left(reply.indexOf("\r\n\r\n")); }
    QString body() const {
        const qsizetype at = reply.indexOf("\r\n\r\n");
        // Everything after the first blank line; a reply without one has no body.
        return at < 0 ? QString() : QString::fromUtf8(reply.mid(at + 4));
    }

    QTcpSocket socket;
    // Everything received so far on this connection.
    QByteArray reply;
    // Set when the peer closed the connection or the connection failed; tests wait on it.
    bool done = false;

private:
    QByteArray m_request;
};

// Builds a whole form POST whose Content-Length matches the body exactly; the path can be changed
// to test other targets.
QByteArray post(const QByteArray &body, const QByteArray &path = "/add") {
    return "POST " + path + " HTTP/1.1\r\nHost: tv\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A URL-encoded form body, every reserved character escaped.
QByteArray form(const QList<std::pair<QString, QString>> &fields) {
    QByteArrayList pairs;
    // Keys and values are percent-encoded, so '&', '=' and '+' inside a value reach the server as
    // data.
    for (const auto &[k, v] : fields) pairs << QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    return pairs.join('&');
}

} // namespace

class TestPairingServer : public QObject {
    Q_OBJECT

    std::shared_ptr<PairingSession> m_session;
    // Keeps the last exchange alive, so the reference ask returns stays valid until the next ask
    // or cleanup.
    std::unique_ptr<Exchange> m_last;

    std::shared_ptr<PairingSession> open(std::chrono::milliseconds lifetime = 600s) {
        // Listens on loopback; 600 s outlast every test, so only expiry sees a session end by
        // itself.
        return waitTask(startPairing(QStringLiteral("127.0.0.1"), lifetime));
    }
    // Sends one request and waits for the whole answer.
    Exchange &ask(const QByteArray &request) {
        // Replacing m_last destroys the previous exchange and its socket.
        m_last = std::make_unique<Exchange>(m_session->port(), request);
        // After 20 s only a warning is printed; the caller's checks then fail on the incomplete
        // answer.
        if (!QTest::qWaitFor([this] { return m_last->done; }, 20000)) qWarning("no answer");
        return *m_last;
    }
    QByteArray right(const QList<std::pair<QString, QString>> &more) {
        // The right PIN comes first, so it is the value the server reads for "pin".
        QList<std::pair<QString, QString>> fields{{QStringLiteral("pin"), m_session->pin()}};
        fields += more;
        return form(fields);
    }

private Q_SLOTS:
    void init() {
        // Every test starts with a fresh session, its own port, PIN and counters.
        m_session = open();
        QVERIFY(m_session);
    }
    void cleanup() {
        // The exchange goes before the session so its socket is gone before the server closes.
        m_last.reset();
        m_session.reset();
    }

    void sessionShape() {
        // The address shares the host the session was opened on and the port it got.
        QCOMPARE(m_session->address(), QStringLiteral("http://127.0.0.1:%1").arg(m_session->port()));
        QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9]{3}$")).match(m_session->pin()).hasMatch());
        // 200 draws check that every new PIN is a four-digit number with no leading zero, from
        // 1000 to 9999.
        for (int i = 0; i < 200; ++i) {
            const int pin = newPairingPin().toInt();
            QVERIFY2(pin >= 1000 && pin <= 9999, qPrintable(QString::number(pin)));
        }
    }

    // GET "/": the whole form page, with the headers every answer carries.
    void formPage() {
        Exchange &e = ask("GET / HTTP/1.1\r\nHost: tv\r\n\r\n");
        QCOMPARE(e.status(), 200);
        const QByteArray head = e.head().toLower();
        QVERIFY(head.contains("content-type: text/html; charset=utf-8"));
        QVERIFY(head.contains("cache-control: no-store"));
        QVERIFY(head.contains("x-content-type-options: nosniff"));
        QVERIFY(head.contains("connection: close"));
        const QString page = e.body();
        QVERIFY(page.contains(u"<html lang=\"en\">"));
        QVERIFY(page.contains(u"<meta charset=\"utf-8\">"));
        QVERIFY(page.contains(u"width=device-width, initial-scale=1"));
        QVERIFY(page.contains(u"<title>Kestrovane: Add your provider</title>"));
        QVERIFY(page.contains(u"<h1>KESTROVANE</h1>"));
        QVERIFY(page.contains(u"<h2>Add your provider</h2>"));
        QVERIFY(page.contains(u"action=\"/add\""));
        QVERIFY(page.contains(u"autocomplete=\"off\""));
        // The fields in their order, the PIN field numeric and four long.
        qsizetype at = 0;
        // Each piece is searched from where the previous one was found, so the pieces must occur
        // in this order on the page.
        for (const char *piece : {"PIN shown on your TV", "name=\"pin\"", "inputmode=\"numeric\"", "pattern=\"[0-9]*\"",
                                  "maxlength=\"4\"", "Type", "<option value=\"xtream\">Xtream Codes</option>",
                                  "<option value=\"m3u\">M3U playlist link</option>", "Name",
                                  "value=\"My Provider\"", "Server or playlist address", "name=\"url\"",
                                  "placeholder=\"http://host:port\"", "Username (Xtream)", "name=\"user\"",
                                  "Password (Xtream)", "type=\"password\"", "Send to TV", "</form>",
                                  "This page talks only to your TV over your home network. Nothing goes to the "
                                  "internet."}) {
            const qsizetype found = page.indexOf(QString::fromUtf8(piece), at);
            QVERIFY2(found >= 0, piece);
            at = found;
        }
        // The error marker appears only on pages that report a problem.
        QVERIFY(!page.contains(u"class=\"bad\""));
    }

    void escaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("all four") << "a & b <c> \"d\"" << "a &amp; b &lt;c&gt; &quot;d&quot;";
        // The input already looks like an entity, so its ampersand must be escaped too, giving
        // "&amp;lt;".
        QTest::newRow("ampersand first") << "&lt;" << "&amp;lt;";
        QTest::newRow("plain") << "My Provider" << "My Provider";
    }
    void escaping() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(escapeHtml(text), escaped);
        // The text given to the renderer shows up escaped in both the title and the heading.
        const QString page = QString::fromUtf8(renderPairingPage({200, text, QString()}));
        QVERIFY(page.contains(u"<title>Kestrovane: " + escaped + u"</title>"));
        QVERIFY(page.contains(u"<h2>" + escaped + u"</h2>"));
    }

    // Each answer of the table, with the right PIN unless the row says otherwise.
    void answers_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("withPin");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Wraps form so the rows can pass brace lists of plain string pairs.
        const auto f = [](QList<std::pair<QString, QString>> fields) { return form(fields); };
        QTest::newRow("wrong pin") << post(f({{"pin", "0000"}, {"url", "http://h"}, {"user", "u"}, {"pass", "p"}}))
                                   << false << 403 << "Add your provider" << "Wrong PIN. 4 tries left.";
        // A missing PIN counts as a wrong one and uses up a try.
        QTest::newRow("no pin") << post(f({{"url", "http://h"}})) << false << 403 << "Add your provider"
                                << "Wrong PIN. 4 tries left.";
        QTest::newRow("bad address") << post(f({{"url", "http://"}, {"user", "u"}, {"pass", "p"}})) << true << 400
                                     << "Add your provider"
                                     << "That address does not look right. Start with http:// or https://";
        // An address of blanks counts as empty and is refused like a bad one.
        QTest::newRow("empty address") << post(f({{"type", "m3u"}, {"url", "  "}})) << true << 400
                                       << "Add your provider"
                                       << "That address does not look right. Start with http:// or https://";
        QTest::newRow("other scheme") << post(f({{"type", "m3u"}, {"url", "ftp://h/list.m3u"}})) << true << 400
                                      << "Add your provider"
                                      << "That address does not look right. Start with http:// or https://";
        QTest::newRow("xtream, no password") << post(f({{"url", "http://h:8080"}, {"user", "u"}})) << true << 400
                                             << "Add your provider"
                                             << "Xtream needs a username and password (or paste the full get.php "
                                                "link).";
        // Without a type the form is read as Xtream, so a missing username is refused.
        QTest::newRow("no type, no user") << post(f({{"url", "http://h"}, {"pass", "p"}})) << true << 400
                                          << "Add your provider"
                                          << "Xtream needs a username and password (or paste the full get.php "
                                             "link).";
        QTest::newRow("accepted") << post(f({{"url", "http://h"}, {"user", "u"}, {"pass", "p"}})) << true << 200
                                  << "Sent" << "Sent to your TV. You can close this page.";
        // Only POST to /add is handled; other methods or paths get the same not-found page.
        QTest::newRow("GET /add") << QByteArray("GET /add HTTP/1.1\r\n\r\n") << false << 404 << "Not found"
                                  << "Nothing here.";
        QTest::newRow("POST /") << post(f({{"url", "http://h"}}), "/") << true << 404 << "Not found"
                                << "Nothing here.";
        QTest::newRow("PUT /add") << QByteArray("PUT /add HTTP/1.1\r\nContent-Length: 0\r\n\r\n") << false << 404
                                  << "Not found" << "Nothing here.";
        QTest::newRow("other path") << QByteArray("GET /favicon.ico HTTP/1.1\r\n\r\n") << false << 404
                                    << "Not found" << "Nothing here.";
    }
    void answers() {
        QFETCH(QByteArray, request);
        QFETCH(bool, withPin);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, text);
        if (withPin) {
            // The right PIN in front of the row's fields (the first "pin" counts).
            const qsizetype at = request.indexOf("\r\n\r\n") + 4;
            QByteArray body = request.mid(at);
            body = "pin=" + m_session->pin().toUtf8() + '&' + body;
            // Rebuilt with post so Content-Length covers the longer body; the row sent to "/"
            // keeps its path.
            request = post(body, request.startsWith("POST / ") ? "/" : "/add");
        }
        // The spy is set up before the request, so a source emitted during the exchange is
        // recorded.
        QSignalSpy sent(m_session.get(), &PairingSession::sources);
        Exchange &e = ask(request);
        QCOMPARE(e.status(), status);
        QVERIFY(e.head().toLower().contains("connection: close"));
        QVERIFY(e.head().toLower().contains("cache-control: no-store"));
        const QString page = e.body();
        QVERIFY2(page.contains(u"<h2>" + escapeHtml(title) + u"</h2>"), qPrintable(page.left(400)));
        QVERIFY2(page.contains(escapeHtml(text)), qPrintable(page));
        // An error page with the form starts empty but for the name.
        if (page.contains(u"<form")) {
            QVERIFY(page.contains(u"class=\"bad\""));
            // No address typed earlier is written back into the form.
            QVERIFY(!page.contains(u"value=\"http"));
        }
        if (status == 200) QTRY_COMPARE(sent.size(), 1);
        else {
            // One pass of the event loop gives a queued emission its chance to arrive before
            // checking there was none.
            QCoreApplication::processEvents();
            QCOMPARE(sent.size(), 0);
        }
    }

    // HEAD answers 404 with the headers only.
    void head() {
        Exchange &e = ask("HEAD / HTTP/1.1\r\nHost: tv\r\n\r\n");
        // HEAD counts as an unknown request, and the answer carries no body.
        QCOMPARE(e.status(), 404);
        QVERIFY(e.head().toLower().contains("connection: close"));
        QVERIFY(e.body().isEmpty());
    }

    // What an accepted form becomes.
    void sources_data() {
        QTest::addColumn<QByteArray>("fields"); // after the PIN
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pass");
        // Name, address and username are trimmed; the password keeps its blanks.
        QTest::newRow("xtream") << form({{"type", "xtream"}, {"name", "  Living room "}, {"url", " http://tv.example:8080 "},
                                         {"user", " ann "}, {"pass", " s3cret "}})
                                << "Living room" << "xtream" << "http://tv.example:8080" << "ann" << " s3cret ";
        // A get.php link alone gives the server part as address, the username and password from
        // its query, the Xtream type and the default name.
        QTest::newRow("provider link") << form({{"url", "http://tv.example:8080/get.php?username=ann&password=pw&type=m3u"}})
                                       << "My Provider" << "xtream" << "http://tv.example:8080" << "ann" << "pw";
        QTest::newRow("link, typed login wins") << form({{"url", "tv.example/get.php?username=ann&password=pw"},
                                                         {"user", "bob"}, {"pass", "x"}})
                                                << "My Provider" << "xtream" << "http://tv.example" << "bob" << "x";
        // An M3U source keeps no username or password even when some were typed.
        QTest::newRow("m3u drops the login") << form({{"type", "m3u"}, {"name", "List"}, {"url", "https://h/l.m3u"},
                                                      {"user", "ann"}, {"pass", "pw"}})
                                             << "List" << "m3u" << "https://h/l.m3u" << "" << "";
        QTest::newRow("no scheme") << form({{"type", "m3u"}, {"url", "h.example/list.m3u"}}) << "My Provider" << "m3u"
                                   << "http://h.example/list.m3u" << "" << "";
        QTest::newRow("empty name") << form({{"type", "m3u"}, {"name", "   "}, {"url", "http://h"}}) << "My Provider"
                                    << "m3u" << "http://h" << "" << "";
        // An unknown type is read as Xtream.
        QTest::newRow("other type is xtream") << form({{"type", "stalker"}, {"url", "http://h"}, {"user", "u"},
                                                       {"pass", "p"}})
                                              << "My Provider" << "xtream" << "http://h" << "u" << "p";
        // '+' decodes to a blank, %2B to a plus sign, and the byte that is not valid UTF-8 becomes
        // the replacement character U+FFFD.
        QTest::newRow("utf-8 and plus signs") << QByteArray("type=m3u&name=Caf%C3%A9+T%FF&url=http%3A%2F%2Fh%2Fa%2Bb")
                                              << QString::fromUtf8("Café T\uFFFD") << "m3u" << "http://h/a+b" << ""
                                              << "";
    }
    void sources() {
        QFETCH(QByteArray, fields);
        QSignalSpy sent(m_session.get(), &PairingSession::sources);
        Exchange &e = ask(post("pin=" + m_session->pin().toUtf8() + '&' + fields));
        QCOMPARE(e.status(), 200);
        QTRY_COMPARE(sent.size(), 1);
        // The first argument of the first emission, read back as a Source.
        const Source s = sent.at(0).at(0).value<Source>();
        QTEST(s.name, "name");
        QTEST(s.type == SourceType::m3u ? QStringLiteral("m3u") : QStringLiteral("xtream"), "type");
        QTEST(s.url, "url");
        QTEST(s.user, "user");
        QTEST(s.pass, "pass");
    }

    // A second accepted form goes on the stream too; the PIN may carry blanks.
    void secondForm() {
        QSignalSpy sent(m_session.get(), &PairingSession::sources);
        // Blanks around the PIN are ignored when it is checked.
        QCOMPARE(ask(post(form({{"pin", " " + m_session->pin() + " "}, {"type", "m3u"}, {"name", "One"},
                                 {"url", "http://a"}})))
                     .status(),
                 200);
        QCOMPARE(ask(post(right({{"type", "m3u"}, {"name", "Two"}, {"url", "http://b"}}))).status(), 200);
        QTRY_COMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).at(0).value<Source>().name, QStringLiteral("One"));
        QCOMPARE(sent.at(1).at(0).value<Source>().name, QStringLiteral("Two"));
        // An accepted form does not close the session; more can follow.
        QVERIFY(!m_session->isClosed());
    }

    // Wrong PINs one after the other: the tries left, then the lock, even for the right PIN.
    void triesAndLock() {
        const QStringList texts{"Wrong PIN. 4 tries left.", "Wrong PIN. 3 tries left.", "Wrong PIN. 2 tries left.",
                                "Wrong PIN. 1 try left.", "Too many wrong PINs."};
        // Any PIN other than the session's own will do; the choice only has to differ from it.
        const QString wrong = m_session->pin() == u"1234" ? QStringLiteral("4321") : QStringLiteral("1234");
        for (const QString &text : texts) {
            Exchange &e = ask(post(form({{"pin", wrong}, {"type", "m3u"}, {"url", "http://h"}})));
            QCOMPARE(e.status(), 403);
            QVERIFY2(e.body().contains(u"<p class=\"bad\">" + text + u"</p>"), qPrintable(text));
        }
        // Five wrong PINs were counted, one per request.
        QCOMPARE(m_session->wrongPins(), 5);
        QSignalSpy sent(m_session.get(), &PairingSession::sources);
        Exchange &locked = ask(post(right({{"type", "m3u"}, {"url", "http://h"}})));
        // Once locked, even the right PIN is answered 429.
        QCOMPARE(locked.status(), 429);
        QVERIFY(locked.body().contains(u"<h2>Locked</h2>"));
        QVERIFY(locked.body().contains(
            u"Too many wrong PINs. Close the pairing screen on the TV and start again."));
        // The page still shows; the right PIN counts for nothing.
        QCOMPARE(ask("GET / HTTP/1.1\r\n\r\n").status(), 200);
        QCoreApplication::processEvents();
        QCOMPARE(sent.size(), 0);
        // A refused request while locked adds no wrong try.
        QCOMPARE(m_session->wrongPins(), 5);
    }

    void triesText_data() {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "Wrong PIN. 4 tries left.";
        QTest::newRow("4") << 4 << "Wrong PIN. 1 try left.";
        QTest::newRow("5") << 5 << "Too many wrong PINs.";
        // Five wrong PINs and beyond all give the lock text.
        QTest::newRow("6") << 6 << "Too many wrong PINs.";
    }
    void triesText() {
        QFETCH(int, wrong);
        // The tries left are five minus the wrong count: 1 gives four, 4 gives one, in the
        // singular.
        QTEST(wrongPinText(wrong), "text");
    }

    // Many forms whose heads all arrive before any body: each reserves a try at once, so at most
    // five PINs are checked, whatever the bodies say; the other connections are refused with 429
    // before their bodies, or closed at once beyond the few served together.
    void lockUnderOverlap() {
        constexpr int count = 12;
        // A PIN that differs from the session's, so every checked body is wrong.
        const QByteArray body = form({{"pin", m_session->pin() == u"1111" ? "2222" : "1111"}, {"type", "m3u"},
                                      {"url", "http://h"}});
        // Only the head is sent at first; the body follows once five tries are reserved.
        const QByteArray head = "POST /add HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) +
                                "\r\n\r\n";
        std::vector<std::unique_ptr<Exchange>> all;
        for (int i = 0; i < count; ++i) all.push_back(std::make_unique<Exchange>(m_session->port(), head));
        const auto doneCount = [&all] {
            return std::count_if(all.begin(), all.end(), [](const auto &e) { return e->done; });
        };
        // Five connections hold a reserved try and the other seven have ended, either refused or
        // closed.
        QTRY_VERIFY_WITH_TIMEOUT(m_session->pendingTries() == 5 && doneCount() == count - 5, 20000);
        for (auto &e : all) {
            // A finished connection has either no reply or a 429 sent before its body.
            if (e->done) QVERIFY2(e->reply.isEmpty() || e->status() == 429, e->reply.constData());
            else e->send(body);
        }
        QTRY_VERIFY_WITH_TIMEOUT(doneCount() == count, 20000);
        int wrong = 0;
        for (const auto &e : all) {
            QVERIFY(e->reply.isEmpty() || e->status() == 403 || e->status() == 429);
            // Only 403 marks a PIN that was actually checked.
            if (e->status() == 403) ++wrong;
        }
        QCOMPARE(wrong, 5);
        QCOMPARE(m_session->wrongPins(), 5);
        // Every reserved try was used up, so none remains pending.
        QCOMPARE(m_session->pendingTries(), 0);
        // The one that made the fifth wrong try tells of the lock.
        QCOMPARE(std::count_if(all.begin(), all.end(),
                               [](const auto &e) { return e->body().contains(u"Too many wrong PINs.</p>"); }),
                 1);
        // And the right PIN is refused from now on.
        QCOMPARE(ask(post(right({{"type", "m3u"}, {"url", "http://h"}}))).status(), 429);
    }

    // While as many connections as are served at once stay open, another one is closed unanswered;
    // once they go, the server answers again.
    void connectionCap() {
        std::vector<std::unique_ptr<Exchange>> silent;
        // Silent connections send nothing and keep their places for as long as they stay open.
        for (int i = 0; i < PairingLimits::maxConnections; ++i)
            silent.push_back(std::make_unique<Exchange>(m_session->port(), QByteArray(), false));
        // Waits until the server counts them all, so the next connection is over the limit.
        QTRY_COMPARE(m_session->connectionCount(), PairingLimits::maxConnections);
        Exchange &extra = ask("GET / HTTP/1.1\r\n\r\n");
        QVERIFY(extra.done);
        // The extra connection is closed without a single byte of answer.
        QVERIFY(extra.reply.isEmpty());
        // Aborting frees every place; the count falling to 0 shows the server noticed.
        for (auto &e : silent) e->socket.abort();
        QTRY_COMPARE(m_session->connectionCount(), 0);
        // With places free again the page is served.
        QCOMPARE(ask("GET / HTTP/1.1\r\n\r\n").status(), 200);
    }

    // A connection that goes before its body was read gives its reserved try back.
    void droppedBodyFreesTry() {
        {
            // The head promises 40 bytes but only four arrive, so a try stays reserved while the
            // body is awaited.
            Exchange e(m_session->port(), "POST /add HTTP/1.1\r\nContent-Length: 40\r\n\r\npin=");
            QTRY_COMPARE(m_session->pendingTries(), 1);
            // The abort, and the socket's destruction at the end of the block, drop the connection
            // before the body is complete.
            e.socket.abort();
        }
        QTRY_COMPARE(m_session->pendingTries(), 0);
        // A dropped body counts as no wrong PIN.
        QCOMPARE(m_session->wrongPins(), 0);
        // The lock is untouched, so the right PIN is still accepted.
        QCOMPARE(ask(post(right({{"type", "m3u"}, {"url", "http://h"}}))).status(), 200);
    }

    // 16,384 bytes of body are read; one more is refused, without counting a try.
    void bodyCap_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("status");
        QTest::newRow("16384") << 16384 << 403;
        QTest::newRow("16385") << 16385 << 413;
    }
    void bodyCap() {
        QFETCH(int, size);
        // "0" is never a valid PIN, so a body that is read always counts one wrong try.
        QByteArray body = "pin=0&name=";
        // Padding brings the body to exactly size bytes.
        body += QByteArray(size - body.size(), 'x');
        QCOMPARE(body.size(), size);
        Exchange &e = ask(post(body));
        QTEST(e.status(), "status");
        if (e.status() == 413) {
            QVERIFY(e.body().contains(u"That request is too large."));
            QCOMPARE(m_session->wrongPins(), 0);
        } else {
            QCOMPARE(m_session->wrongPins(), 1);
        }
        // In both cases the reserved try is given back or used, none stays pending.
        QCOMPARE(m_session->pendingTries(), 0);
    }

    // A body larger than its Content-Length said is refused as soon as too much arrived.
    void bodyBeyondLength() {
        Exchange &e = ask("POST /add HTTP/1.1\r\nContent-Length: 99999999\r\n\r\npin=1");
        QCOMPARE(e.status(), 413);
        // Refused for its size, the request counts no wrong PIN.
        QCOMPARE(m_session->wrongPins(), 0);
    }

    // A request head over 8 KiB is refused; one just under it is served.
    void headCap_data() {
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("status");
        QTest::newRow("under") << 7000 << 200;
        QTest::newRow("over") << 9000 << 431;
        QTest::newRow("endless, no blank line") << 20000 << 431;
    }
    void headCap() {
        QFETCH(int, padding);
        // The padding sits in one header line, so 7000 bytes stay under 8 KiB and 9000 go over.
        QByteArray request = "GET / HTTP/1.1\r\nX-Pad: " + QByteArray(padding, 'a') + "\r\n";
        // Only the rows under 10000 get the blank line that ends the head; the endless row never
        // ends it and must be refused by size alone.
        if (padding < 10000) request += "\r\n";
        Exchange &e = ask(request);
        QTEST(e.status(), "status");
    }

    // A connection that sends nothing is closed in the end, freeing its place.
    void idleClosed() {
        Exchange silent(m_session->port(), QByteArray(), false);
        QTRY_COMPARE(m_session->connectionCount(), 1);
        // The longer timeout leaves room for the server's idle limit.
        QTRY_VERIFY_WITH_TIMEOUT(silent.done, 30000);
        QTRY_COMPARE(m_session->connectionCount(), 0);
        // An idle connection is closed without any answer.
        QVERIFY(silent.reply.isEmpty());
    }

    void malformed() {
        QCOMPARE(ask("NONSENSE\r\n\r\n").status(), 400);
        // A negative Content-Length is refused before any try is reserved.
        QCOMPARE(ask("POST /add HTTP/1.1\r\nContent-Length: -1\r\n\r\n").status(), 400);
        QCOMPARE(m_session->pendingTries(), 0);
    }

    // The end of the lifetime closes the server; close() works once and stops the stream.
    void expiry() {
        // A 300 ms lifetime lets the session run out during the test.
        std::shared_ptr<PairingSession> s = open(300ms);
        QVERIFY(s);
        QSignalSpy closed(s.get(), &PairingSession::closed);
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 20000);
        QVERIFY(s->isClosed());
        QVERIFY(s->expired());
        // After closing, the port answers nothing.
        Exchange after(s->port(), "GET / HTTP/1.1\r\n\r\n");
        QTRY_VERIFY(after.done);
        QVERIFY(after.reply.isEmpty());
        s->close();
        // The second close emits no second signal.
        QCOMPARE(closed.size(), 1);
    }

    void closeDropsAndStops() {
        // Only a head with Content-Length 50 is sent, so a try is reserved and the body is
        // awaited.
        Exchange open(m_session->port(), "POST /add HTTP/1.1\r\nContent-Length: 50\r\n\r\n");
        QTRY_COMPARE(m_session->pendingTries(), 1);
        QSignalSpy closed(m_session.get(), &PairingSession::closed);
        m_session->close();
        // The closed signal is emitted within close itself.
        QCOMPARE(closed.size(), 1);
        // Closed by hand, not by the end of its lifetime.
        QVERIFY(!m_session->expired());
        // The open connection is dropped without an answer.
        QTRY_VERIFY(open.done);
        QVERIFY(open.reply.isEmpty());
        // The reserved try is released when its connection is dropped.
        QCOMPARE(m_session->pendingTries(), 0);
        m_session->close();
        QCOMPARE(closed.size(), 1);
    }

    // Dropping the last reference to a session closes its server.
    void releaseCloses() {
        // The port is read before the last reference goes.
        const quint16 port = m_session->port();
        m_session.reset();
        Exchange after(port, "GET / HTTP/1.1\r\n\r\n");
        QTRY_VERIFY(after.done);
        QVERIFY(after.reply.isEmpty());
    }

    // A host this machine does not have cannot be listened on: the failure reaches the caller.
    void listenFailure() {
        bool failed = false;
        try {
            // The failure is expected to come as an exception out of waitTask.
            waitTask(startPairing(QStringLiteral("192.0.2.77")));
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
    }

    // Rows test just inside and just outside each private IPv4 range, and skip loopback,
    // link-local, IPv6 and text that is not an address; an empty expectation means no address is
    // chosen.
    void addressChoice_data() {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("chosen"); // empty: none
        QTest::newRow("home wifi") << QStringList{"192.168.1.20"} << "192.168.1.20";
        QTest::newRow("ten") << QStringList{"10.0.0.7"} << "10.0.0.7";
        QTest::newRow("172.16") << QStringList{"172.16.0.1"} << "172.16.0.1";
        QTest::newRow("172.31") << QStringList{"172.31.255.254"} << "172.31.255.254";
        QTest::newRow("172.15 is public") << QStringList{"172.15.0.1"} << "";
        QTest::newRow("172.32 is public") << QStringList{"172.32.0.1"} << "";
        QTest::newRow("192.169 is public") << QStringList{"192.169.0.1"} << "";
        QTest::newRow("public only") << QStringList{"203.0.113.5", "8.8.8.8"} << "";
        // The first private address in the given order wins.
        QTest::newRow("public first, private later") << QStringList{"203.0.113.5", "10.1.2.3", "192.168.0.2"}
                                                     << "10.1.2.3";
        QTest::newRow("system order") << QStringList{"192.168.0.2", "10.1.2.3"} << "192.168.0.2";
        QTest::newRow("loopback and link-local") << QStringList{"127.0.0.1", "169.254.3.4"} << "";
        QTest::newRow("IPv6 skipped") << QStringList{"fd00::1", "fe80::1", "10.9.9.9"} << "10.9.9.9";
        QTest::newRow("junk skipped") << QStringList{"", "not an address", "10.0.0.1"} << "10.0.0.1";
        QTest::newRow("none") << QStringList{} << "";
    }
    void addressChoice() {
        QFETCH(QStringList, addresses);
        QFETCH(QString, chosen);
        const std::optional<QString> got = choosePairingAddress(addresses);
        QCOMPARE(got.value_or(QString()), chosen);
        // Both the value and its presence are compared, so an empty string cannot pass for no
        // choice.
        QCOMPARE(got.has_value(), !chosen.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPairingServer)
#include "tst_pairing_server.moc"
