#pragma once
// A thin client of the TMDB API (version 3) with the user's own key: details of a film or series
// looked up by name, a poster for an item that has none, and the discovery lists. These features
// only ever add information, so every failure (no key, time-out, bad status, an answer of the
// wrong shape) ends quietly without a result.
#include "models/media.h"
#include "net/http_client.h"
#include "models/tmdb_models.h"

#include <qcorotask.h>

namespace kv {

class TmdbService {
public:
    // The public addresses of the service; tests point them at a loopback server.
    static inline QString apiBase = QStringLiteral("https://api.themoviedb.org");
    static inline QString imageBase = QStringLiteral("https://image.tmdb.org/t/p");
    // Limit of a whole request.
    static inline std::chrono::milliseconds timeout{15000};

    // client: the web client to use; by default each request gets a client of its own.
    explicit TmdbService(QString apiKey, HttpClient *client = nullptr);

    QString apiKey;

    // Details of a film or series found by its cleaned name (the first hit); none for a live
    // channel, without a key, or on any failure.
    QCoro::Task<std::optional<TmdbInfo>> lookup(MediaItem item);
    // A poster address; the empty text when TMDB knows the title but has no poster; none when no
    // request was made or it failed.
    QCoro::Task<std::optional<QString>> posterFor(MediaItem item);
    // A discovery list such as "trending/movie/week" or "tv/top_rated".
    QCoro::Task<std::optional<QList<DiscoverTitle>>> discoverList(QString path, bool series);

    // imageBase, "/", the size and the path; none for a missing or empty path.
    static std::optional<QString> imageUrl(const Json *path, const char *size);
    // The details answer as a TmdbInfo. Throws FormatError on values of the wrong type.
    static TmdbInfo infoFromDetails(const Json &details, bool series);
    // A discovery answer's results; none without "results". Throws FormatError on wrong types.
    static std::optional<QList<DiscoverTitle>> parseDiscover(const Json &answer, bool series);

private:
    using Query = QList<std::pair<QString, QString>>;
    // GET /3/<path>?api_key=<key>&<query>; the JSON object of a 200 answer, none for another
    // status. Throws on network failures and on a body that is no JSON object.
    QCoro::Task<std::optional<Json>> _json(QString path, Query query);

    HttpClient *m_client;
};

} // namespace kv
