#pragma once
// The small decisions of the film, series and channel pages that depend on no view: versions of
// the same film, similar titles, the picture quality a name announces, running times, new
// episodes, the episode to play next, and which library entry a discovery title stands for.
#include "models/media.h"
#include "models/tmdb_models.h"

#include <QHash>
#include <optional>

namespace kv {

// normalizeSearch of cleanTitle of the name, then a blank and the year when the name has one;
// computed once per item object.
const QString &titleKeyOf(const MediaItem &item);

// Other entries of the list of the same kind and title key (another quality or language), best
// quality first.
ItemList versionsOf(const MediaItem &item, const ItemList &list);

// Entries of the same kind and category, best rated first, at most limit.
ItemList similarTo(const MediaItem &item, const ItemList &list, int limit = 18);

// "4K", "1080p", "720p", "SD" or none, from the words of the name.
std::optional<QString> qualityTagOf(const QString &name);
// 4 for "4K" down to 1 for "SD", 0 for none.
int qualityRankOf(const QString &name);

// "45m", "2h", "2h 15m"; the empty text below one minute.
QString formatRuntime(int minutes);

// True when the air date (ISO date, or date and time; local time without a zone) is between now
// and fewer than 15 whole days ago.
bool isRecentEpisode(const std::optional<QString> &airDate, qint64 nowMs);

// The episode of a season to play next, given each episode's watched mark and whether it has a
// saved position: resume the last one started, else the one after the last watched; none when
// the last episode is watched or the season is empty.
std::optional<int> nextUpIndex(const QList<bool> &watched, const QList<bool> &hasPosition);

// Finds the library entry a title from a discovery list stands for.
class LibraryMatcher {
public:
    LibraryMatcher(const ItemList &films, const ItemList &series);
    // The entry of the same title and year (one year apart at most, an exact year first).
    MediaItemPtr find(const DiscoverTitle &title) const;

private:
    QHash<QString, QList<MediaItemPtr>> m_films;
    QHash<QString, QList<MediaItemPtr>> m_series;
};

} // namespace kv
