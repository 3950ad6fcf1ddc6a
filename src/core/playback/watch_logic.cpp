/*
 * Holds the stateless helpers behind the player and the watch page: reducing the player's video
 * tracks to a quality menu, season lists and lookups over episodes, the page heading, the next
 * queue item, the live channel window, the reaction to lifecycle changes, and the
 * continue-watching list. None keeps state between calls. Everything arrives as arguments, and
 * continueEntries takes callbacks for its per-key lookups.
 */
#include "playback/watch_logic.h"
#include "util/text.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace kv {

QList<QualityChoice> qualityChoices(const QList<VideoTrack> &tracks) {
    // QMap keeps heights in ascending order, so values() starts with the lowest and the reverse
    // walk below lists the highest first.
    QMap<int, VideoTrack> byHeight; // one track per height
    for (const VideoTrack &t : tracks) {
        if (t.id == u"auto" || t.id == u"no") continue;
        if (!t.height || *t.height < 1) continue;
        auto it = byHeight.find(*t.height);
        // For a repeated height the greater bitrate wins. A missing bitrate counts as 0, and on a
        // tie the first track seen stays.
        if (it == byHeight.end())
            byHeight.insert(*t.height, t);
        else if (t.bitrate.value_or(0) > it->bitrate.value_or(0))
            *it = t;
    }
    // With fewer than two distinct heights there is nothing to choose between, so no menu is
    // offered at all, not even Auto.
    if (byHeight.size() < 2) return {};
    QList<QualityChoice> out;
    out.append(QualityChoice{std::nullopt, QStringLiteral("Auto")});
    const QList<VideoTrack> kept = byHeight.values();
    for (auto it = kept.crbegin(); it != kept.crend(); ++it) {
        const VideoTrack &t = *it;
        // Either test alone makes it 4K. For example, 3840x1600 qualifies by its width, while
        // 1920x1080 is labelled 1080p.
        const bool uhd = t.width.value_or(0) >= 3200 || *t.height >= 2000;
        out.append(QualityChoice{t, uhd ? QStringLiteral("4K") : QStringLiteral("%1p").arg(*t.height)});
    }
    return out;
}

QString episodeTag(const Episode &e) {
    return QStringLiteral("S%1 \u00B7 E%2").arg(e.season).arg(e.episodeNum);
}

QList<int> watchSeasons(const QList<WatchEpisode> &episodes) {
    QList<int> out;
    for (const WatchEpisode &e : episodes)
        if (!out.contains(e.episode.season)) out.append(e.episode.season);
    std::sort(out.begin(), out.end());
    return out;
}

QList<WatchEpisode> inSeason(const QList<WatchEpisode> &episodes, int season) {
    QList<WatchEpisode> out;
    for (const WatchEpisode &e : episodes)
        if (e.episode.season == season) out.append(e);
    return out;
}

int seasonOfItem(const QList<WatchEpisode> &episodes, const QString &itemKey) {
    // Null items are skipped, and the first episode whose item key matches decides the season.
    for (const WatchEpisode &e : episodes)
        if (e.item && e.item->key() == itemKey) return e.episode.season;
    const QList<int> seasons = watchSeasons(episodes);
    return seasons.isEmpty() ? 1 : seasons.first();
}

WatchHeading watchHeading(const std::optional<Episode> &episode, const MediaItem &playing,
                          const MediaItem *series) {
    // Only with both a series and an episode does the title become the series name. The episode
    // line is then the tag, plus the trimmed episode title when it is not blank.
    if (!series || !episode) return WatchHeading{std::nullopt, playing.name};
    QString line = episodeTag(*episode);
    const QString title = trimmed(episode->title);
    if (!title.isEmpty()) line += QStringLiteral(" \u00B7 ") + title;
    return WatchHeading{line, series->name};
}

MediaItemPtr nextEpisodeAfter(const std::optional<ItemList> &queue, const MediaItem &playing) {
    if (!queue) return nullptr;
    const QString key = playing.key();
    // The first entry with the playing key decides. The entry after it is returned even when that
    // entry is null, and a match on the last entry gives null.
    for (qsizetype i = 0; i < queue->size(); ++i) {
        if (queue->at(i) && queue->at(i)->key() == key)
            return i + 1 < queue->size() ? queue->at(i + 1) : nullptr;
    }
    return nullptr;
}

std::pair<int, int> channelWindow(int count, int currentIndex) {
    constexpr int kWindow = 100, kBefore = 8;
    // Up to 100 channels all show, and a negative count gives [0, 0). Otherwise the start is
    // clamped into the list. With 250 channels, index 3 gives [0, 100), 120 gives [112, 212) and
    // 240 gives [150, 250).
    if (count <= kWindow) return {0, std::max(count, 0)};
    const int first = std::clamp(currentIndex - kBefore, 0, count - kWindow);
    return {first, first + kWindow};
}

LeaveAction leaveActionFor(bool pauseOnLeave, AppPhase state, bool playing, bool pausedForLeave) {
    if (!pauseOnLeave) return LeaveAction::none;
    // Hidden or paused stops only a playing player. Resumed restarts only when pausedForLeave is
    // set. Inactive and detached change nothing.
    if ((state == AppPhase::hidden || state == AppPhase::paused) && playing)
        return LeaveAction::pause;
    if (state == AppPhase::resumed && pausedForLeave) return LeaveAction::resume;
    return LeaveAction::none;
}

QList<ContinueEntry> continueEntries(const ItemList &recents, const MsLookup &positionOf,
                                     const MsLookup &durationOf, const KeyTest &isWatched) {
    constexpr qsizetype kMax = 10;
    QList<ContinueEntry> out;
    for (const MediaItemPtr &item : recents) {
        // The cap counts kept entries, not items scanned, so skipped items do not use it up.
        if (out.size() >= kMax) break;
        if (!item || item->kind == MediaKind::live || !item->url || item->url->isEmpty()) continue;
        const QString key = item->key();
        if (isWatched && isWatched(key)) continue;
        // A missing position or duration counts as 0, which is skipped like one of 0.
        const qint64 position = positionOf ? positionOf(key).value_or(0) : 0;
        const qint64 duration = durationOf ? durationOf(key).value_or(0) : 0;
        // The position must lie strictly between 0 and the duration. For example, 30000 of 60000
        // is kept, but 60000 of 60000 is not.
        if (duration <= 0 || position <= 0 || position >= duration) continue;
        out.append(ContinueEntry{item, position, duration});
    }
    return out;
}

// The entries are ignored and the task completes at once.
QCoro::Task<> NoopWatchNext::publish(QList<ContinueEntry>) {
    co_return;
}

} // namespace kv
