// The readers of TMDB's answers (details and discovery lists), apart from the requests, so that
// they build and run without the network code.
#include "metadata/tmdb_client.h"
#include "metadata/tmdb_json.h"

namespace kv {

using namespace tmdbjson;

// Only a non-empty text path gives an address. No slash is added between size and path, so
// "/abc.jpg" with "w342" gives imageBase + "/w342/abc.jpg".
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
    // A present, non-null release_date decides the year, and first_air_date is read only when it
    // is absent, so films and series share this line. For example, "2019-05-24" gives "2019"; a
    // date shorter than four characters gives none.
    t.year = yearOfDate(release ? optString(d, "release_date") : optString(d, "first_air_date"));
    t.backdrop = imageUrl(member(d, "backdrop_path"), "w780");
    t.poster = imageUrl(member(d, "poster_path"), "w342");
    // Runtime is read only for films; a series leaves it unset even when the answer has one.
    if (!series) t.runtime = optInt(d, "runtime");

    const Json *credits = member(d, "credits");
    static const Json none = Json::array();
    const Json &cast = credits ? listOf(*credits, "cast") : none;
    // One pass fills both lists: castNames keeps the first 8 names and cast the first 16 full
    // entries, then the loop stops. A non-text cast name throws FormatError and ends the whole
    // read.
    for (const Json &c : cast) {
        if (t.castNames.size() < 8) t.castNames.append(strictName(c));
        if (t.cast.size() < 16) {
            t.cast.append(Person{strictName(c), optString(c, "character"), imageUrl(member(c, "profile_path"), "w185")});
        }
        if (t.cast.size() >= 16) break;
    }
    if (const Json *videos = member(d, "videos")) {
        for (const Json &v : listOf(*videos, "results")) {
            // Only the first video that is both on YouTube and of type "Trailer" is taken; its key
            // may still be none.
            if (jsonString(v, "site") == u"YouTube" && jsonString(v, "type") == u"Trailer") {
                t.trailerKey = optString(v, "key");
                break;
            }
        }
    }
    t.genres = names(listOf(d, "genres"));
    // A series takes its directors from created_by. A film collects every crew member whose job is
    // "Director", keeping their order and any repeats.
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
    // Only the first network's name is kept.
    if (const Json &networks = listOf(d, "networks"); !networks.empty()) t.network = nameText(networks[0]);
    // An empty tagline stays none rather than being stored as empty text.
    if (auto tagline = optString(d, "tagline"); tagline && !tagline->isEmpty()) t.tagline = tagline;
    t.numberOfSeasons = optInt(d, "number_of_seasons");
    t.numberOfEpisodes = optInt(d, "number_of_episodes");
    return t;
}

std::optional<QList<DiscoverTitle>> TmdbService::parseDiscover(const Json &answer, bool series) {
    // A missing or null "results" gives none, while an empty array gives an empty list.
    if (!member(answer, "results")) return std::nullopt;
    QList<DiscoverTitle> out;
    for (const Json &r : listOf(answer, "results")) {
        if (!r.is_object()) wrongType("results");
        DiscoverTitle d;
        d.title = optString(r, series ? "name" : "title").value_or(QString());
        const Json *id = member(r, "id");
        // An entry without a non-empty title or a numeric id is dropped quietly, whereas a
        // non-object entry throws above.
        if (d.title.isEmpty() || !id || !id->is_number()) continue;
        if (const auto date = optString(r, series ? "first_air_date" : "release_date"); date && date->size() >= 4) {
            bool ok = false;
            // For example, "2021-03-04" gives 2021; a start that is not a number fails toInt and
            // leaves the year unset.
            const int y = date->left(4).toInt(&ok);
            if (ok) d.year = y;
        }
        d.poster = imageUrl(member(r, "poster_path"), "w342");
        // A zero, negative or non-number vote_average leaves voteAverage unset instead of
        // throwing, unlike infoFromDetails.
        if (const Json *v = member(r, "vote_average"); v && v->is_number() && v->get<double>() > 0) d.voteAverage = v->get<double>();
        d.overview = optString(r, "overview").value_or(QString());
        d.isSeries = series;
        out.append(std::move(d));
    }
    return out;
}

} // namespace kv
