#pragma once
// Small decisions shared by the player, the watch page and the application state: picture
// quality choices, episode labels and seasons, now/next of a live channel, the channel window
// beside the player, what to do when the application goes to the background, the next episode,
// per-play choices and the continue-watching row.
#include "models/media.h"
#include "playback/play_choices.h"
#include "playback/watch_episode.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace kv {

// One video track as the player lists it.
struct VideoTrack {
    QString id; // the player's track id; "auto" and "no" are pseudo-tracks
    std::optional<int> width;
    std::optional<int> height;
    std::optional<qint64> bitrate;
};

struct QualityChoice {
    std::optional<VideoTrack> track; // none: let the player choose
    QString label;                   // "Auto", "4K", "1080p", ...
};

// One choice per picture height, best bitrate per height, highest first after "Auto"; empty when
// there is nothing to choose between.
QList<QualityChoice> qualityChoices(const QList<VideoTrack> &tracks);

// "S1 · E2".
QString episodeTag(const Episode &e);
// The distinct seasons, ascending.
QList<int> watchSeasons(const QList<WatchEpisode> &episodes);
QList<WatchEpisode> inSeason(const QList<WatchEpisode> &episodes, int season);
// The season of the episode playing as the given item, else the first season, else 1.
int seasonOfItem(const QList<WatchEpisode> &episodes, const QString &itemKey);

struct WatchHeading {
    std::optional<QString> episodeLine; // "S1 · E2 · Title"
    QString title;
};
WatchHeading watchHeading(const std::optional<Episode> &episode, const MediaItem &playing,
                          const MediaItem *series);

// The item after the playing one in the play queue, or null.
MediaItemPtr nextEpisodeAfter(const std::optional<ItemList> &queue, const MediaItem &playing);

namespace detail {
inline qint64 instantMs(qint64 ms) {
    return ms;
}
inline qint64 instantMs(const QDateTime &t) {
    return t.toMSecsSinceEpoch();
}
} // namespace detail

template <typename Entry> struct NowAndNext {
    std::optional<Entry> now;
    std::optional<Entry> next;
    double progress = 0; // of the entry on now, 0 to 1
};

// The entry on now (the last in list order with start <= time < stop), the next one (earliest
// start after the time) and the progress of the one on now, measured in whole seconds. Works on
// any entry with `start` and `stop` instants (epoch milliseconds or date-times): short-guide
// entries and programmes alike.
template <typename Entry> NowAndNext<Entry> nowAndNext(const QList<Entry> &entries, const QDateTime &time) {
    const qint64 t = time.toMSecsSinceEpoch();
    NowAndNext<Entry> out;
    for (const Entry &e : entries) {
        const qint64 start = detail::instantMs(e.start), stop = detail::instantMs(e.stop);
        if (start <= t && t < stop) out.now = e;
        if (start > t && (!out.next || start < detail::instantMs(out.next->start))) out.next = e;
    }
    if (out.now) {
        const qint64 start = detail::instantMs(out.now->start) / 1000,
                     stop = detail::instantMs(out.now->stop) / 1000;
        if (stop - start >= 1)
            out.progress = std::clamp(double(t / 1000 - start) / double(stop - start), 0.0, 1.0);
    }
    return out;
}

// The channels listed beside the player: [first, end) of at most 100 around the current one.
std::pair<int, int> channelWindow(int count, int currentIndex);

// The application's lifecycle states.
enum class AppPhase { resumed, inactive, hidden, paused, detached };
enum class LeaveAction { pause, resume, none };

// What a player of a film or an episode does when the application's lifecycle state changes.
LeaveAction leaveActionFor(bool pauseOnLeave, AppPhase state, bool playing, bool pausedForLeave);

struct ContinueEntry {
    MediaItemPtr item;
    qint64 positionMs = 0;
    qint64 durationMs = 0;
};

using MsLookup = std::function<std::optional<qint64>(const QString &key)>;
using KeyTest = std::function<bool(const QString &key)>;

// Up to 10 films and episodes the user is partway through, in the order of the recents.
QList<ContinueEntry> continueEntries(const ItemList &recents, const MsLookup &positionOf,
                                     const MsLookup &durationOf, const KeyTest &isWatched);

// Where continue-watching entries can be published to the system.
class WatchNextSink {
public:
    virtual ~WatchNextSink() = default;
    virtual bool canPublish() const = 0;
    virtual QCoro::Task<> publish(QList<ContinueEntry> entries) = 0;
};

// The only sink on this platform: nothing is published.
class NoopWatchNext final : public WatchNextSink {
public:
    bool canPublish() const override { return false; }
    QCoro::Task<> publish(QList<ContinueEntry> entries) override;
};

} // namespace kv
