/*
 * Formats stream facts into short labels, joins two sets of film or series details field by field,
 * reduces provider names to search titles and picks the age certificate out of a TMDB details
 * answer. mergeInfo relies on three pick helpers that differ in what counts as missing. cleanTitle
 * applies its patterns in a fixed order, so each step sees the text the previous one left.
 */
#include "models/tmdb_models.h"

#include "util/text.h"

#include <QRegularExpression>

namespace kv {

std::optional<QString> TechInfo::channels() const {
    if (!audioChannels) return std::nullopt;
    switch (*audioChannels) {
    case 1: return QStringLiteral("Mono");
    case 2: return QStringLiteral("Stereo");
    case 6: return QStringLiteral("5.1");
    case 8: return QStringLiteral("7.1");
    // Any count without a name of its own, such as 3, gives "3 ch".
    default: return QString::number(*audioChannels) + u" ch";
    }
}

std::optional<QString> TechInfo::resolution() const {
    if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    const int w = *width, h = *height;
    // Either side past a threshold is enough, so letterboxed or narrow files still get their
    // class. 1920×800 gives "1080p", 3840×1600 gives "4K", and 640×480 falls through to "480p".
    if (w >= 3200 || h >= 2000) return QStringLiteral("4K");
    if (w >= 1800 || h >= 1000) return QStringLiteral("1080p");
    if (w >= 1200 || h >= 700) return QStringLiteral("720p");
    return QString::number(h) + u'p';
}

namespace {

bool isBlank(const std::optional<QString> &s) { return !s || trimmedView(*s).isEmpty(); }

std::optional<QString> pickText(const std::optional<QString> &a, const std::optional<QString> &b) {
    if (!isBlank(a)) return a;
    if (!isBlank(b)) return b;
    return std::nullopt;
}

// Unlike pickText, any present value wins, even a blank string, so the year, image addresses and
// trailer key come from the preferred side whenever it has them.
template <typename T> std::optional<T> pick(const std::optional<T> &a, const std::optional<T> &b) { return a ? a : b; }

// An empty list counts as missing. Lists are never joined, so one side's whole list is kept.
template <typename L> L pickList(const L &a, const L &b) { return a.isEmpty() ? b : a; }

// White space as the titles' patterns understand it: ASCII and Unicode blanks.
const QString kSpace = QStringLiteral("[\\s\\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");

} // namespace

std::optional<TmdbInfo> mergeInfo(const std::optional<TmdbInfo> &preferred, const std::optional<TmdbInfo> &other) {
    // With only one side present, that side is returned as it is. Below, tech is taken whole from
    // one side, not merged field by field.
    if (!preferred) return other;
    if (!other) return preferred;
    const TmdbInfo &a = *preferred, &b = *other;
    TmdbInfo m;
    m.overview = pickText(a.overview, b.overview);
    m.voteAverage = pick(a.voteAverage, b.voteAverage);
    m.year = pick(a.year, b.year);
    m.backdrop = pick(a.backdrop, b.backdrop);
    m.poster = pick(a.poster, b.poster);
    m.runtime = pick(a.runtime, b.runtime);
    m.castNames = pickList(a.castNames, b.castNames);
    m.trailerKey = pick(a.trailerKey, b.trailerKey);
    m.cast = pickList(a.cast, b.cast);
    m.genres = pickList(a.genres, b.genres);
    m.directors = pickList(a.directors, b.directors);
    m.countries = pickList(a.countries, b.countries);
    m.certification = pickText(a.certification, b.certification);
    m.status = pickText(a.status, b.status);
    m.network = pickText(a.network, b.network);
    m.tagline = pickText(a.tagline, b.tagline);
    m.numberOfSeasons = pick(a.numberOfSeasons, b.numberOfSeasons);
    m.numberOfEpisodes = pick(a.numberOfEpisodes, b.numberOfEpisodes);
    m.tech = pick(a.tech, b.tech);
    return m;
}

QString cleanTitle(const QString &name) {
    static const QRegularExpression brackets(QStringLiteral("[\\[\\(\\{][^\\]\\)\\}]*[\\]\\)\\}]"));
    // Applied after the bracket step has turned bracketed parts into a space, so it allows leading
    // blanks. It needs two or three capital letters, so a lower-case "uk:" stays.
    static const QRegularExpression leadingCode(u"^" + kSpace + u"*[A-Z]{2,3}" + kSpace + u"*[-:|]" + kSpace + u"*");
    static const QRegularExpression quality(
        QStringLiteral("\\b(4k|uhd|fhd|hd|sd|1080p|720p|2160p|x264|x265|hevc|multi|vostfr)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression year(QStringLiteral("\\b(19|20)\\d{2}\\b"));
    static const QRegularExpression blanks(kSpace + u"+");
    // For example, "UK: The Office (2005) HD": the bracket becomes a space, "UK: " goes, "HD"
    // becomes a space, and collapsing and trimming leave "The Office".
    QString s = name;
    s.replace(brackets, QStringLiteral(" "));
    s.remove(leadingCode);
    s.replace(quality, QStringLiteral(" "));
    s.replace(year, QStringLiteral(" "));
    s.replace(blanks, QStringLiteral(" "));
    return trimmed(s);
}

std::optional<QString> certificationOf(const Json &details, bool series) {
    const Json *results = nullptr;
    if (details.is_object()) {
        auto holder = details.find(series ? "content_ratings" : "release_dates");
        if (holder != details.end() && holder->is_object()) {
            auto r = holder->find("results");
            if (r != holder->end() && r->is_array()) results = &*r;
        }
    }
    if (!results) return std::nullopt;
    std::optional<QString> first;
    // Series answers carry one "rating" per country. Film answers carry a list of release dates
    // per country, and the first non-blank certification among them is used.
    for (const Json &entry : *results) {
        if (!entry.is_object()) continue;
        QString cert;
        if (series) {
            auto r = entry.find("rating");
            if (r != entry.end() && !r->is_null()) cert = trimmed(jsonText(*r));
        } else {
            auto dates = entry.find("release_dates");
            if (dates != entry.end() && dates->is_array()) {
                for (const Json &d : *dates) {
                    if (!d.is_object()) continue;
                    auto c = d.find("certification");
                    if (c == d.end() || c->is_null()) continue;
                    const QString t = trimmed(jsonText(*c));
                    if (!t.isEmpty()) {
                        cert = t;
                        break;
                    }
                }
            }
        }
        if (cert.isEmpty()) continue;
        // A US certificate ends the search at once. Otherwise the first non-blank certificate of
        // any country is kept, and none is returned when every entry is blank.
        if (jsonString(entry, "iso_3166_1") == u"US") return cert;
        if (!first) first = cert;
    }
    return first;
}

} // namespace kv
