#include "metadata/tmdb_client.h"
#include "util/log.h"

#include <QRegularExpression>

namespace kv {

namespace {

const Json *member(const Json &obj, const char *key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const char *key) {
    throw FormatError(QStringLiteral("TMDB sent \"%1\" of an unexpected type").arg(QLatin1String(key)));
}

std::optional<QString> optString(const Json &obj, const char *key) {
    const Json *v = member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) wrongType(key);
    return fromStd(v->get_ref<const std::string &>());
}

std::optional<int> optInt(const Json &obj, const char *key) {
    const Json *v = member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_number()) wrongType(key);
    return int(v->get<double>());
}

const Json &listOf(const Json &obj, const char *key) {
    static const Json empty = Json::array();
    const Json *v = member(obj, key);
    if (!v) return empty;
    if (!v->is_array()) wrongType(key);
    return *v;
}

// "name" in its text form.
QString nameText(const Json &entry) {
    const Json *n = member(entry, "name");
    return n ? jsonText(*n) : QString();
}

// "name" that must be text (cast entries).
QString strictName(const Json &entry) {
    const Json *n = member(entry, "name");
    if (!n) return QString();
    if (!n->is_string()) wrongType("name");
    return fromStd(n->get_ref<const std::string &>());
}

QStringList names(const Json &list) {
    QStringList out;
    for (const Json &e : list) out.append(nameText(e));
    return out;
}

// The year at the start of a date text of at least 4 characters.
std::optional<QString> yearOfDate(const std::optional<QString> &date) {
    if (!date || date->size() < 4) return std::nullopt;
    return date->left(4);
}

} // namespace

TmdbService::TmdbService(QString key, HttpClient *client) : apiKey(std::move(key)), m_client(client) {}

std::optional<QString> TmdbService::imageUrl(const Json *path, const char *size) {
    if (!path || !path->is_string()) return std::nullopt;
    const QString p = fromStd(path->get_ref<const std::string &>());
    if (p.isEmpty()) return std::nullopt;
    return imageBase + u'/' + QLatin1String(size) + p;
}

TmdbInfo TmdbService::infoFromDetails(const Json &d, bool series) {
    if (!d.is_object()) throw FormatError(QStringLiteral("TMDB sent no details"));
    TmdbInfo t;
    t.overview = optString(d, "overview");
    if (const Json *v = member(d, "vote_average")) {
        if (!v->is_number()) wrongType("vote_average");
        t.voteAverage = v->get<double>();
    }
    const Json *release = member(d, "release_date");
    t.year = yearOfDate(release ? optString(d, "release_date") : optString(d, "first_air_date"));
    t.backdrop = imageUrl(member(d, "backdrop_path"), "w780");
    t.poster = imageUrl(member(d, "poster_path"), "w342");
    if (!series) t.runtime = optInt(d, "runtime");

    const Json *credits = member(d, "credits");
    static const Json none = Json::array();
    const Json &cast = credits ? listOf(*credits, "cast") : none;
    for (const Json &c : cast) {
        if (t.castNames.size() < 8) t.castNames.append(strictName(c));
        if (t.cast.size() < 16) {
            t.cast.append(Person{strictName(c), optString(c, "character"), imageUrl(member(c, "profile_path"), "w185")});
        }
        if (t.cast.size() >= 16) break;
    }
    if (const Json *videos = member(d, "videos")) {
        for (const Json &v : listOf(*videos, "results")) {
            if (jsonString(v, "site") == u"YouTube" && jsonString(v, "type") == u"Trailer") {
                t.trailerKey = optString(v, "key");
                break;
            }
        }
    }
    t.genres = names(listOf(d, "genres"));
    if (series) {
        t.directors = names(listOf(d, "created_by"));
    } else if (credits) {
        for (const Json &c : listOf(*credits, "crew")) {
            if (jsonString(c, "job") == u"Director") t.directors.append(nameText(c));
        }
    }
    t.countries = names(listOf(d, "production_countries"));
    t.certification = certificationOf(d, series);
    t.status = optString(d, "status");
    if (const Json &networks = listOf(d, "networks"); !networks.empty()) t.network = nameText(networks[0]);
    if (auto tagline = optString(d, "tagline"); tagline && !tagline->isEmpty()) t.tagline = tagline;
    t.numberOfSeasons = optInt(d, "number_of_seasons");
    t.numberOfEpisodes = optInt(d, "number_of_episodes");
    return t;
}

