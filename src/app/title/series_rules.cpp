/*
 * Pure helpers behind a series page that turn a series item, its episode list and optional guide
 * metadata into display values: the playable item of an episode, season lists and labels, progress
 * lines, the hero's meta texts and the Details rows. The functions share no state. present() and
 * number() turn blank text and non-positive counts into no value, which is how the hero drops
 * missing facts and how facts() marks empty rows. seasonsOf() feeds shownSeason(), heroMeta() and
 * facts(), so all three agree on the season count.
 */
#include "series_rules.h"

#include "l10n/l10n.h"
#include "library/language.h"
#include "metadata/detail_logic.h"
#include "title_common.h"

#include <algorithm>

namespace kv::series {

namespace {

// No value for a missing or whitespace-only text; otherwise the text as given, untrimmed, so
// callers that show it trimmed must trim it themselves.
std::optional<QString> present(const std::optional<QString> &text) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    return text;
}

// Zero or negative counts give no value, so a list without episodes leaves the Seasons and
// Episodes rows empty.
std::optional<QString> number(int n) {
    if (n <= 0) return std::nullopt;
    return QString::number(n);
}

} // namespace

// Every field comes from the series except the id, title half of the name and address. The kind is
// forced to movie, arch to 0 and cat to empty, whatever the series carries.
MediaItem episodeItem(const MediaItem &series, const Episode &episode) {
    MediaItem out;
    out.id = QStringLiteral("ep") + episode.id;
    out.name = series.name + QStringLiteral(" – ") + episode.title;
    out.kind = MediaKind::movie;
    out.arch = 0;
    out.url = episode.url;
    out.poster = series.poster;
    out.cat = QString();
    out.hdr = series.hdr;
    out.src = series.src;
    return out;
}

// Duplicates are dropped before sorting. For seasons 2, 1, 2, 0 the result is 0, 1, 2.
QList<int> seasonsOf(const QList<Episode> &episodes) {
    QList<int> out;
    for (const Episode &e : episodes)
        if (!out.contains(e.season)) out << e.season;
    std::sort(out.begin(), out.end());
    return out;
}

// nextUp is an index into episodes, not a season number.
int shownSeason(std::optional<int> chosen, const QList<Episode> &episodes, std::optional<int> nextUp) {
    if (chosen) return *chosen;
    if (episodes.isEmpty()) return 0;
    // A missing or out-of-range index falls back to the lowest season. constFirst() cannot fail
    // here because episodes is non-empty. For example, nextUp 7 with five episodes shows the
    // lowest season.
    if (!nextUp || *nextUp < 0 || *nextUp >= episodes.size()) return seasonsOf(episodes).constFirst();
    return episodes.at(*nextUp).season;
}

QString seasonLabel(int season) {
    if (season == 0) return kv::tr(QStringLiteral("Specials"));
    return QStringLiteral("Season ") + QString::number(season);
}

