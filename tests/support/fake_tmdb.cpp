/*
 * Serves a fake TMDB under /3/. answer checks each request, recording deviations in m_problems,
 * then returns 429, 401, 404 or the reply stored by setJson or setReply, in that order of
 * precedence. listJson builds discovery bodies, and paths and queries read back the recorded
 * requests.
 */
#include "support/fake_tmdb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kv::test {

FakeTmdb::FakeTmdb(QString apiKey) : m_key(std::move(apiKey)) {
    server.routePrefix(QStringLiteral("/3/"), [this](const RecordedRequest &r) { return answer(r); });
}

void FakeTmdb::setJson(const QString &path, QByteArray json, int status) {
    m_replies.insert(path, Reply::json(std::move(json), status));
}

Reply FakeTmdb::answer(const RecordedRequest &r) {
    // mid(3) drops "/3/", so "/3/search/movie" looks up "search/movie".
    const QString path = r.path.mid(3);
    if (r.method != "GET") m_problems.append(u"not a GET: "_qs + path);
    if (r.hasHeader("Authorization")) m_problems.append(u"Authorization header sent to "_qs + path);
    if (r.hasHeader("Cookie")) m_problems.append(u"cookie sent to "_qs + path);
    // With no '?', indexOf gives -1, so query becomes the whole target; the check below catches
    // that case separately.
    const QByteArray query = r.target.mid(r.target.indexOf('?') + 1);
    if (r.target.indexOf('?') < 0 || !query.startsWith("api_key=")) m_problems.append(u"key not first in the query of "_qs + path);
    if (r.query.allQueryItemValues(QStringLiteral("api_key")).size() > 1) m_problems.append(u"key sent twice to "_qs + path);

    // Throttling precedes the key check, so the next n requests get 429 whatever key they carry;
    // the checks above still run for them.
    if (m_rateLimited > 0) {
        --m_rateLimited;
        return Reply::json(R"({"status_code":25,"status_message":"Your request count (41) is over the allowed limit of 40.","success":false})",
                           429)
            .withHeader("Retry-After", "1");
    }
    if (r.queryItem(QStringLiteral("api_key")) != m_key) {
        return Reply::json(R"({"status_code":7,"status_message":"Invalid API key: You must be granted a valid key.","success":false})",
                           401);
    }
    auto it = m_replies.constFind(path);
    if (it == m_replies.constEnd())
        return Reply::json(R"({"status_code":34,"status_message":"The resource you requested could not be found.","success":false})",
                           404);
    return *it;
}

QByteArray FakeTmdb::listJson(const QList<ListEntry> &entries, bool series) {
    QJsonArray results;
    // Ids are 100, 101 and so on, in entry order.
    int id = 100;
    for (const ListEntry &e : entries) {
        QJsonObject r;
        r.insert(QStringLiteral("id"), id++);
        r.insert(series ? QStringLiteral("name") : QStringLiteral("title"), e.title);
        r.insert(series ? QStringLiteral("first_air_date") : QStringLiteral("release_date"),
                 e.year ? QStringLiteral("%1-06-01").arg(*e.year) : QString());
        // An empty poster path becomes JSON null.
        r.insert(QStringLiteral("poster_path"), e.posterPath.isEmpty() ? QJsonValue() : QJsonValue(e.posterPath));
        r.insert(QStringLiteral("vote_average"), e.vote);
        r.insert(QStringLiteral("overview"), e.overview);
        results.append(r);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("page"), 1}, {QStringLiteral("results"), results}})
        .toJson(QJsonDocument::Compact);
}

QStringList FakeTmdb::paths() const {
    QStringList out;
    // Every recorded request, in arrival order, with its first three characters dropped.
    for (const RecordedRequest &r : server.requests()) out.append(r.path.mid(3));
    return out;
}

QList<QUrlQuery> FakeTmdb::queries() const {
    QList<QUrlQuery> out;
    for (const RecordedRequest &r : server.requests()) out.append(r.query);
    return out;
}

} // namespace kv::test
