/*
 * Implements the sync client. Each public call builds a JSON body and passes it through request,
 * which sets headers and limits, counts traffic, turns transport errors into user sentences and
 * parses the body. The caller then judges the Answer's status and fields. Addresses are checked
 * once, in the constructor, by normalizeServer and isLocalHost. The token set by signIn is sent
 * only on calls that pass withToken, and signOut and deleteAccount clear it. Errors that carry
 * server text keep the 401 flag, so callers can tell an ended sign-in.
 */
#include "sync/sync_api.h"
#include "net/private_address.h"

#include "net/address_secrets.h"
#include "net/http_client.h"
#include "net/http_client_io.h"
#include "util/json.h"
#include "util/log.h"
#include "util/redact.h"

#include <QHostAddress>
#include <QUrl>

namespace kv {

namespace {

const QString kNotAServer = QStringLiteral("That address did not answer like a Kestrovane sync server.");

// Prefers the server's own "error" text; otherwise a generic sentence with the status, e.g. 500
// gives "The server answered with an error (500)." Only status 401 marks the exception
// unauthorized.
SyncException serverError(int status, const Json &obj) {
    if (const auto text = jsonString(obj, "error")) return SyncException(*text, status == 401);
    return SyncException(QStringLiteral("The server answered with an error (%1).").arg(status), status == 401);
}

bool inPrivateRange(const QHostAddress &a) {
    if (a.isLoopback()) return true;
    // A function-local static, so the subnets are parsed once, on the first call.
    static const QList<std::pair<QHostAddress, int>> ranges = {
        QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
        QHostAddress::parseSubnet(QStringLiteral("fe80::/10")),
    };
    QHostAddress plain = a;
    bool mapped = false;
    // mapped is set when the address can be read as IPv4; otherwise plain stays the original IPv6
    // address.
    const quint32 v4 = a.toIPv4Address(&mapped);
    if (mapped) plain = QHostAddress(v4);
    if (plain.isLoopback() || inPrivateIPv4Range(plain)) return true;
    for (const auto &r : ranges)
        if (plain.isInSubnet(r)) return true;
    return false;
}

} // namespace

// status is always set; object stays null for an empty body or for JSON that is not an object.
struct SyncApi::Answer {
    int status = 0;
    Json object; // the answer when it is a JSON object; null otherwise
};

// Normalizes before judging: lower case, IPv6 brackets and one trailing dot are removed, so
// "[::1]" and "localhost." both count. A literal address is judged only by its range, a name only
// by its suffix, with no look-up.
bool SyncApi::isLocalHost(const QString &hostIn) {
    QString host = hostIn.toLower();
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
    if (host.endsWith(u'.')) host.chop(1);
    const QHostAddress address(host);
    if (!address.isNull()) return inPrivateRange(address);
    if (host == u"localhost" || host.endsWith(u".localhost")) return true;
    for (const char *suffix : {".local", ".lan", ".home.arpa"})
        if (host.endsWith(QLatin1String(suffix))) return true;
    return false;
}

QString SyncApi::normalizeServer(const QString &typed) {
    QString text = typed.trimmed();
    if (text.isEmpty()) throw SyncException(QStringLiteral("Type the address of your sync server."));
    if (!text.contains(QLatin1String("://"))) text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        throw SyncException(QStringLiteral("That does not look like a server address."));
    // Besides userInfo, an '@' anywhere in the typed authority (after "://", before the next '/')
    // is refused, even when userInfo comes back empty.
    if (!url.userInfo().isEmpty() || text.section(QLatin1String("://"), 1).section(u'/', 0, 0).contains(u'@'))
        throw SyncException(QStringLiteral("A sync server address must not hold a user name or password."));
    if (scheme == u"http" && !isLocalHost(url.host()))
        throw SyncException(QStringLiteral(
            "Plain http is only allowed for a sync server on this computer or the local network. Use an https address."));
    while (text.endsWith(u'/')) text.chop(1);
    return text;
}

SyncApi::SyncApi(const QString &address, std::optional<QString> token, std::shared_ptr<HttpClient> client)
    : m_server(normalizeServer(address)), m_token(std::move(token)), m_client(std::move(client)) {
    // A null client means making one. The unique_ptr from makeHttpClient moves into a shared_ptr,
    // so the member has the same type as a passed-in client.
    if (!m_client) m_client = std::shared_ptr<HttpClient>(makeHttpClient().release());
}

SyncApi::~SyncApi() = default;

bool SyncApi::plainHttp() const {
    return m_server.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

// One attempt with the limits of m_limits and no redirects. Throws SyncException for transport
// failures and for a non-empty body that is not JSON; any HTTP status otherwise comes back for the
// caller to judge.
QCoro::Task<SyncApi::Answer> SyncApi::request(QByteArray method, QString path, std::optional<QByteArray> body,
                                              bool withToken) {
    HttpRequest req;
    req.url = QUrl(m_server + path, QUrl::StrictMode);
    req.method = method;
    req.headers.set(QStringLiteral("content-type"),
                    body ? QStringLiteral("application/json; charset=utf-8") : QStringLiteral("application/json"));
    req.headers.set(QStringLiteral("accept"), QStringLiteral("application/json"));
    // The bearer token goes only to calls that ask for it and only once one is held; health and
    // signIn send none.
    if (withToken && m_token) req.headers.set(QStringLiteral("authorization"), QStringLiteral("Bearer ") + *m_token);
    if (body) req.body = *body;
    req.connectTotalTimeout = m_limits.connect;
    req.headTimeout = m_limits.answer;
    req.idleTimeout = m_limits.idle;
    req.totalTimeout = m_limits.total;
    req.maxRedirects = 0;
    req.maxBodyBytes = m_limits.maxAnswerBytes;

    // Counting happens before the fetch, so failed requests count too. Each header adds its name,
    // its value and 4 more bytes, e.g. accept with application/json adds 6 + 16 + 4 = 26.
    ++m_requests;
    m_sent += req.body.size() + method.size() + path.toUtf8().size();
    for (const auto &[n, v] : req.headers) m_sent += n.size() + v.size() + 4;

    HttpResponse response;
    try {
        QCoro::Task<HttpResponse> fetching = m_client->fetch(req);
        response = co_await fetching;
    } catch (const HttpError &e) {
        // The raw error is logged only through redactUrls. The user gets a sentence chosen by
        // kind: timeout, too large, or unreachable with the transport text appended.
        qCDebug(lcSync) << "sync request failed:" << redactUrls(e.text());
        if (e.isTimeout()) throw SyncException(QStringLiteral("The sync server did not answer."));
        if (e.kind() == HttpError::Kind::TooLarge)
            throw SyncException(QStringLiteral("The sync server sent an answer larger than %1 MB.")
                                    .arg(m_limits.maxAnswerBytes >> 20));
        const QString unreachable =
            QStringLiteral("Could not reach the sync server. Check the address and that you are online. (") +
            e.text() + u')';
        // simplified collapses runs of whitespace, including line breaks from the transport text,
        // into single spaces.
        throw SyncException(unreachable.simplified());
    }
    // Received bytes count every answer that arrived, error statuses included.
    m_received += response.body.size();
    for (const auto &[n, v] : response.headers) m_received += n.size() + v.size() + 4;

    Answer a;
    a.status = response.status;
    // An empty body is accepted (e.g. 204 answers). A body that does not parse means the address
    // is not such a server, whatever the status.
    if (!response.body.isEmpty()) {
        const std::optional<Json> parsed = tryParseJson(response.body);
        if (!parsed) throw SyncException(kNotAServer);
        // Valid JSON that is not an object, such as an array, leaves object null rather than
        // failing.
        if (parsed->is_object()) a.object = std::move(*parsed);
    }
    co_return a;
}

QCoro::Task<QString> SyncApi::health() {
    // Needs status 200 and "ok" exactly boolean true; a string "true" or a missing field fails as
    // not a server.
    QCoro::Task<Answer> asking = request("GET", QStringLiteral("/api/health"), std::nullopt, false);
    const Answer a = co_await asking;
    const Json *ok = jsonMember(a.object, "ok");
    if (a.status != 200 || !ok || !ok->is_boolean() || !ok->get<bool>()) throw SyncException(kNotAServer);
    co_return jsonString(a.object, "registration").value_or(QStringLiteral("first"));
}

// Accepts 200 or 201. Without a token the server's error is thrown, keeping the 401 flag. The
// token is stored only on success, and the returned e-mail falls back to the untrimmed typed one.
QCoro::Task<QString> SyncApi::signIn(QString email, QString password, bool create, QString device) {
    Json body = Json::object();
    body["email"] = toStd(email.trimmed());
    body["password"] = toStd(password);
    body["device"] = toStd(device);
    QCoro::Task<Answer> asking = request("POST", create ? QStringLiteral("/api/register") : QStringLiteral("/api/login"),
                                         dumpJson(body), false);
    const Answer a = co_await asking;
    const std::optional<QString> token = jsonString(a.object, "token");
    if ((a.status != 200 && a.status != 201) || !token) throw serverError(a.status, a.object);
    m_token = *token;
    co_return jsonString(a.object, "email").value_or(email);
}

QCoro::Task<> SyncApi::signOut() {
    // Any failure, an unreachable server included, is logged and swallowed, and the token is
    // cleared in every case, so this device ends signed out.
    try {
        QCoro::Task<Answer> asking = request("POST", QStringLiteral("/api/logout"), QByteArray("{}"), true);
        co_await asking;
    } catch (const std::exception &e) {
        qCDebug(lcSync) << "sign-out at the server failed:" << redactUrls(errorText(e));
    }
    m_token.reset();
}

QCoro::Task<> SyncApi::deleteAccount(QString password) {
    Json body = Json::object();
    body["password"] = toStd(password);
    QCoro::Task<Answer> asking = request("DELETE", QStringLiteral("/api/account"), dumpJson(body), true);
    const Answer a = co_await asking;
    // Only 204 counts as success; on failure the held token is kept.
    if (a.status != 204) throw serverError(a.status, a.object);
    m_token.reset();
}

QCoro::Task<> SyncApi::changePassword(QString oldPassword, QString newPassword) {
    Json body = Json::object();
    body["old"] = toStd(oldPassword);
    body["new"] = toStd(newPassword);
    QCoro::Task<Answer> asking = request("POST", QStringLiteral("/api/password"), dumpJson(body), true);
    const Answer a = co_await asking;
    // Only 204 succeeds; the held token is left unchanged either way.
    if (a.status != 204) throw serverError(a.status, a.object);
}

// Each entry needs a numeric "rev" that jsonWholeNumber accepts, and a "value" that is absent,
// null or a string; an absent value reads as a tombstone like null. Other entries go to malformed
// by key, and the rest keep the server's order.
QCoro::Task<RemoteItems> SyncApi::fetch() {
    QCoro::Task<Answer> asking = request("GET", QStringLiteral("/api/data"), std::nullopt, true);
    const Answer a = co_await asking;
    if (a.status != 200) throw serverError(a.status, a.object);
    const Json *items = jsonMember(a.object, "items");
    if (!items || !items->is_object())
        throw SyncException(QStringLiteral("The sync server sent no items. Nothing was changed."));
    RemoteItems out;
    for (auto it = items->begin(); it != items->end(); ++it) {
        const QString key = fromStd(it.key());
        const Json *rev = jsonMember(it.value(), "rev"); // none when the item is not an object
        const std::optional<qint64> whole = rev && rev->is_number() ? jsonWholeNumber(*rev) : std::nullopt;
        const Json *value = jsonMember(it.value(), "value");
        const bool valueOk = !value || value->is_null() || value->is_string();
        if (!whole || !valueOk) {
            out.malformed.append(key);
            continue;
        }
        RemoteItem r;
        r.rev = *whole;
        if (value && value->is_string()) r.value = fromStd(value->get_ref<const std::string &>());
        out.items.append({key, r});
    }
    co_return out;
}

// base 0 asks the server to create the item; any other base must match the server's current
// revision.
QCoro::Task<PutResult> SyncApi::put(QString key, std::optional<QString> value, qint64 base) {
    Json body = Json::object();
    body["value"] = value ? Json(toStd(*value)) : Json(nullptr);
    body["base"] = std::int64_t(base);
    QCoro::Task<Answer> asking =
        request("PUT", QStringLiteral("/api/data/") + encodeUriComponent(key), dumpJson(body), true);
    const Answer a = co_await asking;
    PutResult out;
    // 409 is not an error: the body holds the server's current item, returned as conflict. A
    // missing or non-string value reads as a tombstone, a missing rev as 0.
    if (a.status == 409) {
        RemoteItem current;
        if (const Json *v = jsonMember(a.object, "value"); v && v->is_string())
            current.value = fromStd(v->get_ref<const std::string &>());
        if (const Json *r = jsonMember(a.object, "rev")) current.rev = jsonWholeNumber(*r).value_or(0);
        out.conflict = current;
        co_return out;
    }
    if (a.status != 200) throw serverError(a.status, a.object);
    const Json *rev = jsonMember(a.object, "rev");
    const std::optional<qint64> whole = rev && rev->is_number() ? jsonWholeNumber(*rev) : std::nullopt;
    // A 200 without a usable revision throws instead of returning a result with neither rev nor
    // conflict.
    if (!whole) throw SyncException(QStringLiteral("The sync server accepted a write without giving its revision."));
    out.rev = *whole;
    co_return out;
}

} // namespace kv
