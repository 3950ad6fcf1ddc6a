/*
 * Serves a fake subtitle API through two route prefixes: api handles search, login and download,
 * and file serves stored subtitle files. Each deviation it notices is appended to m_problems,
 * while the request is usually still answered, so a test can assert on both the reply and the
 * list. Log-ins issue numbered tokens that later downloads present, and each successful download
 * spends one unit of the allowance.
 */
#include "support/fake_opensubtitles.h"

#include "util/json.h"

namespace kv::test {

FakeOpenSubtitles::FakeOpenSubtitles(QString apiKey, QString user, QString pass)
    : m_key(std::move(apiKey)), m_user(std::move(user)), m_pass(std::move(pass)) {
    server.routePrefix(QStringLiteral("/api/v1/"), [this](const RecordedRequest &r) { return api(r); });
    server.routePrefix(QStringLiteral("/files/"), [this](const RecordedRequest &r) { return file(r); });
}

void FakeOpenSubtitles::checkApiHeaders(const RecordedRequest &r) {
    // Exact byte comparison; a mismatch is only recorded, never refused.
    if (r.header("User-Agent") != "Kestrovane v0.3") m_problems.append(u"User-Agent on "_qs + r.path);
    if (r.header("Content-Type") != "application/json") m_problems.append(u"Content-Type on "_qs + r.path);
    if (r.header("Accept") != "application/json") m_problems.append(u"Accept on "_qs + r.path);
}

Reply FakeOpenSubtitles::api(const RecordedRequest &r) {
    // Headers are checked first, so throttled and refused requests are checked too.
    checkApiHeaders(r);
    // Throttling comes before the key check, so the next n requests get 429 whatever key they
    // carry.
    if (m_rateLimited > 0) {
        --m_rateLimited;
        return Reply::json(R"({"message":"Throttle limit reached. Retry later."})", 429).withHeader("Retry-After", "1");
    }
    if (r.header("Api-Key").isEmpty() || QString::fromUtf8(r.header("Api-Key")) != m_key)
        return Reply::json(R"({"message":"You cannot consume this service"})", 403);

    // Strips the prefix, so "/api/v1/login" becomes "login".
    const QString path = r.path.mid(int(qstrlen("/api/v1/")));
    if (path == u"subtitles") {
        if (r.method != "GET") m_problems.append(u"search is not a GET"_qs);
        return Reply::json(m_search);
    }
    if (path == u"login") {
        if (r.method != "POST") m_problems.append(u"login is not a POST"_qs);
        Json body;
        try {
            body = Json::parse(r.body.toStdString());
        } catch (const Json::exception &) {
            m_problems.append(u"login body is not JSON"_qs);
            return Reply::json(R"({"message":"Bad request"})", 400);
        }
        // An empty configured user name refuses every log-in, even one with empty credentials.
        if (jsonString(body, "username") != m_user || jsonString(body, "password") != m_pass || m_user.isEmpty())
            return Reply::json(R"({"message":"Invalid username/password","status":401})", 401);
        // Tokens count up from "tok-1", and every issued token stays valid for later downloads.
        const QString token = u"tok-"_qs + QString::number(++m_tokens);
        m_issued.append(token);
        return Reply::json(QByteArray(R"({"user":{"allowed_downloads":20},"base_url":"api.opensubtitles.com","token":")") +
                           token.toUtf8() + R"(","status":200})");
    }
    if (path == u"download") {
        if (r.method != "POST") m_problems.append(u"download is not a POST"_qs);
        const QByteArray auth = r.header("Authorization");
        // A wrong or unknown token is recorded but does not stop the download; mid(7) skips
        // "Bearer ".
        if (!auth.isEmpty() && (!auth.startsWith("Bearer ") || !m_issued.contains(QString::fromUtf8(auth.mid(7)))))
            m_problems.append(u"unknown token sent: "_qs + QString::fromUtf8(auth));
        // Without any Authorization header, the download is refused only while log-in is required.
        if (auth.isEmpty() && m_loginRequired)
            return Reply::json(R"({"message":"You must be logged in to download","status":401})", 401);
        Json body;
        try {
            body = Json::parse(r.body.toStdString());
        } catch (const Json::exception &) {
            m_problems.append(u"download body is not JSON"_qs);
            return Reply::json(R"({"message":"Bad request"})", 400);
        }
        const auto id = body.find("file_id");
        if (id == body.end()) return Reply::json(R"({"message":"file_id missing"})", 400);
        // Recorded before the allowance check, so refused downloads still appear in fileIdTypes.
        m_fileIdTypes.append(id->is_number() ? u"number"_qs : id->is_string() ? u"string"_qs : u"other"_qs);
        // Starting from the default 20, the first download answers remaining 19 and the
        // twenty-first gets 406.
        if (m_downloadsLeft <= 0)
            return Reply::json(R"({"requests":21,"remaining":0,"message":"You have downloaded your allowed 20 subtitles for 24h."})", 406);
        --m_downloadsLeft;
        Json answer = Json::object();
        // By default the link points back at this server's file route, using jsonText of the id,
        // so file() can serve what setFile stored under that text.
        const QString link = m_link ? *m_link : server.base() + u"/files/" + jsonText(*id) + u".srt";
        if (!link.isEmpty()) answer["link"] = toStd(link);
        answer["remaining"] = m_downloadsLeft;
        return Reply::json(dumpJson(answer));
    }
    return Reply::json(R"({"message":"Not found"})", 404);
}

Reply FakeOpenSubtitles::file(const RecordedRequest &r) {
    // Credentials on the file address are recorded, not refused.
    if (r.hasHeader("Api-Key") || r.hasHeader("Authorization")) m_problems.append(u"credentials sent to the file address"_qs);
    if (r.header("User-Agent") != "Kestrovane v0.3") m_problems.append(u"User-Agent on the file address"_qs);
    QString id = r.path.mid(int(qstrlen("/files/")));
    // For "/files/8724211.srt" the lookup id is "8724211"; an unknown id gets 404.
    if (id.endsWith(u".srt")) id.chop(4);
    auto it = m_files.constFind(id);
    return it == m_files.constEnd() ? Reply::status(404) : *it;
}

QList<RecordedRequest> FakeOpenSubtitles::requestsTo(const QString &path) const {
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : server.requests()) {
        // The path comparison is exact, so a prefix does not match.
        if (r.path == path) out.append(r);
    }
    return out;
}

} // namespace kv::test
