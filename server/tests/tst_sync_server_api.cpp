// The sync server's REST interface, run against the real program on SQLite and on a throw-away
// PostgreSQL cluster (every test runs once per storage).
#include "sync_server_testing.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <map>

using namespace kvsync::test;

// A client of the shared server, and a new storage, or the test fails with the reason.
#define SHARED_CLIENT(name)                                                                                            \
    ServerProcess *shared_ = server();                                                                                 \
    QVERIFY2(shared_, qPrintable(m_error));                                                                            \
    RawClient name(shared_->url())
// Declares the arguments for a new storage of the current kind. An empty list means freshStorage
// failed, and the test fails with m_error as its message.
#define FRESH_STORAGE(name)                                                                                            \
    const QStringList name = freshStorage();                                                                           \
    QVERIFY2(!name.isEmpty(), qPrintable(m_error))

namespace {

// The exact error text the rows expect for a missing, unknown, Basic or revoked token.
const QString kSignInAgain = QStringLiteral("This device is no longer signed in. Sign in again.");
// The rows expect this same text for a wrong password and for an unknown e-mail.
const QString kWrongLogin = QStringLiteral("Wrong e-mail or password.");
// The error that the registration tests require on every 403.
const QString kClosed = QStringLiteral("This server is not accepting new accounts.");
// The password of every registration unless a test passes another. It meets the 8-character
// minimum.
const QString kPassword = QStringLiteral("correct horse");

// Parses JSON text into an object. Text that does not parse gives an empty object.
QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

// One conditional write and what it must answer.
struct Step {
    // Percent-encoded as sent, so "favorites%3Ap1" and "favorites:p1" can both be tried.
    QByteArray path;  // after /api/data/
    // A null value asks to delete the key.
    QJsonValue value; // text or null
    // The revision the write claims to build on.
    qint64 base = 0;
    // The status expected for the write: 200 or 409.
    int status = 200;
    qint64 rev = 0;           // new revision (200) or current one (409)
    QJsonValue current = {};  // the current value a 409 carries
};

// A write that must be accepted and give revision rev.
Step ok(const QByteArray &path, const QJsonValue &value, qint64 base, qint64 rev) {
    return {path, value, base, 200, rev, {}};
}
// A write that must be refused with 409, carrying the current revision rev and value current.
Step refused(const QByteArray &path, const QJsonValue &value, qint64 base, qint64 rev, const QJsonValue &current) {
    return {path, value, base, 409, rev, current};
}

// None sends no Authorization header. Bad sends the account's token with its first four characters
// replaced. Basic sends a Basic header instead of a bearer token. Good sends the account's own
// token.
enum class Auth { None, Bad, Basic, Good };

} // namespace

// Registers the types with the meta-type system, so QTest data columns can hold them.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Auth)

