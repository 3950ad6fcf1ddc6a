#include "sync_api.h"

#include "secrets.h"
#include "store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

Q_LOGGING_CATEGORY(lcApi, "kv.sync.api", QtInfoMsg)

namespace kvsync {

namespace {

constexpr int kAddressFailures = 20;  // wrong passwords per client address in a window
constexpr int kAccountFailures = 10;  // wrong passwords per account in a window
constexpr qint64 kFailureWindowSecs = 15 * 60;
constexpr int kMinPassword = 8;
constexpr int kMaxPassword = 1024;
constexpr int kMaxEmail = 254;
constexpr int kMaxKey = 512;
constexpr int kMaxDevice = 200;
constexpr int kMaxAuthQueued = 64;
constexpr qint64 kMaxBase = qint64(1) << 53; // exact in a JSON number

const QString kClosed = QStringLiteral("This server is not accepting new accounts.");
const QString kWrongLogin = QStringLiteral("Wrong e-mail or password.");
const QString kSignInAgain = QStringLiteral("This device is no longer signed in. Sign in again.");
const QString kNotJson = QStringLiteral("The request body is not a JSON object.");

HttpResponse json(int status, const QJsonObject &o) {
    return {status, QJsonDocument(o).toJson(QJsonDocument::Compact), {}};
}

HttpResponse noContent() { return {204, {}, {}}; }

QFuture<HttpResponse> ready(HttpResponse r) { return QtFuture::makeReadyFuture(std::move(r)); }

std::optional<QJsonObject> jsonBody(const HttpRequest &r) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

bool validEmail(const QString &email) {
    if (email.isEmpty() || email.size() > kMaxEmail) return false;
    const qsizetype at = email.lastIndexOf(QLatin1Char('@'));
    if (at <= 0 || at == email.size() - 1) return false;
    for (QChar c : email)
        if (c.isSpace() || c.category() == QChar::Other_Control) return false;
    return true;
}

// The sign-in limits count per address; an IPv6 client counts by its /64 network, which one
// client usually holds whole.
QString addressScope(const QHostAddress &a) {
    if (a.protocol() == QAbstractSocket::IPv6Protocol) {
        Q_IPV6ADDR bytes = a.toIPv6Address();
        for (int i = 8; i < 16; ++i) bytes[i] = 0;
        return QStringLiteral("addr:") + QHostAddress(bytes).toString() + QStringLiteral("/64");
    }
    return QStringLiteral("addr:") + a.toString();
}

QString accountScope(const QString &emailKey) { return QStringLiteral("acct:") + emailKey; }

QString emailKey(const QString &email) { return email.trimmed().toCaseFolded(); }

QString deviceName(const QJsonObject &body) {
    const QString device = body.value(QLatin1String("device")).toString().left(kMaxDevice);
    return device.isNull() ? QStringLiteral("") : device; // stored as a text, never NULL
}

HttpResponse tooManyFailures(qint64 waitSecs) {
    const qint64 minutes = (waitSecs + 59) / 60;
    HttpResponse r = errorResponse(
        429, minutes <= 1 ? QStringLiteral("Too many wrong passwords. Try again in a minute.")
                          : QStringLiteral("Too many wrong passwords. Try again in %1 minutes.").arg(minutes));
    r.headers.append({QByteArray("Retry-After"), QByteArray::number(waitSecs)});
    return r;
}

QString passwordProblem(const QString &password) {
    if (password.size() < kMinPassword) return QStringLiteral("The password needs at least 8 characters.");
    if (password.size() > kMaxPassword) return QStringLiteral("The password is too long.");
    return {};
}

// The token of "authorization: Bearer <token>", as stored (its hash); empty when there is none.
QString bearerHash(const HttpRequest &r) {
    const QByteArray value = r.header("authorization");
    if (value.size() < 7 || value.left(7).toLower() != "bearer ") return {};
    return secrets::tokenHash(value.mid(7).trimmed());
}

std::optional<QString> decodeKey(const QByteArray &encoded) {
    const QByteArray raw = QByteArray::fromPercentEncoding(encoded);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString key = utf8(raw);
    if (utf8.hasError() || key.isEmpty() || key.size() > kMaxKey) return std::nullopt;
    for (QChar c : key)
        if (c.category() == QChar::Other_Control) return std::nullopt;
    return key;
}

} // namespace

SyncApi::SyncApi(const Options &options) : m_storage(options.storage), m_registration(options.registration) {
    m_data.setMaxThreadCount(options.threads);
    m_data.setExpiryTimeout(-1); // threads keep their database connections
    m_auth.setMaxThreadCount(2);
    m_auth.setExpiryTimeout(-1);
}

SyncApi::~SyncApi() { shutdown(); }

void SyncApi::shutdown() {
    m_data.waitForDone();
    m_auth.waitForDone();
}

Store &SyncApi::store() { return Store::forThisThread(m_storage); }

QFuture<HttpResponse> SyncApi::run(QThreadPool &pool, std::function<HttpResponse()> work) {
    return QtConcurrent::run(&pool, [work = std::move(work)]() -> HttpResponse {
        try {
            return work();
        } catch (const StoreError &e) {
            if (e.unavailable) return errorResponse(503, QStringLiteral("The server's database is not available."));
            return errorResponse(500, QStringLiteral("The server could not complete the request."));
        } catch (const std::exception &e) {
            qCWarning(lcApi) << "request failed:" << e.what();
            return errorResponse(500, QStringLiteral("The server could not complete the request."));
        }
    });
}

QFuture<HttpResponse> SyncApi::handle(HttpRequest request) {
    const QByteArray &path = request.path;
    const QByteArray &method = request.method;
    auto only = [&](const char *allowed) -> std::optional<HttpResponse> {
        if (method == allowed) return std::nullopt;
        HttpResponse r = errorResponse(405, QStringLiteral("This address takes %1 only.").arg(QLatin1String(allowed)));
        r.headers.append({QByteArray("Allow"), QByteArray(allowed)});
        return r;
    };
    auto data = [&](auto member) {
        return run(m_data, [this, member, r = std::move(request)] { return (this->*member)(r); });
    };
    auto auth = [&](auto member) {
        // Hashing is slow on purpose: a flood of sign-ins waits in a short queue, or is turned away.
        if (m_authQueued.fetch_add(1) >= kMaxAuthQueued) {
            m_authQueued.fetch_sub(1);
            return ready(errorResponse(503, QStringLiteral("The server is busy. Try again in a moment.")));
        }
        return run(m_auth, [this, member, r = std::move(request)] {
            struct Done {
                std::atomic<int> &n;
                ~Done() { n.fetch_sub(1); }
            } done{m_authQueued};
            return (this->*member)(r);
        });
    };

    // The fixed addresses: the method each takes, and whether it hashes a password (the slow queue).
    struct Route {
        const char *path, *method;
        HttpResponse (SyncApi::*member)(const HttpRequest &);
        bool slow;
    };
    static const Route routes[] = {
        {"/api/register", "POST", &SyncApi::registerAccount, true},
        {"/api/login", "POST", &SyncApi::login, true},
        {"/api/logout", "POST", &SyncApi::logout, false},
        {"/api/account", "DELETE", &SyncApi::deleteAccount, true},
        {"/api/password", "POST", &SyncApi::changePassword, true},
        {"/api/data", "GET", &SyncApi::fetch, false},
    };
    if (path == "/api/health") {
        if (auto refused = only("GET")) return ready(*refused);
        return run(m_data, [this] { return health(); });
    }
    for (const Route &route : routes) {
        if (path != route.path) continue;
        if (auto refused = only(route.method)) return ready(*refused);
        return route.slow ? auth(route.member) : data(route.member);
    }
    if (path.startsWith("/api/data/")) {
        if (auto refused = only("PUT")) return ready(*refused);
        const std::optional<QString> key = decodeKey(path.mid(10));
        if (!key) return ready(errorResponse(400, QStringLiteral("The key is not valid.")));
        return run(m_data, [this, key = *key, r = std::move(request)] { return put(r, key); });
    }
    return ready(errorResponse(404, QStringLiteral("There is nothing at this address.")));
}

HttpResponse SyncApi::health() {
    QString mode = registrationName(m_registration);
    // "first" turns into "closed" once the first account exists: no new account is accepted then.
    if (m_registration == Registration::First && store().hasAccounts()) mode = QStringLiteral("closed");
    return json(200, {{QStringLiteral("ok"), true}, {QStringLiteral("registration"), mode}});
}

HttpResponse SyncApi::registerAccount(const HttpRequest &r) {
    if (m_registration == Registration::Closed) return errorResponse(403, kClosed);
    const auto body = jsonBody(r);
    if (!body) return errorResponse(400, kNotJson);
    if (!body->value(QLatin1String("email")).isString() || !body->value(QLatin1String("password")).isString())
        return errorResponse(400, QStringLiteral("The request needs \"email\" and \"password\" texts."));
    const QString email = body->value(QLatin1String("email")).toString().trimmed();
    const QString password = body->value(QLatin1String("password")).toString();
    const QString device = deviceName(*body);
    if (!validEmail(email)) return errorResponse(400, QStringLiteral("Type a valid e-mail address."));
    if (const QString problem = passwordProblem(password); !problem.isEmpty()) return errorResponse(400, problem);
    const QString key = emailKey(email);
    Store &s = store();
    const bool onlyFirst = m_registration == Registration::First;
    if (onlyFirst && s.hasAccounts()) return errorResponse(403, kClosed);
    if (s.accountByEmail(key)) return errorResponse(409, QStringLiteral("An account with this e-mail already exists."));

    const QByteArray hash = secrets::hashPassword(password);
    if (hash.isEmpty()) return errorResponse(500, QStringLiteral("The server could not complete the request."));
    const QString token = secrets::newToken();
    switch (s.createAccount(email, key, hash, onlyFirst, secrets::tokenHash(token.toLatin1()), device)) {
    case CreateResult::Closed: return errorResponse(403, kClosed);
    case CreateResult::EmailTaken:
        return errorResponse(409, QStringLiteral("An account with this e-mail already exists."));
    case CreateResult::Created: break;
    }
    qCInfo(lcApi).noquote() << "created an account from" << r.client.toString();
    return json(201, {{QStringLiteral("token"), token}, {QStringLiteral("email"), email}});
}

HttpResponse SyncApi::login(const HttpRequest &r) {
    const auto body = jsonBody(r);
    if (!body) return errorResponse(400, kNotJson);
    if (!body->value(QLatin1String("email")).isString() || !body->value(QLatin1String("password")).isString())
        return errorResponse(400, QStringLiteral("The request needs \"email\" and \"password\" texts."));
    const QString key = emailKey(body->value(QLatin1String("email")).toString());
    const QString password = body->value(QLatin1String("password")).toString();
    const QString device = deviceName(*body);
    if (key.isEmpty() || key.size() > kMaxEmail || password.size() > kMaxPassword)
        return errorResponse(401, kWrongLogin);

    Store &s = store();
    const QList<FailureScope> scopes{{addressScope(r.client), kAddressFailures},
                                     {accountScope(key), kAccountFailures}};
    if (const qint64 wait = s.blockedFor(scopes, kFailureWindowSecs)) return tooManyFailures(wait);
    const std::optional<Account> account = s.accountByEmail(key);
    bool ok = false;
    if (account) ok = secrets::verifyPassword(account->passHash, password);
    else secrets::verifyNothing(password);
    if (ok) {
        const QString token = secrets::newToken();
        // Refused when the password changed while it was being checked.
        if (s.addToken(account->id, account->passHash, secrets::tokenHash(token.toLatin1()), device)) {
            s.clearFailures(accountScope(key));
            return json(200, {{QStringLiteral("token"), token}, {QStringLiteral("email"), account->email}});
        }
    }
    s.recordFailure(scopes, kFailureWindowSecs);
    qCWarning(lcApi).noquote() << "wrong sign-in from" << r.client.toString();
    return errorResponse(401, kWrongLogin);
}

HttpResponse SyncApi::logout(const HttpRequest &r) {
    const QString token = bearerHash(r);
    if (token.isEmpty()) return errorResponse(401, kSignInAgain);
    store().removeToken(token);
    return noContent();
}

// The password of a signed-in account, checked against the wrong-password limits of its address
// and account: nothing when right, else the refusal (too many tries, or `wrong` with 403).
std::optional<HttpResponse> SyncApi::checkPassword(Store &s, const HttpRequest &r, const Account &account,
                                                   const QString &password, const QString &wrong) {
    const QList<FailureScope> scopes{{addressScope(r.client), kAddressFailures},
                                     {accountScope(emailKey(account.email)), kAccountFailures}};
    if (const qint64 wait = s.blockedFor(scopes, kFailureWindowSecs)) return tooManyFailures(wait);
    if (secrets::verifyPassword(account.passHash, password)) return std::nullopt;
    s.recordFailure(scopes, kFailureWindowSecs);
    return errorResponse(403, wrong);
}

HttpResponse SyncApi::deleteAccount(const HttpRequest &r) {
    Store &s = store();
    const std::optional<Account> account = s.accountByToken(bearerHash(r));
    if (!account) return errorResponse(401, kSignInAgain);
    const auto body = jsonBody(r);
    if (!body) return errorResponse(400, kNotJson);
    if (!body->value(QLatin1String("password")).isString())
        return errorResponse(400, QStringLiteral("The request needs the \"password\" text."));
    if (auto refused = checkPassword(s, r, *account, body->value(QLatin1String("password")).toString(),
                                     QStringLiteral("The password is not right.")))
        return *refused;
    s.deleteAccount(account->id);
    qCInfo(lcApi).noquote() << "deleted an account from" << r.client.toString();
    return noContent();
}

HttpResponse SyncApi::changePassword(const HttpRequest &r) {
    Store &s = store();
    const QString token = bearerHash(r);
    const std::optional<Account> account = s.accountByToken(token);
    if (!account) return errorResponse(401, kSignInAgain);
    const auto body = jsonBody(r);
    if (!body) return errorResponse(400, kNotJson);
    if (!body->value(QLatin1String("old")).isString() || !body->value(QLatin1String("new")).isString())
        return errorResponse(400, QStringLiteral("The request needs \"old\" and \"new\" texts."));
    const QString newPassword = body->value(QLatin1String("new")).toString();
    if (newPassword.size() < kMinPassword)
        return errorResponse(400, QStringLiteral("The new password needs at least 8 characters."));
    if (newPassword.size() > kMaxPassword) return errorResponse(400, QStringLiteral("The new password is too long."));
    if (auto refused = checkPassword(s, r, *account, body->value(QLatin1String("old")).toString(),
                                     QStringLiteral("The current password is not right.")))
        return *refused;
    const QByteArray hash = secrets::hashPassword(newPassword);
    if (hash.isEmpty()) return errorResponse(500, QStringLiteral("The server could not complete the request."));
    if (!s.changePassword(account->id, account->passHash, hash, token))
        return errorResponse(409, QStringLiteral("The password was changed meanwhile. Try again."));
    qCInfo(lcApi).noquote() << "changed an account's password from" << r.client.toString();
    return noContent();
}

HttpResponse SyncApi::fetch(const HttpRequest &r) {
    Store &s = store();
    const std::optional<qint64> account = s.accountIdByToken(bearerHash(r));
    if (!account) return errorResponse(401, kSignInAgain);
    QJsonObject items;
    for (const Item &item : s.items(*account)) {
        items.insert(item.key, QJsonObject{{QStringLiteral("value"), item.value ? QJsonValue(*item.value)
                                                                                : QJsonValue(QJsonValue::Null)},
                                           {QStringLiteral("rev"), item.rev}});
    }
    return json(200, {{QStringLiteral("items"), items}});
}

HttpResponse SyncApi::put(const HttpRequest &r, const QString &key) {
    Store &s = store();
    const std::optional<qint64> account = s.accountIdByToken(bearerHash(r));
    if (!account) return errorResponse(401, kSignInAgain);
    const auto body = jsonBody(r);
    if (!body) return errorResponse(400, kNotJson);
    const QJsonValue value = body->value(QLatin1String("value"));
    const QJsonValue base = body->value(QLatin1String("base"));
    if (!value.isString() && !value.isNull())
        return errorResponse(400, QStringLiteral("\"value\" must be a text or null."));
    const double b = base.toDouble(-1);
    if (!base.isDouble() || b < 0 || b > double(kMaxBase) || std::floor(b) != b)
        return errorResponse(400, QStringLiteral("\"base\" must be a whole number, 0 or more."));
    std::optional<QString> text;
    if (value.isString()) {
        text = value.toString();
        if (text->contains(QChar(0))) return errorResponse(400, QStringLiteral("\"value\" must not hold a NUL character."));
    }
    const PutResult result = s.put(*account, key, text, qint64(b));
    if (result.written) return json(200, {{QStringLiteral("rev"), result.rev}});
    return json(409, {{QStringLiteral("error"), QStringLiteral("The item has changed on the server.")},
                      {QStringLiteral("value"), result.value ? QJsonValue(*result.value) : QJsonValue(QJsonValue::Null)},
                      {QStringLiteral("rev"), result.rev}});
}

} // namespace kvsync
