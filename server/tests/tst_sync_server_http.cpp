// The sync server's HTTP handling (framing, limits, keep-alive, HTTPS) and its command line, against
// the real program. The storage does not matter here: SQLite.
#include "sync_server_testing.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTest>

using namespace kvsync::test;

namespace {

// The cap passed to the server with --max-body; the at-cap and over-cap bodies are sized from it,
// and the expected "at most 2048 bytes" message must change with it.
constexpr int kMaxBody = 2048;

// A plain socket that writes exact bytes and reads answers one by one (blocking, with a safety limit).
class Connection {
public:
    // A failed connection is not reported here; callers check connected() afterwards.
    explicit Connection(const QUrl &url) {
        m_socket.connectToHost(url.host(), quint16(url.port()));
        m_socket.waitForConnected(30000);
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void write(const QByteArray &bytes) {
        m_socket.write(bytes);
        m_socket.waitForBytesWritten(30000);
    }
    // The next answer; none when the connection ended first.
    std::optional<Answer> next() {
        // Each round first hands m_buffer to takeAnswer, then waits in 200 ms slices, so the
        // deadline and the socket state are checked often; it gives up after 60 s.
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (auto a = takeAnswer(m_buffer)) return a;
            // It stops only when the socket is down and nothing is left unread, so bytes that
            // arrive just before a close are still parsed.
            if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.bytesAvailable() == 0) break;
            m_socket.waitForReadyRead(200);
            const QByteArray data = m_socket.readAll();
            m_raw += data;
            m_buffer += data;
        }
        return std::nullopt;
    }
    // True when the server closes the connection (waits for it).
    bool closedByServer() {
        // Otherwise it waits up to 30 s; a server that keeps the connection open makes this false
        // after the wait.
        if (m_socket.state() == QAbstractSocket::UnconnectedState) return true;
        m_socket.waitForDisconnected(30000);
        return m_socket.state() == QAbstractSocket::UnconnectedState;
    }
    const QByteArray &raw() const { return m_raw; }
    // Reads until the bytes received so far hold `text`.
    bool waitFor(const QByteArray &text) {
        const QDeadlineTimer deadline(60000);
        // Unlike next, this stops as soon as the socket leaves the connected state; the final
        // contains check decides the result.
        while (!m_raw.contains(text) && !deadline.hasExpired() && m_socket.state() == QAbstractSocket::ConnectedState) {
            m_socket.waitForReadyRead(200);
            const QByteArray data = m_socket.readAll();
            m_raw += data;
            m_buffer += data;
        }
        return m_raw.contains(text);
    }

private:
    QTcpSocket m_socket;
    // Bytes not yet turned into answers; takeAnswer gets it on every round.
    QByteArray m_buffer;
    // Everything received on this connection, kept for failure messages and for checks on interim
    // responses such as 100 Continue.
    QByteArray m_raw;
};

QByteArray put(const QByteArray &extraHeaders, const QByteArray &body) {
    // The {key} and {token} placeholders are filled in by framing before sending; each extra
    // header must end with CRLF, and the blank line before the body is added here.
    return "PUT /api/data/{key} HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer {token}\r\n" + extraHeaders + "\r\n" + body;
}

// For example, the 22-byte small body gives "Content-Length: 22" followed by CRLF.
QByteArray sized(const QByteArray &body) { return "Content-Length: " + QByteArray::number(body.size()) + "\r\n"; }

// A write body of exactly `size` bytes.
QByteArray bodyOf(qsizetype size) {
    const QByteArray start = R"({"base":0,"value":")";
    // The prefix is 19 bytes and the closing quote and brace are 2, so bodyOf(2048) pads with 2027
    // 'v' bytes.
    return start + QByteArray(size - start.size() - 2, 'v') + "\"}";
}

