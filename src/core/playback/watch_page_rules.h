#pragma once
// The rules of the watch page that follow from data alone: the page's layout by window size, the
// items of its control bar, its key map, seeking, mute and the position slider, the quality
// menu's tick, and what its panes show (the facts line, the description cut, the rating of a
// related title, an episode's facts, the channel list around the current channel, the episode
// offered next). Texts that are translated are left to the view; only the fixed pieces are here.
#include "models/media.h"
#include "models/tmdb_models.h"
#include "playback/watch_logic.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

// --- Layout ---

enum class WatchBody {
    twoColumns, // the stage and the main pane on the left, the side pane in its own column
    fixedStage, // the stage fixed at the top, the panes scrolling below it
    oneColumn,  // the stage and both panes in one scrolling column
};

struct WatchLayout {
    WatchBody body = WatchBody::oneColumn;
    int sideWidth = 0;         // the side column's width; 0 without a side column
    bool roundedStage = false; // the stage's corners are rounded
};

inline constexpr int kWatchTwoColumnsFrom = 900;
inline constexpr int kWatchWideSideFrom = 1300;
inline constexpr int kWatchSeekButtonsFrom = 520;

WatchLayout watchLayout(double width, double height);

// Which optional items the control bar holds.
struct WatchBarItems {
    bool zapButtons = false;  // previous and next channel
    bool seekButtons = false; // back and forward by the seek step
    bool slider = false;      // the position slider (else a flexible space)
    bool quality = false;     // the quality menu
};
WatchBarItems watchBarItems(bool live, int channelCount, double width, int qualityCount);

// A duration as the control bar shows it: minutes and two-digit seconds ("0:00", "12:05"), from
// one hour up hours, two-digit minutes and two-digit seconds ("1:02:03").
QString watchClock(qint64 ms);

// The seek buttons' tooltips: "-10s" and "+10s" for a step of 10.
QString seekTooltip(int seekSecs, bool forward);

// --- Keys ---

enum class KeyPhase { down, repeat, up };

enum class WatchKeyAction {
    passOn, // left for the focus system
    togglePlay,
    zapPrevious, // the channel before the current one
    zapNext,
    seekBack, // by the seek step
    seekForward,
    fullScreen,
    toggleMute,
};

// The action of a key (a Qt::Key value) on the watch page. Every action but passOn is handled and
// then shows the controls.
WatchKeyAction watchKeyAction(int qtKey, KeyPhase phase, bool hasPlayer, bool live);

// --- Seeking, mute, slider ---

// The target of a relative seek: never below zero, and not beyond the duration when it is known.
qint64 watchSeekTarget(qint64 positionMs, int seconds, qint64 durationMs);

struct MuteChange {
    double volume = 0;                 // the volume to set
    std::optional<double> rememberAs;  // the volume that unmuting restores, when it changes
};
MuteChange watchMuteToggle(double volume, double volumeBeforeMute);

// The position the bar shows: the dragged fraction of the duration during a drag, else the
// position.
qint64 watchShownPosition(std::optional<double> drag, qint64 positionMs, qint64 durationMs);
// The slider's value, 0 to 1.
double watchSliderValue(std::optional<double> drag, qint64 positionMs, qint64 durationMs);
// Whether the hide timer, when it fires, hides the bar.
bool watchHidesControls(bool pageShown, bool playing, bool dragging, bool controlsShown);

// Whether a quality menu entry is ticked, given the video track the player reports as in use.
bool qualityTicked(const QualityChoice &choice, const std::optional<VideoTrack> &inUse);

// --- Panes ---

// The separator of facts on one line.
inline constexpr QStringView kFactSeparator = u"  ·  ";

// "★ " and the details' vote average with one decimal when the details carry one, else the item's
// own rating text; none when the value reads "0" or "0.0" or there is none.
std::optional<QString> ratingLabel(const std::optional<TmdbInfo> &info, const MediaItem &subject);

// The facts of a film or episode: year, running time, rating, age rating, picture quality (the
// current item's name first, else the details' resolution); known ones only, in that order.
QStringList watchFacts(const std::optional<TmdbInfo> &info, const MediaItem &subject,
                       const MediaItem &current);

// A description longer than this many characters is long and cut until expanded.
inline constexpr int kLongDescription = 260;
inline constexpr int kShortDescriptionLines = 4;

enum class MoreButton { none, showMore, showLess };
struct WatchDescription {
    QString text;            // empty for the placeholder
    bool placeholder = true; // nothing to describe: the view shows its "no description" text
    int maxLines = 0;        // 0: the whole text
    MoreButton button = MoreButton::none;
};
// The details' overview when it is not blank, else the subject's plot (none when neither).
std::optional<QString> descriptionOf(const std::optional<TmdbInfo> &info, const MediaItem &subject);
// The description of descriptionOf, cut while long and not expanded.
WatchDescription watchDescription(const std::optional<TmdbInfo> &info, const MediaItem &subject,
                                  bool expanded);

// The second line of a related title: its category name and its own rating, the non-empty parts.
QString relatedLine(const QString &categoryName, const std::optional<QString> &rating);
// The facts of an episode tile: "45 min" and the release date, the non-empty parts.
QString episodeFactsLine(const Episode &episode);

// The channels listed beside a live channel: positions in the whole list, in list order, at most
// 100 around the current one; none when the list has fewer than two channels.
struct ChannelRow {
    int index = 0; // in the whole list; the tile's number is index + 1
    bool current = false;
};
// The position of the channel with the key in the list, 0 when it is not there.
int channelPosition(const ItemList &channels, const QString &key);
QList<ChannelRow> channelRows(const ItemList &channels, const QString &currentKey);

// The value of the season picker: the season to show when the episodes hold it, else their first
// season; none (no picker) when they hold fewer than two seasons.
std::optional<int> seasonPickerValue(const QList<WatchEpisode> &episodes, int season);

// The episode after the one playing as the item with the key; none when the episodes do not hold
// it or it is the last.
std::optional<WatchEpisode> episodeAfter(const QList<WatchEpisode> &episodes, const QString &itemKey);

} // namespace kv
