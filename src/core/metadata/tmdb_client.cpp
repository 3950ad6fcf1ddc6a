/*
 * Makes the TMDB requests and hands the answers to the readers in tmdbjson and to TmdbService's
 * static parsers. _json builds one GET address, fetches it and returns the parsed object; lookup,
 * posterFor and discoverList each go through it. lookup needs two requests in order: a search,
 * whose first result's id names the details request. Every public call gives none without a key,
 * and each catches any exception from _json or the readers, logs it under lcMetadata and returns
 * none.
 */
#include "metadata/tmdb_client.h"
#include "metadata/tmdb_json.h"
#include "util/log.h"

#include <QRegularExpression>

namespace kv {

using namespace tmdbjson;

TmdbService::TmdbService(QString key, HttpClient *client) : apiKey(std::move(key)), m_client(client) {}

QCoro::Task<std::optional<Json>> TmdbService::_json(QString path, Query query) {
    // The key comes first and each query name and value is percent-encoded on its own, so a title
    // holding "&" or "=" cannot split into extra parameters; the path is inserted as it is.
    QByteArray url = apiBase.toUtf8() + "/3/" + path.toUtf8() + "?api_key=" + QUrl::toPercentEncoding(apiKey);
    for (const auto &[k, v] : query) url += '&' + QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    HttpRequest req;
    req.url = QUrl::fromEncoded(url);
    req.totalTimeout = timeout;
    // Without a shared client, one is made for this request alone and held in own, so it lives
    // across the co_await and goes when the coroutine ends.
    std::unique_ptr<HttpClient> own;
    HttpClient *client = m_client;
    if (!client) {
        own = std::make_unique<HttpClient>();
        client = own.get();
    }
    const HttpResponse r = co_await client->fetch(std::move(req));
    if (r.status != 200) co_return std::nullopt;
    Json body = parseJson(r.body);
    if (!body.is_object()) throw FormatError(QStringLiteral("TMDB sent no JSON object"));
    co_return body;
}

QCoro::Task<std::optional<TmdbInfo>> TmdbService::lookup(MediaItem item) {
    if (apiKey.isEmpty() || item.kind == MediaKind::live) co_return std::nullopt;
    const bool series = item.kind == MediaKind::series;
    const QString kind = series ? QStringLiteral("tv") : QStringLiteral("movie");
    try {
        Query search;
        search.append({QStringLiteral("query"), cleanTitle(item.name)});
        // For a series the path is "search/tv", for a film "search/movie"; only the first result
        // is used.
        const auto found = co_await _json(u"search/" + kind, search);
        if (!found) co_return std::nullopt;
        const Json &results = listOf(*found, "results");
        if (results.empty()) co_return std::nullopt;
        const Json *id = member(results[0], "id");
        if (!id) co_return std::nullopt;
        Query more;
        more.append({QStringLiteral("append_to_response"),
                     series ? QStringLiteral("credits,videos,content_ratings") : QStringLiteral("credits,videos,release_dates")});
        // For example, a series id 1399 gives "tv/1399" with
        // append_to_response=credits,videos,content_ratings, so one request carries everything
        // infoFromDetails reads.
        const auto details = co_await _json(kind + u'/' + jsonText(*id), more);
        if (!details) co_return std::nullopt;
        co_return infoFromDetails(*details, series);
    } catch (const std::exception &) {
        logFailure(lcMetadata(), QStringLiteral("Film data could not be read"));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> TmdbService::posterFor(MediaItem item) {
    if (apiKey.isEmpty() || item.kind == MediaKind::live) co_return std::nullopt;
    const bool series = item.kind == MediaKind::series;
    try {
        // Matches a whole-word year from 1900 to 2099. For example, "Dune 2021 1080p" captures
        // "2021", which then narrows the search as primary_release_year, or as first_air_date_year
        // for a series.
        static const QRegularExpression yearRe(QStringLiteral("\\b(19|20)\\d{2}\\b"));
        Query q;
        q.append({QStringLiteral("query"), cleanTitle(item.name)});
        if (const auto m = yearRe.match(item.name); m.hasMatch())
            q.append({series ? QStringLiteral("first_air_date_year") : QStringLiteral("primary_release_year"), m.captured(0)});
        const auto found = co_await _json(series ? QStringLiteral("search/tv") : QStringLiteral("search/movie"), q);
        if (!found) co_return std::nullopt;
        // Results are tried in order and the first one with a non-empty text poster_path wins, not
        // only the first result.
        for (const Json &r : listOf(*found, "results")) {
            if (const auto url = imageUrl(member(r, "poster_path"), "w342")) co_return url;
        }
        // Reached when "results" is missing, empty, or none has a poster: a present empty text,
        // which callers tell apart from none (no request or a failure).
        co_return std::optional<QString>(QStringLiteral(""));
    } catch (const std::exception &) {
        logFailure(lcMetadata(), QStringLiteral("A poster could not be looked up"));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<DiscoverTitle>>> TmdbService::discoverList(QString path, bool series) {
    if (apiKey.isEmpty()) co_return std::nullopt;
    try {
        // The path is sent as given with no extra query; for example "trending/movie/week" becomes
        // /3/trending/movie/week with only the key.
        const auto answer = co_await _json(path, {});
        if (!answer) co_return std::nullopt;
        co_return parseDiscover(*answer, series);
    } catch (const std::exception &) {
        logFailure(lcMetadata(), QStringLiteral("A film list could not be read"));
        co_return std::nullopt;
    }
}

} // namespace kv
