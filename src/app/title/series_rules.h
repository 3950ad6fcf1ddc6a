#pragma once
// The rules of a series page apart from any view: the playable item of an episode, the seasons
// and the season shown, the episode to play next and its line, the hero's counts, the episode
// rows' texts and the facts. Each takes plain facts and gives plain values.
#include "models/media.h"
#include "models/tmdb_models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace kv::series {

// The playable item of an episode: id "ep" + the episode id, the series name, " – " and the
// episode title, kind film, the episode's address, the series' poster, no category, no catch-up,
// and the series' source name and request headers (so that the episodes of two sources never
// share positions or marks, and a source that needs headers gets them).
MediaItem episodeItem(const MediaItem &series, const Episode &episode);

// The distinct season numbers, ascending (0 is the specials).
QList<int> seasonsOf(const QList<Episode> &episodes);

// The season on screen: the one chosen when there is one; else the lowest season when there is no
// episode to play next; else the season of that episode. 0 without episodes.
int shownSeason(std::optional<int> chosen, const QList<Episode> &episodes, std::optional<int> nextUp);

// "Specials" (translated) for season 0, else "Season " and the number.
QString seasonLabel(int season);
// "1 season", "3 seasons" (as written in every language); empty for none.
QString seasonCountText(int seasons);
// "12 episodes" (as written); empty for none.
QString episodeCountText(int episodes);
// "Continue S1 · E3" (as written).
QString continueLabel(const Episode &episode);

// The next-up line: the title, then, joined by " · ", the minutes left (rounded, a half up) when
// the episode has a saved position and length and more than a minute is left, else its length in
// minutes when known.
QString nextUpLine(const Episode &episode, std::optional<qint64> positionMs, std::optional<qint64> durationMs);
// Whole minutes left of a play, to the nearest minute (a half up); none unless more than
// 60,000 ms are left.
std::optional<qint64> minutesLeft(std::optional<qint64> positionMs, std::optional<qint64> durationMs);

// The line under an episode's title: the length + " min" and the plot, joined by " · ".
QString episodeDetail(const Episode &episode);
// What a screen reader says for a row: "Episode 3, Title".
QString spokenLabel(const Episode &episode);

// The hero's facts in order: year, seasons, episodes, rating, age rating, status, language name.
QStringList heroMeta(const std::optional<TmdbInfo> &info, const MediaItem &series, const QList<Episode> &episodes,
                     const std::optional<QString> &languageCode);

// formatRuntime of the sum of the known episode lengths; none below one minute.
std::optional<QString> totalRunningTime(const QList<Episode> &episodes);
// The greatest release date text in plain text order; none when no episode has one.
std::optional<QString> latestAired(const QList<Episode> &episodes);

// The twelve rows of the Details tab, [label, value or none], labels translated.
QList<std::pair<QString, std::optional<QString>>> facts(const std::optional<TmdbInfo> &info,
                                                        const QList<Episode> &episodes,
                                                        const std::optional<QString> &languageCode,
                                                        const QString &categoryName);

} // namespace kv::series