QByteArray chunked(const QByteArray &body, int chunk) {
    QByteArray out;
    for (qsizetype i = 0; i < body.size(); i += chunk) {
        const QByteArray part = body.mid(i, chunk);
        // Sizes are written in lowercase hex: the 22-byte small body with chunk 5 gives sizes 5,
        // 5, 5, 5 and 2, and a 2048-byte body with chunk 1000 gives 3e8, 3e8 and 30.
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    // The zero-size chunk with an empty trailer section ends the body.
    return out + "0\r\n\r\n";
}

// Makes a self-signed certificate for 127.0.0.1 and localhost with the openssl command.
bool makeCertificate(const QString &dir, const QString &keyType, QString *error) {
    QStringList args{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                     QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                     QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"),
                     dir + QStringLiteral("/key.pem"), QStringLiteral("-out"), dir + QStringLiteral("/cert.pem")};
    // Only "ec" picks a prime256v1 key; any other value gives an RSA 2048 key.
    if (keyType == QLatin1String("ec"))
        args << QStringLiteral("-newkey") << QStringLiteral("ec") << QStringLiteral("-pkeyopt")
             << QStringLiteral("ec_paramgen_curve:prime256v1");
    else
        args << QStringLiteral("-newkey") << QStringLiteral("rsa:2048");
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    // Success needs the command to end within 120 s, exit normally and return 0; in every other
    // case the caller gets openssl's standard error output as the message.
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    *error = QString::fromUtf8(p.readAllStandardError());
    return false;
}

} // namespace