QString seasonCountText(int seasons) {
    if (seasons < 1) return {};
    return QString::number(seasons) + (seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
}

QString episodeCountText(int episodes) {
    if (episodes < 1) return {};
    return QString::number(episodes) + QStringLiteral(" episodes");
}

QString continueLabel(const Episode &episode) {
    return QStringLiteral("Continue S") + QString::number(episode.season) + QStringLiteral(" · E") +
           QString::number(episode.episodeNum);
}

// A position past the length gives a negative remainder, which also yields no value.
std::optional<qint64> minutesLeft(std::optional<qint64> positionMs, std::optional<qint64> durationMs) {
    if (!positionMs || !durationMs) return std::nullopt;
    const qint64 left = *durationMs - *positionMs;
    if (left <= 60'000) return std::nullopt;
    // Adding half a minute rounds to the nearest minute. 90,000 ms left gives 120,000 / 60,000 =
    // 2, and 89,999 ms gives 1.
    return (left + 30'000) / 60'000;
}

// The remaining time wins over the episode length. The length appears only when minutesLeft gives
// nothing, for example with 30 s left.
QString nextUpLine(const Episode &episode, std::optional<qint64> positionMs, std::optional<qint64> durationMs) {
    QStringList parts{episode.title};
    if (const std::optional<qint64> left = minutesLeft(positionMs, durationMs))
        parts << QString::number(*left) + QStringLiteral(" min left");
    else if (episode.minutes && *episode.minutes > 0)
        parts << QString::number(*episode.minutes) + QStringLiteral(" min");
    return parts.join(QStringLiteral(" · "));
}

// Either part may be missing. With neither part the result is empty, and with one part there is no
// separator.
QString episodeDetail(const Episode &episode) {
    QStringList parts;
    if (episode.minutes && *episode.minutes > 0) parts << QString::number(*episode.minutes) + QStringLiteral(" min");
    if (const auto plot = present(episode.plot)) parts << plot->trimmed();
    return parts.join(QStringLiteral(" · "));
}

QString spokenLabel(const Episode &episode) {
    return QStringLiteral("Episode ") + QString::number(episode.episodeNum) + QStringLiteral(", ") + episode.title;
}

// Each part is added only when present, so the list has no empty entries. The year is added as
// given, untrimmed.
QStringList heroMeta(const std::optional<TmdbInfo> &info, const MediaItem &series, const QList<Episode> &episodes,
                     const std::optional<QString> &languageCode) {
    QStringList out;
    if (info) {
        if (const auto year = present(info->year)) out << *year;
    }
    // seasons is above zero exactly when episodes is non-empty, so the season and episode counts
    // appear together or not at all.
    const int seasons = int(seasonsOf(episodes).size());
    if (seasons > 0) out << seasonCountText(seasons);
    if (!episodes.isEmpty()) out << episodeCountText(int(episodes.size()));
    if (const auto rating = titles::ratingText(info, series)) out << *rating;
    if (info) {
        if (const auto age = present(info->certification)) out << *age;
        if (const auto status = present(info->status)) out << *status;
    }
    if (languageCode) {
        const QString name = languageName(*languageCode);
        if (!name.isEmpty()) out << name;
    }
    return out;
}

// Episodes without a length or with zero or negative minutes add nothing. A list with no known
// lengths gives no value rather than a zero runtime.
std::optional<QString> totalRunningTime(const QList<Episode> &episodes) {
    int sum = 0;
    for (const Episode &e : episodes)
        if (e.minutes && *e.minutes > 0) sum += *e.minutes;
    if (sum < 1) return std::nullopt;
    return formatRuntime(sum);
}

// Compares texts by character order, not as dates. It orders correctly only when every date uses
// the same zero-padded year-first layout.
std::optional<QString> latestAired(const QList<Episode> &episodes) {
    std::optional<QString> latest;
    for (const Episode &e : episodes) {
        const auto date = present(e.released);
        // The strict greater-than keeps the first of equal dates.
        if (date && (!latest || *date > *latest)) latest = date;
    }
    return latest;
}

// The twelve rows are always returned in this fixed order. Missing data gives a row with no value,
// never a missing row, so the view can lay them out the same way every time.
QList<std::pair<QString, std::optional<QString>>> facts(const std::optional<TmdbInfo> &info,
                                                        const QList<Episode> &episodes,
                                                        const std::optional<QString> &languageCode,
                                                        const QString &categoryName) {
    const auto t = [](const char *label) { return kv::tr(QString::fromUtf8(label)); };
    // An unknown code whose name comes back empty or blank gives no value, the same as having no
    // code.
    const std::optional<QString> language =
        languageCode ? present(std::optional<QString>(languageName(*languageCode))) : std::nullopt;
    return {
        {t("Year"), info ? present(info->year) : std::nullopt},
        {t("Seasons"), number(int(seasonsOf(episodes).size()))},
        {t("Episodes"), number(int(episodes.size()))},
        {t("Total running time"), totalRunningTime(episodes)},
        {t("Latest episode aired"), latestAired(episodes)},
        {t("Genre"), info ? titles::joined(info->genres, QStringLiteral(" · ")) : std::nullopt},
        {t("Network"), info ? present(info->network) : std::nullopt},
        {t("Status"), info ? present(info->status) : std::nullopt},
        {t("Country"), info ? titles::joined(info->countries, QStringLiteral(" · ")) : std::nullopt},
        {t("Age rating"), info ? present(info->certification) : std::nullopt},
        {t("Language"), language},
        {t("Category"), present(std::optional<QString>(categoryName))},
    };
}

} // namespace kv::series