std::optional<QList<DiscoverTitle>> TmdbService::parseDiscover(const Json &answer, bool series) {
    if (!member(answer, "results")) return std::nullopt;
    QList<DiscoverTitle> out;
    for (const Json &r : listOf(answer, "results")) {
        if (!r.is_object()) wrongType("results");
        DiscoverTitle d;
        d.title = optString(r, series ? "name" : "title").value_or(QString());
        const Json *id = member(r, "id");
        if (d.title.isEmpty() || !id || !id->is_number()) continue;
        if (const auto date = optString(r, series ? "first_air_date" : "release_date"); date && date->size() >= 4) {
            bool ok = false;
            const int y = date->left(4).toInt(&ok);
            if (ok) d.year = y;
        }
        d.poster = imageUrl(member(r, "poster_path"), "w342");
        if (const Json *v = member(r, "vote_average"); v && v->is_number() && v->get<double>() > 0) d.voteAverage = v->get<double>();
        d.overview = optString(r, "overview").value_or(QString());
        d.isSeries = series;
        out.append(std::move(d));
    }
    return out;
}

QCoro::Task<std::optional<Json>> TmdbService::_json(QString path, Query query) {
    QByteArray url = apiBase.toUtf8() + "/3/" + path.toUtf8() + "?api_key=" + QUrl::toPercentEncoding(apiKey);
    for (const auto &[k, v] : query) url += '&' + QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    HttpRequest req;
    req.url = QUrl::fromEncoded(url);
    req.totalTimeout = timeout;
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
        const auto found = co_await _json(u"search/" + kind, search);
        if (!found) co_return std::nullopt;
        const Json &results = listOf(*found, "results");
        if (results.empty()) co_return std::nullopt;
        const Json *id = member(results[0], "id");
        if (!id) co_return std::nullopt;
        Query more;
        more.append({QStringLiteral("append_to_response"),
                     series ? QStringLiteral("credits,videos,content_ratings") : QStringLiteral("credits,videos,release_dates")});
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
        static const QRegularExpression yearRe(QStringLiteral("\\b(19|20)\\d{2}\\b"));
        Query q;
        q.append({QStringLiteral("query"), cleanTitle(item.name)});
        if (const auto m = yearRe.match(item.name); m.hasMatch())
            q.append({series ? QStringLiteral("first_air_date_year") : QStringLiteral("primary_release_year"), m.captured(0)});
        const auto found = co_await _json(series ? QStringLiteral("search/tv") : QStringLiteral("search/movie"), q);
        if (!found) co_return std::nullopt;
        for (const Json &r : listOf(*found, "results")) {
            if (const auto url = imageUrl(member(r, "poster_path"), "w342")) co_return url;
        }
        co_return std::optional<QString>(QStringLiteral(""));
    } catch (const std::exception &) {
        logFailure(lcMetadata(), QStringLiteral("A poster could not be looked up"));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QList<DiscoverTitle>>> TmdbService::discoverList(QString path, bool series) {
    if (apiKey.isEmpty()) co_return std::nullopt;
    try {
        const auto answer = co_await _json(path, {});
        if (!answer) co_return std::nullopt;
        co_return parseDiscover(*answer, series);
    } catch (const std::exception &) {
        logFailure(lcMetadata(), QStringLiteral("A film list could not be read"));
        co_return std::nullopt;
    }
}

} // namespace kv