// framing, pipelining and expectContinue share the one server started in initTestCase; https and
// the argument tests start their own processes.
class SyncServerHttp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    ServerProcess m_server; // --max-body 2048
    QString m_token;
    // Counts the framing rows so that each row's PUT writes a new key; with base 0 on a new key
    // the server answers revision 1, which framing checks.
    int m_keys = 0;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QString error;
        // Registration is open so the account below can be created; the SQLite file lives in the
        // temporary folder.
        QVERIFY2(m_server.start({QStringLiteral("--data"), m_dir.filePath(QStringLiteral("http.sqlite")),
                                 QStringLiteral("--registration"), QStringLiteral("open"), QStringLiteral("--max-body"),
                                 QString::number(kMaxBody)},
                                &error),
                 qPrintable(error));
        RawClient c(m_server.url());
        const Answer a = call(c, "POST", "/api/register",
                              {{QStringLiteral("email"), QStringLiteral("http@example.org")},
                               {QStringLiteral("password"), QStringLiteral("long enough")}});
        // 201 means the account was created; its token authorises every later write on this
        // server.
        QCOMPARE(a.status, 201);
        m_token = a.json().value(QLatin1String("token")).toString();
    }

    // How a request's head and body are read, and which requests are refused.
    void framing_data() {
        QTest::addColumn<QByteArray>("request"); // "{token}" stands for a valid token
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("closes"); // the server ends the connection after answering

        // The text embeds the kMaxBody value and must match it.
        const QString tooLarge = QStringLiteral("The request is too large (at most 2048 bytes).");
        const QString malformed = QStringLiteral("The request's body is not well formed.");
        const QByteArray atCap = bodyOf(kMaxBody);
        // atCap is exactly 2048 bytes and overCap 2049, so the cap itself is allowed.
        const QByteArray overCap = bodyOf(kMaxBody + 1);
        const QByteArray small = R"({"base":0,"value":"x"})";
        QTest::newRow("body at the cap") << put(sized(atCap), atCap) << 200 << QString() << false;
        QTest::newRow("body over the cap") << put(sized(overCap), overCap) << 413 << tooLarge << true;
        // Only the head is sent; the server must refuse from Content-Length alone, without first
        // inviting the body with 100 Continue (framing checks this).
        QTest::newRow("body over the cap, announced only")
            << put(sized(overCap) + "Expect: 100-continue\r\n", {}) << 413 << tooLarge << true;
        QTest::newRow("chunked body") << put("Transfer-Encoding: chunked\r\n", chunked(small, 5)) << 200 << QString()
                                      << false;
        // With chunk framing the bytes on the wire exceed 2048, yet 200 is expected, so the cap
        // applies to the decoded body.
        QTest::newRow("chunked body at the cap") << put("Transfer-Encoding: chunked\r\n", chunked(atCap, 1000)) << 200
                                                 << QString() << false;
        QTest::newRow("chunked body over the cap")
            << put("Transfer-Encoding: chunked\r\n", chunked(overCap, 1000)) << 413 << tooLarge << true;
        // The chunk size 16 is hex for 22, the length of small; the extension after the semicolon
        // and the trailer line must both be accepted.
        QTest::newRow("chunk extensions and trailers")
            << put("Transfer-Encoding: chunked\r\n", "16;name=value\r\n" + small + "\r\n0\r\nX-Trailer: 1\r\n\r\n") << 200
            << QString() << false;
        QTest::newRow("chunk size not hex") << put("Transfer-Encoding: chunked\r\n", "zz\r\n" + small + "\r\n0\r\n\r\n")
                                            << 400 << malformed << true;
        // A request with both a length and chunked coding is refused as malformed rather than
        // framed by either header.
        QTest::newRow("length and chunked together")
            << put(sized(small) + "Transfer-Encoding: chunked\r\n", chunked(small, 5)) << 400 << malformed << true;
        QTest::newRow("two different lengths") << put(sized(small) + "Content-Length: 3\r\n", small) << 400 << malformed
                                               << true;
        QTest::newRow("negative length") << put("Content-Length: -1\r\n", small) << 400 << malformed << true;
        QTest::newRow("unknown transfer coding") << put("Transfer-Encoding: gzip\r\n", small) << 501
                                                 << QStringLiteral("Only chunked transfer coding is understood.") << true;
        // A 17 KiB header gives 431, a separate limit from the body cap.
        QTest::newRow("head too large")
            << QByteArray("GET /api/health HTTP/1.1\r\nX-Big: " + QByteArray(17 * 1024, 'h') + "\r\n\r\n") << 431
            << QStringLiteral("The request's headers are too large.") << true;
        QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << 400 << QStringLiteral("The request is not well formed.")
                                  << true;
        QTest::newRow("absolute target") << QByteArray("GET http://x/api/health HTTP/1.1\r\n\r\n") << 400
                                         << QStringLiteral("The request is not well formed.") << true;
        QTest::newRow("HTTP/2.0") << QByteArray("GET /api/health HTTP/2.0\r\n\r\n") << 505
                                  << QStringLiteral("Only HTTP/1.1 and HTTP/1.0 are spoken here.") << true;
        QTest::newRow("header without colon") << QByteArray("GET /api/health HTTP/1.1\r\nbroken\r\n\r\n") << 400
                                              << QStringLiteral("The request's headers are not well formed.") << true;
        // The query string must not change which handler answers.
        QTest::newRow("query ignored") << QByteArray("GET /api/health?probe=1 HTTP/1.1\r\nHost: x\r\n\r\n") << 200
                                       << QString() << false;
        // HTTP/1.0 closes by default unless it asks for keep-alive, while HTTP/1.1 stays open
        // unless it asks to close.
        QTest::newRow("HTTP/1.0 closes") << QByteArray("GET /api/health HTTP/1.0\r\n\r\n") << 200 << QString() << true;
        QTest::newRow("HTTP/1.0 kept alive") << QByteArray("GET /api/health HTTP/1.0\r\nConnection: keep-alive\r\n\r\n")
                                             << 200 << QString() << false;
        QTest::newRow("HTTP/1.1 asked to close") << QByteArray("GET /api/health HTTP/1.1\r\nConnection: close\r\n\r\n")
                                                 << 200 << QString() << true;
        // Empty lines before the request line are skipped.
        QTest::newRow("empty lines before a request") << QByteArray("\r\n\r\nGET /api/health HTTP/1.1\r\n\r\n") << 200
                                                      << QString() << false;
    }

    void framing() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(bool, closes);
        Connection c(m_server.url());
        QVERIFY(c.connected());
        // Every row gets a fresh connection, and the placeholders are replaced in this row's copy
        // of the request.
        c.write(request.replace("{token}", m_token.toLatin1()).replace("{key}", QByteArray("k" + QByteArray::number(++m_keys))));
        const std::optional<Answer> a = c.next();
        // When no answer arrives, the bytes received so far are shown in the failure.
        QVERIFY2(a, c.raw().constData());
        QCOMPARE(a->status, status);
        if (!error.isEmpty()) QCOMPARE(a->json().value(QLatin1String("error")).toString(), error);
        if (request.startsWith("PUT") && status == 200) QCOMPARE(a->body, QByteArray(R"({"rev":1})"));
        QVERIFY(!c.raw().startsWith("HTTP/1.1 100")); // nothing was invited that is then refused
        if (closes) {
            // A closing answer must say so in its Connection header and then actually end the
            // connection.
            QCOMPARE(a->header("connection").toLower(), QByteArray("close"));
            QVERIFY(c.closedByServer());
        } else {
            // A second request on the same connection proves it was kept usable after the first
            // answer.
            c.write("GET /api/health HTTP/1.1\r\nHost: x\r\n\r\n");
            const std::optional<Answer> again = c.next();
            QVERIFY2(again, "the connection was not kept alive");
            QCOMPARE(again->status, 200);
        }
    }

    // Requests sent back to back on one connection are answered in order.
    void pipelining() {
        // All three requests go out in one write; the last one reads back the value the PUT
        // stored, so an answer out of order or a lost request fails the comparison.
        Connection c(m_server.url());
        const QByteArray body = R"({"base":0,"value":"piped"})";
        c.write("GET /api/health HTTP/1.1\r\n\r\n"
                "PUT /api/data/piped HTTP/1.1\r\nAuthorization: Bearer " +
                m_token.toLatin1() + "\r\n" + sized(body) + "\r\n" + body +
                "GET /api/data HTTP/1.1\r\nAuthorization: Bearer " + m_token.toLatin1() + "\r\n\r\n");
        const auto health = c.next();
        const auto written = c.next();
        const auto fetched = c.next();
        QVERIFY(health && written && fetched);
        QCOMPARE(health->json().value(QLatin1String("ok")).toBool(), true);
        QCOMPARE(written->status, 200);
        QCOMPARE(fetched->json().value(QLatin1String("items")).toObject().value(QLatin1String("piped")).toObject()
                     .value(QLatin1String("value")).toString(),
                 QStringLiteral("piped"));
    }

    // "Expect: 100-continue" is answered before the body is sent.
    void expectContinue() {
        // Only the head is written; the body follows once the interim 100 Continue response has
        // arrived.
        Connection c(m_server.url());
        const QByteArray body = R"({"base":0,"value":"continued"})";
        c.write("PUT /api/data/continued HTTP/1.1\r\nAuthorization: Bearer " + m_token.toLatin1() + "\r\n" + sized(body) +
                "Expect: 100-continue\r\n\r\n");
        QVERIFY(c.waitFor("\r\n\r\n"));
        // The 100 Continue response has to be the very first bytes, with nothing before it.
        QVERIFY2(c.raw().startsWith("HTTP/1.1 100 Continue\r\n\r\n"), c.raw().constData());
        c.write(body);
        const auto a = c.next();
        // The key "continued" is new, so base 0 is accepted and the final answer is 200.
        QVERIFY(a);
        QCOMPARE(a->status, 200);
    }

    void https_data() {
        QTest::addColumn<QString>("keyType");
        QTest::newRow("RSA key") << QStringLiteral("rsa");
        QTest::newRow("EC key") << QStringLiteral("ec");
    }

    // A separate server with its own folder and database; no --registration is given, and its
    // health answer is expected to report "first".
    void https() {
        QFETCH(QString, keyType);
        QTemporaryDir dir;
        QString error;
        QVERIFY2(makeCertificate(dir.path(), keyType, &error), qPrintable(error));
        ServerProcess s;
        QVERIFY2(s.start({QStringLiteral("--data"), dir.filePath(QStringLiteral("tls.sqlite")), QStringLiteral("--cert"),
                          dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("--key"),
                          dir.filePath(QStringLiteral("key.pem"))},
                         &error),
                 qPrintable(error));
        QCOMPARE(s.url().scheme(), QStringLiteral("https"));

        auto get = [&](bool trusted) {
            // The reply below is declared later, so the unique_ptr destroys it before the manager.
            QNetworkAccessManager nam; // no connection kept from an earlier check
            QNetworkRequest request(QUrl(s.url().toString() + QStringLiteral("/api/health")));
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            // The self-signed certificate is trusted only when it is added as a CA; the default
            // configuration does not contain it.
            if (trusted) tls.setCaCertificates(QSslCertificate::fromPath(dir.filePath(QStringLiteral("cert.pem"))));
            request.setSslConfiguration(tls);
            std::unique_ptr<QNetworkReply> reply(nam.get(request));
            QSignalSpy done(reply.get(), &QNetworkReply::finished);
            // If the 60 s wait runs out, the reply's error and body are read as they stand.
            done.wait(60000);
            return std::pair{reply->error(), reply->readAll()};
        };
        const auto [trustedError, trustedBody] = get(true);
        QCOMPARE(trustedError, QNetworkReply::NoError);
        QCOMPARE(QJsonDocument::fromJson(trustedBody).object().value(QLatin1String("registration")).toString(),
                 QStringLiteral("first"));
        QCOMPARE(get(false).first, QNetworkReply::SslHandshakeFailedError); // a real certificate check

        // Plain HTTP to the TLS port gets no HTTP answer.
        Connection plain(s.url());
        plain.write("GET /api/health HTTP/1.1\r\n\r\n");
        // This passes when the server closes the connection or when next's 60 s deadline runs out
        // without a parseable HTTP answer.
        QVERIFY(!plain.next());
    }

    // Arguments the program refuses, with the exit code and a message that names the problem.
    void refusedArguments_data() {
        // Exit code 2 is expected for refused arguments, and 1 for failures while starting up: the
        // certificate, the database or the listening port.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString dir = m_dir.path();
        QTest::newRow("registration mode") << QStringList{"--registration", "maybe"} << 2
                                           << "--registration takes open, first or closed";
        QTest::newRow("certificate without key") << QStringList{"--cert", "c.pem"} << 2 << "HTTPS needs both --cert and --key.";
        QTest::newRow("listen without address") << QStringList{"--listen", "8765"} << 2 << "--listen takes address:port";
        // 70000 is above the highest port number, 65535.
        QTest::newRow("listen on a port past 65535") << QStringList{"--listen", "127.0.0.1:70000"} << 2
                                                     << "--listen takes address:port";
        QTest::newRow("SQLite and PostgreSQL") << QStringList{"--data", "a.sqlite", "--database", "postgres://h/db"} << 2
                                               << "Give either --data (SQLite) or --database (PostgreSQL), not both.";
        QTest::newRow("other database") << QStringList{"--database", "mysql://h/db"} << 2 << "--database takes an address";
        QTest::newRow("database unnamed") << QStringList{"--database", "postgres://h/"} << 2
                                          << "the address must name the database";
        QTest::newRow("tiny body cap") << QStringList{"--max-body", "10"} << 2 << "--max-body takes a number of bytes";
        QTest::newRow("proxy not an address") << QStringList{"--trust-proxy", "proxy.example"} << 2
                                              << "--trust-proxy: not an address or subnet: proxy.example";
        // A prefix of 33 bits is longer than the 32 bits of an IPv4 address.
        QTest::newRow("proxy subnet too wide") << QStringList{"--trust-proxy", "10.0.0.0/33"} << 2
                                               << "--trust-proxy: not an address or subnet: 10.0.0.0/33";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Unknown option 'bogus'.";
        QTest::newRow("stray argument") << QStringList{"stray"} << 2 << "Unexpected argument: stray";
        QTest::newRow("certificate missing")
            << QStringList{"--cert", dir + "/none.pem", "--key", dir + "/none.key", "--data", dir + "/c.sqlite"} << 1
            << "Cannot read the certificate";
        QTest::newRow("SQLite folder missing") << QStringList{"--data", dir + "/no/such/folder/x.sqlite"} << 1
                                               << "Cannot open the database";
        // The host parameter names a socket folder that does not exist, so the connection fails
        // locally.
        QTest::newRow("PostgreSQL not there")
            << QStringList{"--database", "postgres://kv@localhost/kv?host=" + dir + "/nowhere"} << 1
            << "PostgreSQL database \"kv\"";
    }

    void refusedArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Defaults are added only where the row does not set them: port 0 on the loopback address
        // and an SQLite file, so each row fails only for its own reason.
        if (!arguments.contains(QLatin1String("--listen"))) arguments << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0");
        if (!arguments.contains(QLatin1String("--data")) && !arguments.contains(QLatin1String("--database")))
            arguments << QStringLiteral("--data") << m_dir.filePath(QStringLiteral("args.sqlite"));
        QString log;
        QCOMPARE(runServerToEnd(arguments, &log), exitCode);
        // The message is matched as a substring of the whole log.
        QVERIFY2(log.contains(message), qPrintable(log));
    }

    void portInUse() {
        QTcpServer taken;
        // taken holds a loopback port for the whole run of the server, so listening on it must
        // fail with exit code 1.
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        QString log;
        QCOMPARE(runServerToEnd({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(taken.serverPort()),
                                 QStringLiteral("--data"), m_dir.filePath(QStringLiteral("port.sqlite"))},
                                &log),
                 1);
        QVERIFY2(log.contains(QLatin1String("Cannot listen on")), qPrintable(log));
    }
};

// This starts a non-GUI Qt application for the tests, and the moc include below is needed for the
// Q_OBJECT class declared in this source file.
QTEST_GUILESS_MAIN(SyncServerHttp)
#include "tst_sync_server_http.moc"
