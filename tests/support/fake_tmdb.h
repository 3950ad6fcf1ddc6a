#pragma once
// A loopback TMDB API (version 3). It answers GET /3/<path> from JSON the test sets, and checks
// every request the way the real service would and a bit more: the key must be the query's first
// item "api_key" and the right one (else 401 with TMDB's error body), no Authorization header
// and no cookies, GET only. Anything else it notices lands in problems(). rateLimitNext(n) makes
// the next n requests answer 429 as the service does when called too often.
//
//   kv::test::FakeTmdb tmdb("k3y");
//   tmdb.setJson("search/movie", fixture("search_movie.json"));
//   kv::TmdbService::apiBase = tmdb.base();
#include "support/loopback_server.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace kv::test {

class FakeTmdb {
public:
    // One title of a discovery list ("trending/movie/week", "tv/popular", ...).
    struct ListEntry {
        QString title;
        std::optional<int> year{};
        QString posterPath{}; // "/abc.jpg"; empty for none
        double vote = 0;
        QString overview{};
    };
    // A discovery answer {"page":1,"results":[...]} with the fields of films ("title",
    // "release_date") or of series ("name", "first_air_date"); ids count from 100.
    static QByteArray listJson(const QList<ListEntry> &entries, bool series);

    explicit FakeTmdb(QString apiKey);

    LoopbackServer server;
    QString base() const { return server.base(); }

    // The answer of GET /3/<path> (path without the leading "/3/").
    void setJson(const QString &path, QByteArray json, int status = 200);
    void setReply(const QString &path, Reply reply) { m_replies.insert(path, std::move(reply)); }
    void rateLimitNext(int requests) { m_rateLimited = requests; }

    // Paths asked for (without "/3/"), in order, and the query of each.
    QStringList paths() const;
    QList<QUrlQuery> queries() const;
    QStringList problems() const { return m_problems; }

private:
    Reply answer(const RecordedRequest &r);

    QString m_key;
    QHash<QString, Reply> m_replies;
    int m_rateLimited = 0;
    QStringList m_problems;
};

} // namespace kv::test