class SyncServerApi : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created by init for the first postgres test and kept for all later ones. It stays null while
    // no cluster runs.
    std::unique_ptr<PgCluster> m_pg;
    // Why the cluster is missing or failed to start. Once set, init never tries to start it again.
    QString m_pgError;
    // A server starts the first time a test of that storage asks for it and runs until
    // cleanupTestCase.
    std::map<QString, std::unique_ptr<ServerProcess>> m_servers; // the shared open server per storage
    // One counter for database file names and e-mails, so every name is unique within the run.
    int m_names = 0;

    // Set on failure by freshStorage, server and the cluster, and shown by the macros.
    QString m_error;

    // Arguments for a new, empty storage of the current kind (none, with m_error, on failure).
    QStringList freshStorage() {
        // Reads the storage column of the current row of initTestCase_data.
        QFETCH_GLOBAL(QString, storage);
        if (storage == QLatin1String("sqlite"))
            return {QStringLiteral("--data"), m_dir.filePath(QStringLiteral("s%1.sqlite").arg(++m_names))};
        // PostgreSQL storage is a new database in the shared cluster; for postgres rows, init has
        // already made m_pg exist.
        const QString url = m_pg->createDatabase(&m_error);
        if (url.isEmpty()) return {};
        return {QStringLiteral("--database"), url};
    }

    // The server with open registration that most tests share (none, with m_error, on failure).
    ServerProcess *server() {
        QFETCH_GLOBAL(QString, storage);
        // operator[] inserts an empty pointer the first time a storage asks.
        auto &s = m_servers[storage];
        if (!s) {
            const QStringList args = freshStorage();
            if (args.isEmpty()) return nullptr;
            s = std::make_unique<ServerProcess>();
            // Open registration lets the shared tests register as many accounts as they need.
            if (!s->start(args + QStringList{QStringLiteral("--registration"), QStringLiteral("open")}, &m_error)) {
                // A failed start leaves the map entry empty, so the next test tries again.
                s.reset();
                return nullptr;
            }
        }
        return s.get();
    }

    // Shares m_names with freshStorage, so e-mails never repeat within the run.
    QString newEmail() { return QStringLiteral("user%1@example.org").arg(++m_names); }

    // Registers a new account; gives its token (empty on failure, which the caller checks).
    QString registerAccount(RawClient &c, const QString &email, const QString &password = kPassword) {
        const Answer a = call(c, "POST", "/api/register",
                              {{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
                               {QStringLiteral("device"), QStringLiteral("test")}});
        // Only a 201 counts as a registration.
        return a.status == 201 ? a.json().value(QLatin1String("token")).toString() : QString();
    }

    // status, when given, receives the answer's code. The headers let wrongLoginLimit send
    // X-Forwarded-For.
    QString login(RawClient &c, const QString &email, const QString &password, int *status = nullptr,
                  const QList<std::pair<QByteArray, QByteArray>> &headers = {}) {
        const Answer a = call(c, "POST", "/api/login",
                              {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}, {}, headers);
        if (status) *status = a.status;
        return a.status == 200 ? a.json().value(QLatin1String("token")).toString() : QString();
    }

private Q_SLOTS:
    // Each test function runs once per row, first on SQLite and then on PostgreSQL.
    void initTestCase_data() {
        QTest::addColumn<QString>("storage");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }

    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Runs before each test. For postgres rows it starts the cluster on first need and reuses it
    // after that.
    void init() {
        QFETCH_GLOBAL(QString, storage);
        if (storage != QLatin1String("postgres")) return;
        // Only the first postgres test tries to start the cluster. Later tests reuse m_pg or the
        // saved reason.
        if (!m_pg && m_pgError.isEmpty()) {
            m_pgError = PgCluster::missingReason();
            if (m_pgError.isEmpty()) {
                m_pg = std::make_unique<PgCluster>();
                // false turns fsync off, which is enough for data that is thrown away.
                if (!m_pg->start(false, &m_pgError)) m_pg.reset();
            }
        }
        if (!m_pg) {
            // The test is skipped when programs or the driver are missing, and fails when they are
            // there but the cluster did not start.
            if (!PgCluster::missingReason().isEmpty()) QSKIP(qPrintable(m_pgError));
            QFAIL(qPrintable(QStringLiteral("the PostgreSQL cluster did not start: ") + m_pgError));
        }
    }

    void cleanupTestCase() {
        // The servers are stopped before the cluster.
        m_servers.clear();
        m_pg.reset();
    }

    // Each refusal has its status and its "error" text.
    void refusals_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        // "{EMAIL}" is the same e-mail in upper case.
        QTest::addColumn<QByteArray>("body"); // "{email}" stands for the account's e-mail
        QTest::addColumn<Auth>("auth");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");

        const QString notJson = QStringLiteral("The request body is not a JSON object.");
        const QString badBase = QStringLiteral("\"base\" must be a whole number, 0 or more.");
        const QString badValue = QStringLiteral("\"value\" must be a text or null.");
        const QString badKey = QStringLiteral("The key is not valid.");
        // A valid write body, so the rows that use it can only be refused for their method, token
        // or key.
        const QByteArray goodPut = R"({"value":"x","base":0})";
        QTest::newRow("health takes GET only") << QByteArray("POST") << QByteArray("/api/health") << QByteArray("{}")
                                               << Auth::None << 405 << QStringLiteral("This address takes GET only.");
        QTest::newRow("data takes no POST") << QByteArray("POST") << QByteArray("/api/data/k") << goodPut << Auth::Good
                                            << 405 << QStringLiteral("This address takes PUT only.");
        QTest::newRow("unknown address") << QByteArray("GET") << QByteArray("/api/items") << QByteArray() << Auth::Good
                                         << 404 << QStringLiteral("There is nothing at this address.");
        QTest::newRow("fetch without token") << QByteArray("GET") << QByteArray("/api/data") << QByteArray()
                                             << Auth::None << 401 << kSignInAgain;
        QTest::newRow("fetch with unknown token") << QByteArray("GET") << QByteArray("/api/data") << QByteArray()
                                                  << Auth::Bad << 401 << kSignInAgain;
        // A Basic header is not taken as a token.
        QTest::newRow("fetch with basic auth") << QByteArray("GET") << QByteArray("/api/data") << QByteArray()
                                               << Auth::Basic << 401 << kSignInAgain;
        QTest::newRow("write without token") << QByteArray("PUT") << QByteArray("/api/data/k") << goodPut << Auth::None
                                             << 401 << kSignInAgain;
        QTest::newRow("logout without token") << QByteArray("POST") << QByteArray("/api/logout") << QByteArray("{}")
                                              << Auth::None << 401 << kSignInAgain;
        // The body is form text, which is not JSON.
        QTest::newRow("write: body not JSON") << QByteArray("PUT") << QByteArray("/api/data/k") << QByteArray("value=x")
                                              << Auth::Good << 400 << notJson;
        QTest::newRow("write: body an array") << QByteArray("PUT") << QByteArray("/api/data/k") << QByteArray("[1]")
                                              << Auth::Good << 400 << notJson;
        QTest::newRow("write: no value") << QByteArray("PUT") << QByteArray("/api/data/k") << QByteArray(R"({"base":0})")
                                         << Auth::Good << 400 << badValue;
        QTest::newRow("write: value a number") << QByteArray("PUT") << QByteArray("/api/data/k")
                                               << QByteArray(R"({"value":5,"base":0})") << Auth::Good << 400 << badValue;
        QTest::newRow("write: value with NUL") << QByteArray("PUT") << QByteArray("/api/data/k")
                                               << QByteArray("{\"value\":\"a\\u0000b\",\"base\":0}") << Auth::Good << 400
                                               << QStringLiteral("\"value\" must not hold a NUL character.");
        QTest::newRow("write: no base") << QByteArray("PUT") << QByteArray("/api/data/k") << QByteArray(R"({"value":"x"})")
                                        << Auth::Good << 400 << badBase;
        QTest::newRow("write: negative base") << QByteArray("PUT") << QByteArray("/api/data/k")
                                              << QByteArray(R"({"value":"x","base":-1})") << Auth::Good << 400 << badBase;
        QTest::newRow("write: fractional base") << QByteArray("PUT") << QByteArray("/api/data/k")
                                                << QByteArray(R"({"value":"x","base":1.5})") << Auth::Good << 400 << badBase;
        QTest::newRow("write: base as text") << QByteArray("PUT") << QByteArray("/api/data/k")
                                             << QByteArray(R"({"value":"x","base":"1"})") << Auth::Good << 400 << badBase;
        // The key after /api/data/ is empty.
        QTest::newRow("write: empty key") << QByteArray("PUT") << QByteArray("/api/data/") << goodPut << Auth::Good << 400
                                          << badKey;
        // %00 decodes to a NUL, which is a control character.
        QTest::newRow("write: control character in key") << QByteArray("PUT") << QByteArray("/api/data/a%00b") << goodPut
                                                         << Auth::Good << 400 << badKey;
        // The decoded bytes are not valid UTF-8.
        QTest::newRow("write: key not UTF-8") << QByteArray("PUT") << QByteArray("/api/data/%FF%FE") << goodPut
                                              << Auth::Good << 400 << badKey;
        // A key of 513 characters is refused.
        QTest::newRow("write: key too long") << QByteArray("PUT") << QByteArray("/api/data/" + QByteArray(513, 'k'))
                                             << goodPut << Auth::Good << 400 << badKey;
        QTest::newRow("register: not an e-mail")
            << QByteArray("POST") << QByteArray("/api/register")
            << QByteArray(R"({"email":"nobody","password":"long enough"})") << Auth::None << 400
            << QStringLiteral("Type a valid e-mail address.");
        QTest::newRow("register: short password")
            << QByteArray("POST") << QByteArray("/api/register") << QByteArray(R"({"email":"n@x.org","password":"short"})")
            << Auth::None << 400 << QStringLiteral("The password needs at least 8 characters.");
        QTest::newRow("register: no password") << QByteArray("POST") << QByteArray("/api/register")
                                               << QByteArray(R"({"email":"n@x.org"})") << Auth::None << 400
                                               << QStringLiteral("The request needs \"email\" and \"password\" texts.");
        // The registered e-mail, upper-cased and padded with spaces. The expected 409 shows that
        // case and surrounding spaces are ignored when e-mails are compared.
        QTest::newRow("register: e-mail taken, other case")
            << QByteArray("POST") << QByteArray("/api/register")
            << QByteArray(R"({"email":" {EMAIL} ","password":"long enough"})") << Auth::None << 409
            << QStringLiteral("An account with this e-mail already exists.");
        QTest::newRow("login: wrong password") << QByteArray("POST") << QByteArray("/api/login")
                                               << QByteArray(R"({"email":"{email}","password":"not the one"})")
                                               << Auth::None << 401 << kWrongLogin;
        QTest::newRow("login: unknown e-mail") << QByteArray("POST") << QByteArray("/api/login")
                                               << QByteArray(R"({"email":"ghost@example.org","password":"correct horse"})")
                                               << Auth::None << 401 << kWrongLogin;
        QTest::newRow("login: not JSON") << QByteArray("POST") << QByteArray("/api/login") << QByteArray("email=a")
                                         << Auth::None << 400 << notJson;
        QTest::newRow("delete account: wrong password") << QByteArray("DELETE") << QByteArray("/api/account")
                                                        << QByteArray(R"({"password":"not the one"})") << Auth::Good
                                                        << 403 << QStringLiteral("The password is not right.");
        QTest::newRow("delete account: unknown token") << QByteArray("DELETE") << QByteArray("/api/account")
                                                       << QByteArray(R"({"password":"correct horse"})") << Auth::Bad
                                                       << 401 << kSignInAgain;
        QTest::newRow("password: wrong current one")
            << QByteArray("POST") << QByteArray("/api/password")
            << QByteArray(R"({"old":"not the one","new":"a new password"})") << Auth::Good << 403
            << QStringLiteral("The current password is not right.");
        QTest::newRow("password: new one short")
            << QByteArray("POST") << QByteArray("/api/password") << QByteArray(R"({"old":"correct horse","new":"short"})")
            << Auth::Good << 400 << QStringLiteral("The new password needs at least 8 characters.");
    }

    // Each row registers its own account, so the check at the end starts from an account with no
    // data.
    void refusals() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(Auth, auth);
        QFETCH(int, status);
        QFETCH(QString, error);
        SHARED_CLIENT(c);
        const QString email = newEmail();
        const QString token = registerAccount(c, email);
        QVERIFY(!token.isEmpty());
        // Fills the placeholders with this row's e-mail, as written and in upper case.
        body.replace("{email}", email.toUtf8()).replace("{EMAIL}", email.toUpper().toUtf8());
        QList<std::pair<QByteArray, QByteArray>> headers;
        QString bearer;
        // Bad keeps the token's length and form but changes its start.
        if (auth == Auth::Good) bearer = token;
        else if (auth == Auth::Bad) bearer = QString(token).replace(0, 4, QStringLiteral("AAAA"));
        else if (auth == Auth::Basic) headers.append({QByteArray("Authorization"), QByteArray("Basic dXNlcjpwYXNz")});
        // callRaw sends the body as written, including bodies that are not JSON.
        const Answer a = callRaw(c, method, path, body, bearer, headers);
        QCOMPARE(a.status, status);
        // Refusals answer in UTF-8 JSON too.
        QCOMPARE(a.header("content-type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(a.json().value(QLatin1String("error")).toString(), error);
        // A refusal changed nothing: the account still has no data and its token still works.
        const Answer fetched = call(c, "GET", "/api/data", {}, token);
        QCOMPARE(fetched.status, 200);
        QCOMPARE(fetched.json().value(QLatin1String("items")).toObject(), QJsonObject());
    }

    // Conditional writes, step by step, then the whole fetch answer.
    void conditionalWrites_data() {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QJsonObject>("items");
        const QJsonValue null(QJsonValue::Null);
        // The first write gets revision 1. Base 0 is then stale, so a 409 carries revision 1 and
        // "a". Base 1 gives revision 2. After that, both the old base 1 and a base of 3 that is
        // ahead of the server are refused.
        QTest::newRow("new item, stale bases refused with the current value")
            << QList<Step>{ok("k", "a", 0, 1), refused("k", "b", 0, 1, "a"), ok("k", "b", 1, 2),
                           refused("k", "c", 1, 2, "b"), refused("k", "c", 3, 2, "b")}
            << object(R"({"k":{"value":"b","rev":2}})");
        // A key the server lacks counts as revision 0 with a null value, so only base 0 succeeds.
        QTest::newRow("an item the server lacks has revision 0")
            << QList<Step>{refused("k", "a", 3, 0, null), ok("k", "a", 0, 1)} << object(R"({"k":{"value":"a","rev":1}})");
        // A deletion keeps the key with a null value and moves its revision to 2. Later writes
        // must build on revision 2.
        QTest::newRow("a deletion is a tombstone with a revision")
            << QList<Step>{ok("k", "a", 0, 1), ok("k", null, 1, 2), refused("k", "b", 0, 2, null),
                           refused("k", "b", 1, 2, null)}
            << object(R"({"k":{"value":null,"rev":2}})");
        QTest::newRow("a tombstone comes back to life")
            << QList<Step>{ok("k", "a", 0, 1), ok("k", null, 1, 2), ok("k", "b", 2, 3)}
            << object(R"({"k":{"value":"b","rev":3}})");
        // Deleting a key that never existed still makes a tombstone at revision 1, so a second
        // delete from base 0 is stale.
        QTest::newRow("deleting what never was")
            << QList<Step>{ok("k", null, 0, 1), refused("k", null, 0, 1, null)}
            << object(R"({"k":{"value":null,"rev":1}})");
        // %3A, %3a and a raw ':' all decode to the same key, favorites:p1.
        QTest::newRow("per-profile key, encoded or not, is one key")
            << QList<Step>{ok("favorites%3Ap1", "a", 0, 1), refused("favorites:p1", "b", 0, 1, "a"),
                           ok("favorites%3ap1", "b", 1, 2)}
            << object(R"({"favorites:p1":{"value":"b","rev":2}})");
        // Keys are compared case-sensitively, and the profile suffix makes a separate key.
        QTest::newRow("keys differ by case and profile")
            << QList<Step>{ok("favorites", "a", 0, 1), ok("Favorites", "b", 0, 1), ok("favorites%3Ap1", "c", 0, 1)}
            << object(R"({"favorites":{"value":"a","rev":1},"Favorites":{"value":"b","rev":1},
                          "favorites:p1":{"value":"c","rev":1}})");
        // The key decodes to "été/?# x", so %2F, %3F, %23 and %20 stay inside the key. The value
        // is JSON text with quotes, a backslash and non-ASCII characters. The second write stores
        // an empty text, which is kept as a text and not as a deletion.
        QTest::newRow("unicode and reserved characters in keys and values")
            << QList<Step>{ok("%C3%A9t%C3%A9%2F%3F%23%20x", "{\"t\":\"s\",\"v\":\"ü 😀 \\\" \\\\\"}", 0, 1),
                           ok("%C3%A9t%C3%A9%2F%3F%23%20x", "", 1, 2)}
            << QJsonObject{{QStringLiteral("été/?# x"), QJsonObject{{QStringLiteral("value"), QStringLiteral("")}, {QStringLiteral("rev"), 2}}}};
        QTest::newRow("the same value written again still moves the revision")
            << QList<Step>{ok("k", "a", 0, 1), ok("k", "a", 1, 2)} << object(R"({"k":{"value":"a","rev":2}})");
    }

    // Runs the steps in order on a new account. Each failure names its step number and shows the
    // answer's body.
    void conditionalWrites() {
        QFETCH(QList<Step>, steps);
        QFETCH(QJsonObject, items);
        SHARED_CLIENT(c);
        const QString token = registerAccount(c, newEmail());
        QVERIFY(!token.isEmpty());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &s = steps[i];
            const Answer a = call(c, "PUT", "/api/data/" + s.path,
                                  {{QStringLiteral("value"), s.value}, {QStringLiteral("base"), s.base}}, token);
            const QByteArray where = "step " + QByteArray::number(i + 1) + ": " + a.body;
            QVERIFY2(a.status == s.status, where.constData());
            // The default of -1 makes a missing "rev" fail even where 0 is expected.
            QVERIFY2(a.json().value(QLatin1String("rev")).toInteger(-1) == s.rev, where.constData());
            if (s.status == 409) {
                // Checked first, so an answer without "value" fails here.
                QVERIFY2(a.json().contains(QLatin1String("value")), where.constData());
                QVERIFY2(a.json().value(QLatin1String("value")) == s.current, where.constData());
                QVERIFY2(!a.json().value(QLatin1String("error")).toString().isEmpty(), where.constData());
            }
        }
        const Answer fetched = call(c, "GET", "/api/data", {}, token);
        QCOMPARE(fetched.status, 200);
        QCOMPARE(fetched.json().value(QLatin1String("items")).toObject(), items);
    }

    // Both accounts write key k from base 0 and both get revision 1, so each account's items are
    // separate.
    void accountsKeepTheirOwnItems() {
        SHARED_CLIENT(c);
        const QString a = registerAccount(c, newEmail());
        const QString b = registerAccount(c, newEmail());
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QCOMPARE(call(c, "PUT", "/api/data/k", object(R"({"value":"a","base":0})"), a).status, 200);
        QCOMPARE(call(c, "GET", "/api/data", {}, b).json().value(QLatin1String("items")).toObject(), QJsonObject());
        const Answer put = call(c, "PUT", "/api/data/k", object(R"({"value":"b","base":0})"), b);
        QCOMPARE(put.status, 200);
        QCOMPARE(put.json().value(QLatin1String("rev")).toInteger(), qint64(1));
        QCOMPARE(call(c, "GET", "/api/data", {}, a).json().value(QLatin1String("items")).toObject(),
                 object(R"({"k":{"value":"a","rev":1}})"));
    }

    // Tokens across sign-in, sign-out, a password change and the account's deletion.
    void sessions() {
        SHARED_CLIENT(c);
        // A mixed-case e-mail. The sign-in below uses it in lower case, and the answer must return
        // it as registered.
        const QString email = QStringLiteral("Mixed.Case%1@Example.org").arg(++m_names);
        const QString first = registerAccount(c, email);
        QVERIFY(!first.isEmpty());
        const Answer signIn = call(c, "POST", "/api/login",
                                   {{QStringLiteral("email"), email.toLower()}, {QStringLiteral("password"), kPassword}});
        QCOMPARE(signIn.status, 200);
        QCOMPARE(signIn.json().value(QLatin1String("email")).toString(), email); // as registered
        const QString second = signIn.json().value(QLatin1String("token")).toString();
        const QString third = login(c, email, kPassword);
        QVERIFY(!third.isEmpty());
        // Each sign-in issues a new token, and all three work side by side.
        QVERIFY(first != second && second != third);
        for (const QString &t : {first, second, third}) QCOMPARE(call(c, "GET", "/api/data", {}, t).status, 200);

        // Sign-out ends its own token only.
        QCOMPARE(call(c, "POST", "/api/logout", QJsonObject(), third).status, 204);
        QCOMPARE(call(c, "GET", "/api/data", {}, third).status, 401);
        QCOMPARE(call(c, "GET", "/api/data", {}, first).status, 200);

        // A password change keeps the device that made it and ends the others.
        const QString newPassword = QStringLiteral("battery staple");
        // The password change is made with the first token, which must stay valid afterwards.
        QCOMPARE(call(c, "POST", "/api/password",
                      {{QStringLiteral("old"), kPassword}, {QStringLiteral("new"), newPassword}}, first)
                     .status,
                 204);
        QCOMPARE(call(c, "GET", "/api/data", {}, first).status, 200);
        const Answer revoked = call(c, "GET", "/api/data", {}, second);
        QCOMPARE(revoked.status, 401);
        QCOMPARE(revoked.json().value(QLatin1String("error")).toString(), kSignInAgain);
        int status = 0;
        // The old password is now wrong.
        login(c, email, kPassword, &status);
        QCOMPARE(status, 401);
        const QString fourth = login(c, email, newPassword);
        QVERIFY(!fourth.isEmpty());
        QCOMPARE(call(c, "PUT", "/api/data/k", object(R"({"value":"a","base":0})"), fourth).status, 200);

        // Deleting the account ends every token and removes its data; the e-mail is free again.
        QCOMPARE(call(c, "DELETE", "/api/account", {{QStringLiteral("password"), newPassword}}, fourth).status, 204);
        for (const QString &t : {first, fourth}) QCOMPARE(call(c, "GET", "/api/data", {}, t).status, 401);
        login(c, email, newPassword, &status);
        QCOMPARE(status, 401);
        // The same e-mail can register again and starts with no items, so a write from base 0 is
        // accepted.
        const QString again = registerAccount(c, email);
        QVERIFY(!again.isEmpty());
        QCOMPARE(call(c, "GET", "/api/data", {}, again).json().value(QLatin1String("items")).toObject(), QJsonObject());
        QCOMPARE(call(c, "PUT", "/api/data/k", object(R"({"value":"b","base":0})"), again).status, 200);
    }

    void registrationModes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("together"); // the registrations sent at once
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<QString>("healthBefore");
        QTest::addColumn<QString>("healthAfter");
        QTest::newRow("open") << "open" << false << 3 << 3 << "open" << "open";
        // "first" accepts one registration, after which health reports "closed".
        QTest::newRow("first") << "first" << false << 3 << 1 << "first" << "closed";
        // Six registrations are sent over separate connections at once, and still only one is
        // accepted.
        QTest::newRow("first, all at once") << "first" << true << 6 << 1 << "first" << "closed";
        QTest::newRow("closed") << "closed" << false << 2 << 0 << "closed" << "closed";
    }

    void registrationModes() {
        QFETCH(QString, mode);
        QFETCH(bool, together);
        QFETCH(int, attempts);
        QFETCH(int, accepted);
        QFETCH(QString, healthBefore);
        QFETCH(QString, healthAfter);
        // Each row needs its own server, since the registration mode comes from the arguments and
        // "first" changes it.
        FRESH_STORAGE(storage);
        ServerProcess s;
        QString error;
        QVERIFY2(s.start(storage + QStringList{QStringLiteral("--registration"), mode}, &error), qPrintable(error));
        RawClient c(s.url());
        const Answer before = call(c, "GET", "/api/health");
        QCOMPARE(before.status, 200);
        QCOMPARE(before.json(), (QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("registration"), healthBefore}}));

        QList<int> statuses;
        QList<QString> errors;
        std::vector<std::unique_ptr<RawClient>> clients;
        // In sequential mode one client waits for each answer. Together mode gives every attempt
        // its own connection, so all of them are in flight at once.
        for (int i = 0; i < attempts; ++i) {
            const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("email"), newEmail()},
                                                              {QStringLiteral("password"), kPassword}})
                                        .toJson(QJsonDocument::Compact);
            if (!together) {
                const Answer a = callRaw(c, "POST", "/api/register", body);
                statuses << a.status;
                errors << a.json().value(QLatin1String("error")).toString();
                continue;
            }
            clients.push_back(std::make_unique<RawClient>(s.url()));
            // Answers are appended as they arrive, so statuses and errors keep the same index as
            // each other, not the order of the requests.
            clients.back()->send("POST", "/api/register", body, {}, [&](const Answer &a) {
                statuses << a.status;
                errors << a.json().value(QLatin1String("error")).toString();
            });
        }
        // Spins the event loop, which also drives the parallel clients, until every answer has
        // arrived or 120 s pass.
        QTRY_COMPARE_WITH_TIMEOUT(int(statuses.size()), attempts, 120000);
        QCOMPARE(int(statuses.count(201)), accepted);
        // Every attempt that is not accepted must be a 403 carrying kClosed.
        QCOMPARE(int(statuses.count(403)), attempts - accepted);
        for (qsizetype i = 0; i < statuses.size(); ++i)
            if (statuses[i] == 403) QCOMPARE(errors[i], kClosed);
        QCOMPARE(call(c, "GET", "/api/health").json().value(QLatin1String("registration")).toString(), healthAfter);
    }

    // Wrong passwords are limited per client address and per account. The server trusts the
    // loopback proxy here, so that X-Forwarded-For can stand for many client addresses.
    void wrongLoginLimit_data() {
        QTest::addColumn<bool>("trustProxy");
        QTest::addColumn<QStringList>("wrongFrom"); // one wrong sign-in per entry: "address email"
        QTest::addColumn<QString>("rightFrom");      // then the right password: "address email"
        QTest::addColumn<int>("status");
        // Ten different addresses all sign in as owner, so only the account's count can reach ten.
        QStringList tenOnOneAccount;
        for (int i = 0; i < 10; ++i) tenOnOneAccount << QStringLiteral("10.0.0.%1 owner").arg(i + 1);
        QStringList twentyFromOneAddress;
        // Twenty unknown e-mails come from one address, so only that address's count grows.
        for (int i = 0; i < 20; ++i) twentyFromOneAddress << QStringLiteral("10.1.1.1 ghost%1").arg(i);
        QStringList nineteenFromOneAddress = twentyFromOneAddress.mid(0, 19);
        QStringList twentyFromManyAddresses;
        // Both %1 placeholders take i + 1, so each address has its own e-mail.
        for (int i = 0; i < 20; ++i) twentyFromManyAddresses << QStringLiteral("10.2.2.%1 ghost%1").arg(i + 1);

        // Ten wrong passwords block the account even for the right one from a fresh address, while
        // nine do not.
        QTest::newRow("account: ten wrong, then blocked") << true << tenOnOneAccount << "10.9.9.9 owner" << 429;
        QTest::newRow("account: nine wrong, still open") << true << tenOnOneAccount.mid(0, 9) << "10.9.9.9 owner" << 200;
        QTest::newRow("account: blocking one leaves another")
            << true << tenOnOneAccount << "10.9.9.9 other" << 200;
        // The address limit trips at twenty wrong sign-ins, even for an account with none.
        QTest::newRow("address: twenty wrong, then blocked") << true << twentyFromOneAddress << "10.1.1.1 owner" << 429;
        QTest::newRow("address: nineteen wrong, still open") << true << nineteenFromOneAddress << "10.1.1.1 owner" << 200;
        QTest::newRow("address: another address is not blocked")
            << true << twentyFromOneAddress << "10.1.1.2 owner" << 200;
        // 2001:db8::1 and 2001:db8::ffff share a /64, so they count as one address.
        QTest::newRow("address: an IPv6 client counts by its /64")
            << true << QStringList(twentyFromOneAddress).replaceInStrings(QStringLiteral("10.1.1.1"), QStringLiteral("2001:db8::1"))
            << "2001:db8::ffff owner" << 429;
        // Without --trust-proxy, X-Forwarded-For is ignored and all twenty sign-ins count for the
        // loopback peer, which blocks the right password too.
        QTest::newRow("untrusted peer: forwarded addresses are ignored")
            << false << twentyFromManyAddresses << "10.3.3.3 owner" << 429;
    }

    void wrongLoginLimit() {
        QFETCH(bool, trustProxy);
        QFETCH(QStringList, wrongFrom);
        QFETCH(QString, rightFrom);
        QFETCH(int, status);
        FRESH_STORAGE(storage);
        ServerProcess s;
        QString error;
        QStringList args = storage + QStringList{QStringLiteral("--registration"), QStringLiteral("open")};
        if (trustProxy) args << QStringLiteral("--trust-proxy") << QStringLiteral("192.0.2.7,127.0.0.0/8");
        QVERIFY2(s.start(args, &error), qPrintable(error));
        RawClient c(s.url());
        QVERIFY(!registerAccount(c, QStringLiteral("owner@example.org")).isEmpty());
        QVERIFY(!registerAccount(c, QStringLiteral("other@example.org")).isEmpty());
        auto from = [](const QString &entry) {
            return QList<std::pair<QByteArray, QByteArray>>{
                {QByteArray("X-Forwarded-For"), "192.0.2.1, " + entry.section(QLatin1Char(' '), 0, 0).toLatin1()}};
        };
        // The second word of the entry plus the domain.
        auto email = [](const QString &entry) -> QString { return entry.section(QLatin1Char(' '), 1) + QStringLiteral("@example.org"); };
        for (const QString &entry : std::as_const(wrongFrom)) {
            int st = 0;
            // Each wrong sign-in must be a plain 401, so no limit trips early.
            login(c, email(entry), QStringLiteral("wrong password"), &st, from(entry));
            QCOMPARE(st, 401);
        }
        const QJsonObject right{{QStringLiteral("email"), email(rightFrom)}, {QStringLiteral("password"), kPassword}};
        const Answer a = call(c, "POST", "/api/login", right, {}, from(rightFrom));
        QCOMPARE(a.status, status);
        if (status == 429) {
            QVERIFY(a.json().value(QLatin1String("error")).toString().startsWith(QLatin1String("Too many wrong passwords.")));
            // A blocked sign-in says when to try again, in a positive Retry-After.
            QVERIFY(a.header("retry-after").toInt() > 0);
        }
    }

    // A right password clears the account's count; the address's count stays.
    void successClearsAccountCount() {
        FRESH_STORAGE(storage);
        ServerProcess s;
        QString error;
        QVERIFY2(s.start(storage + QStringList{QStringLiteral("--registration"), QStringLiteral("open")}, &error),
                 qPrintable(error));
        RawClient c(s.url());
        const QString email = newEmail();
        QVERIFY(!registerAccount(c, email).isEmpty());
        // Each round sends nine wrong passwords and then the right one. The account's count never
        // reaches ten because the right password clears it, while the address's count grows to 18.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 9; ++i) {
                int st = 0;
                login(c, email, QStringLiteral("wrong password"), &st);
                QCOMPARE(st, 401);
            }
            QVERIFY(!login(c, email, kPassword).isEmpty());
        }
        // 18 wrong from this address so far: two more block it, even for the right password.
        for (int i = 0; i < 2; ++i) login(c, email, QStringLiteral("wrong password"));
        int st = 0;
        login(c, email, kPassword, &st);
        // Twenty wrong passwords from this address block even the right one.
        QCOMPARE(st, 429);
    }

    // Two server processes on one database, many clients writing the same keys with conditional
    // read-modify-write increments: every accepted write must show in the final values.
    void concurrentWritesLoseNothing() {
        FRESH_STORAGE(storage);
        ServerProcess one, two;
        QString error;
        QVERIFY2(one.start(storage + QStringList{QStringLiteral("--registration"), QStringLiteral("open")}, &error),
                 qPrintable(error));
        // The second server has no --registration argument and shares the first one's storage.
        // Only the first server is used to register.
        QVERIFY2(two.start(storage, &error), qPrintable(error));
        RawClient setup(one.url());
        const QString token = registerAccount(setup, newEmail());
        QVERIFY(!token.isEmpty());

        // 16 clients times 15 accepted writes make 240 in all. Spread over 3 keys, the keys get 6,
        // 5 and 5 clients, so 90, 75 and 75 accepted writes.
        constexpr int kClients = 16;
        constexpr int kWritesEach = 15;
        const QByteArrayList keys{"counter%3Aa", "counter%3Ab", "counter%3Ac"};
        const CounterLoad load = runCounterLoad({one.url(), two.url()}, token, kClients, keys,
                                                [](int accepted, qint64) { return accepted == kWritesEach; });
        if (!load.unexpected.isEmpty())
            QFAIL(qPrintable(QStringLiteral("unexpected status %1").arg(load.unexpected.constFirst())));
        // Without any 409 the run proves nothing about concurrent writes.
        QVERIFY2(load.refused > 0, "the clients never collided: the test did not test concurrency");
        const QJsonObject items = call(setup, "GET", "/api/data", {}, token).json().value(QLatin1String("items")).toObject();
        // Exactly the three keys exist, and each one's value and revision equal its accepted
        // writes.
        QCOMPARE(items.size(), qsizetype(keys.size()));
        for (const auto &[key, accepted] : load.perKey) {
            const QJsonObject item = items.value(key).toObject();
            QCOMPARE(item.value(QLatin1String("value")).toString().toLongLong(), accepted); // no lost update
            QCOMPARE(item.value(QLatin1String("rev")).toInteger(), accepted);               // no double count
        }
    }

    void dataOutlivesRestart() {
        FRESH_STORAGE(fresh);
        const QStringList storage = fresh + QStringList{QStringLiteral("--registration"), QStringLiteral("open")};
        QString error;
        QString token;
        {
            ServerProcess s;
            QVERIFY2(s.start(storage, &error), qPrintable(error));
            RawClient c(s.url());
            token = registerAccount(c, newEmail());
            QCOMPARE(call(c, "PUT", "/api/data/k", object(R"({"value":"a","base":0})"), token).status, 200);
            QCOMPARE(s.stop(), 0); // SIGTERM ends it cleanly
        }
        // A new process on the same storage must know the old token and hold the item.
        ServerProcess s;
        QVERIFY2(s.start(storage, &error), qPrintable(error));
        RawClient c(s.url());
        QCOMPARE(call(c, "GET", "/api/data", {}, token).json().value(QLatin1String("items")).toObject(),
                 object(R"({"k":{"value":"a","rev":1}})"));
    }

    // The server carries on over a database restart: no request fails for the broken connections.
    void databaseRestart() {
        QFETCH_GLOBAL(QString, storage);
        if (storage != QLatin1String("postgres")) QSKIP("an SQLite file has no server that restarts");
        FRESH_STORAGE(args);
        ServerProcess s;
        QString error;
        // With one thread, the next data request must run on the single worker whose connection
        // the restart broke.
        QVERIFY2(s.start(args + QStringList{QStringLiteral("--registration"), QStringLiteral("open"),
                                            QStringLiteral("--threads"), QStringLiteral("1")},
                         &error),
                 qPrintable(error));
        RawClient c(s.url());
        const QString token = registerAccount(c, newEmail());
        QVERIFY(!token.isEmpty());
        QCOMPARE(call(c, "PUT", "/api/data/k", object(R"({"value":"a","base":0})"), token).status, 200);
        QVERIFY2(m_pg->restart(&error), qPrintable(error));
        QCOMPARE(call(c, "GET", "/api/data", {}, token).status, 200);
        // The write builds on revision 1 from before the restart.
        QCOMPARE(call(c, "PUT", "/api/data/k", object(R"({"value":"b","base":1})"), token).status, 200);
        int status = 0;
        login(c, QStringLiteral("nobody@example.org"), kPassword, &status); // the sign-in workers too
        QCOMPARE(status, 401);
        // Both writes survived the restart, so k has value "b" at revision 2.
        QCOMPARE(call(c, "GET", "/api/data", {}, token).json().value(QLatin1String("items")).toObject(),
                 object(R"({"k":{"value":"b","rev":2}})"));
    }

    // A database that a newer server has upgraded is left alone.
    void newerSchemaRefused() {
        QFETCH_GLOBAL(QString, storage);
        FRESH_STORAGE(args);
        // Creates a meta table with schema 99 before the server ever opens this storage.
        const QString create = QStringLiteral("CREATE TABLE meta (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
        const QString insert = QStringLiteral("INSERT INTO meta (name, value) VALUES ('schema', '99')");
        if (storage == QLatin1String("sqlite")) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
                // args[1] is the SQLite file given after --data.
                db.setDatabaseName(args[1]);
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY(q.exec(create));
                QVERIFY(q.exec(insert));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("newer"));
        } else {
            QString error;
            // args[1] is the database address given after --database.
            QVERIFY2(m_pg->exec(args[1], create, &error) && m_pg->exec(args[1], insert, &error), qPrintable(error));
        }
        QString log;
        // The server must refuse the storage and exit with code 1. --listen is passed here because
        // runServerToEnd adds no arguments of its own.
        QCOMPARE(runServerToEnd(args + QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")}, &log), 1);
        QVERIFY2(log.contains(QLatin1String("made by a newer version of the server")), qPrintable(log));
    }

    // Neither passwords nor tokens reach the log, also with every request logged.
    void logsHoldNoSecrets() {
        FRESH_STORAGE(storage);
        ServerProcess s;
        QString error;
        // --verbose makes the server log every request.
        QVERIFY2(s.start(storage + QStringList{QStringLiteral("--registration"), QStringLiteral("open"),
                                               QStringLiteral("--verbose")},
                         &error),
                 qPrintable(error));
        RawClient c(s.url());
        const QString email = newEmail();
        const QString password = QStringLiteral("Sekrit-Passphrase-1");
        const QString wrong = QStringLiteral("Wrong-Passphrase-2");
        const QString changed = QStringLiteral("Changed-Passphrase-3");
        const QString token = registerAccount(c, email, password);
        QVERIFY(!token.isEmpty());
        // A wrong password, so that it reaches the server and could reach the log.
        login(c, email, wrong);
        const QString second = login(c, email, password);
        QCOMPARE(call(c, "PUT", "/api/data/k", object(R"({"value":"a","base":0})"), token).status, 200);
        QCOMPARE(call(c, "POST", "/api/password", {{QStringLiteral("old"), password}, {QStringLiteral("new"), changed}}, token)
                     .status,
                 204);
        QCOMPARE(call(c, "GET", "/api/data", {}, second).status, 401);
        QCOMPARE(call(c, "POST", "/api/logout", QJsonObject(), token).status, 204);
        // Stopped first, so everything the server wrote is in the log.
        s.stop();
        const QString log = s.log();
        QVERIFY2(log.contains(QLatin1String("/api/login")), qPrintable(log)); // requests were logged
        // Checks every password used and both tokens.
        for (const QString &secret : {password, wrong, changed, token, second})
            QVERIFY2(!log.contains(secret), qPrintable(QStringLiteral("the log holds a secret: ") + log));
    }
};

// A main without a GUI: QCoreApplication's event loop is enough for the sockets and processes.
QTEST_GUILESS_MAIN(SyncServerApi)
#include "tst_sync_server_api.moc"
