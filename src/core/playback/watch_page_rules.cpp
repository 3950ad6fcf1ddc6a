/*
 * Turns window size, player state and item data into the watch page's decisions: layout and bar
 * contents, key actions, seek targets, mute toggling, slider values, the quality tick, and the
 * texts and lists of the panes. Every function is stateless and returns a value for the view to
 * apply. ratingLabel feeds watchFacts and relatedLine's zero test is shared with it, descriptionOf
 * feeds watchDescription, and channelPosition and channelWindow together place channelRows.
 */
#include "playback/watch_page_rules.h"

#include "metadata/detail_logic.h"

#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cmath>

namespace kv {

WatchLayout watchLayout(double width, double height) {
    WatchLayout out;
    // Width alone decides two columns. For example, 1000x700 gives two columns with a 380 side
    // column, and 1400x700 gives a 440 one. Below 900, 600x900 gets the fixed stage because it is
    // taller than wide, while 800x600 gets one column.
    if (width >= kWatchTwoColumnsFrom) {
        out.body = WatchBody::twoColumns;
        out.sideWidth = width >= kWatchWideSideFrom ? 440 : 380;
        out.roundedStage = true;
    } else {
        out.body = height > width ? WatchBody::fixedStage : WatchBody::oneColumn;
    }
    return out;
}

WatchBarItems watchBarItems(bool live, int channelCount, double width, int qualityCount) {
    WatchBarItems out;
    // Zap buttons need a live channel and at least one other to switch to. Seek buttons and the
    // slider belong to non-live playback only, and the seek buttons also need a bar at least 520
    // wide.
    out.zapButtons = live && channelCount > 1;
    out.seekButtons = !live && width >= kWatchSeekButtonsFrom;
    out.slider = !live;
    out.quality = qualityCount > 0;
    return out;
}

QString watchClock(qint64 ms) {
    // Negative times show as 0:00. Example: 3723000 ms is 3723 s, so h=1, m=2, s=3 and the result
    // is 1:02:03. 725000 ms gives 12:05, with the minutes left unpadded because the hour is 0.
    const qint64 secs = std::max<qint64>(0, ms) / 1000;
    const qint64 h = secs / 3600, m = (secs / 60) % 60, s = secs % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

QString seekTooltip(int seekSecs, bool forward) {
    return (forward ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(seekSecs) + QStringLiteral("s");
}

WatchKeyAction watchKeyAction(int qtKey, KeyPhase phase, bool hasPlayer, bool live) {
    // Only the first press acts. Repeats, releases, and any key while there is no player are
    // passed on. Up and Down act only on live channels and Left and Right only off them; in the
    // other case they pass on.
    if (phase != KeyPhase::down || !hasPlayer) return WatchKeyAction::passOn;
    switch (qtKey) {
    case Qt::Key_Space:
    case Qt::Key_K:
        return WatchKeyAction::togglePlay;
    case Qt::Key_Up:
        return live ? WatchKeyAction::zapPrevious : WatchKeyAction::passOn;
    case Qt::Key_Down:
        return live ? WatchKeyAction::zapNext : WatchKeyAction::passOn;
    case Qt::Key_Left:
        return live ? WatchKeyAction::passOn : WatchKeyAction::seekBack;
    case Qt::Key_Right:
        return live ? WatchKeyAction::passOn : WatchKeyAction::seekForward;
    case Qt::Key_F:
        return WatchKeyAction::fullScreen;
    case Qt::Key_M:
        return WatchKeyAction::toggleMute;
    default:
        return WatchKeyAction::passOn;
    }
}

qint64 watchSeekTarget(qint64 positionMs, int seconds, qint64 durationMs) {
    // The seconds are widened to 64 bits before multiplying. A duration of 0 or below removes the
    // upper bound, and the lower bound always holds. For example, 5000 ms with a step of -10 gives
    // 0.
    qint64 target = positionMs + qint64(seconds) * 1000;
    if (target < 0) target = 0;
    if (durationMs > 0 && target > durationMs) target = durationMs;
    return target;
}

MuteChange watchMuteToggle(double volume, double volumeBeforeMute) {
    // Muting returns volume 0 and remembers the old volume, for example 40 gives {0, 40}. Unmuting
    // restores the remembered volume, or 100 when it is not above 0, and leaves rememberAs unset.
    if (volume > 0) return {0, volume};
    return {volumeBeforeMute > 0 ? volumeBeforeMute : 100, std::nullopt};
}

qint64 watchShownPosition(std::optional<double> drag, qint64 positionMs, qint64 durationMs) {
    // The dragged fraction is scaled by the duration and rounded to whole milliseconds. For
    // example, 0.25 of 90000 gives 22500.
    if (drag) return qint64(std::llround(double(durationMs) * *drag));
    return positionMs;
}

double watchSliderValue(std::optional<double> drag, qint64 positionMs, qint64 durationMs) {
    if (drag) return *drag;
    // A duration below 1 ms leaves nothing to measure against, so the value is 0. Otherwise the
    // clamp makes a position past the duration read 1.
    if (durationMs < 1) return 0;
    return std::clamp(double(positionMs) / double(durationMs), 0.0, 1.0);
}

bool watchHidesControls(bool pageShown, bool playing, bool dragging, bool controlsShown) {
    // All four must hold. While paused or dragging, the bar stays up when the timer fires.
    return pageShown && playing && !dragging && controlsShown;
}

bool qualityTicked(const QualityChoice &choice, const std::optional<VideoTrack> &inUse) {
    // The Auto entry is ticked when the player reports no track or its auto pseudo-track. A real
    // entry is ticked only when the ids match.
    if (!choice.track) return !inUse || inUse->id == u"auto";
    return inUse && inUse->id == choice.track->id;
}

namespace {
bool isZeroRating(const QString &text) {
    // Only these two exact texts match. Both callers pass trimmed text.
    return text == u"0" || text == u"0.0";
}
} // namespace

std::optional<QString> ratingLabel(const std::optional<TmdbInfo> &info, const MediaItem &subject) {
    QString text;
    // The details' average wins even over a non-empty item rating. It is formatted with one
    // decimal, so 6.84 reads 6.8 and an average of 0 becomes 0.0, which is then dropped.
    if (info && info->voteAverage)
        text = QString::number(*info->voteAverage, 'f', 1);
    else if (subject.rating)
        text = subject.rating->trimmed();
    if (text.isEmpty() || isZeroRating(text)) return std::nullopt;
    return QStringLiteral("★ ") + text;
}

QStringList watchFacts(const std::optional<TmdbInfo> &info, const MediaItem &subject,
                       const MediaItem &current) {
    QStringList facts;
    // Each fact is trimmed and blank ones are dropped, so the order holds with no gaps.
    const auto add = [&facts](const std::optional<QString> &fact) {
        if (fact && !fact->trimmed().isEmpty()) facts << fact->trimmed();
    };
    if (info) add(info->year);
    if (info && info->runtime && *info->runtime > 0) add(formatRuntime(*info->runtime));
    add(ratingLabel(info, subject));
    if (info) add(info->certification);
    // A tag from qualityTagOf on the current item's name, when there is one, wins over the
    // details' resolution.
    std::optional<QString> quality = qualityTagOf(current.name);
    if (!quality && info && info->tech) quality = info->tech->resolution();
    add(quality);
    return facts;
}

std::optional<QString> descriptionOf(const std::optional<TmdbInfo> &info, const MediaItem &subject) {
    // Blankness is tested on trimmed text, but the text itself is returned untrimmed.
    if (info && info->overview && !info->overview->trimmed().isEmpty()) return info->overview;
    if (subject.plot && !subject.plot->trimmed().isEmpty()) return *subject.plot;
    return std::nullopt;
}

WatchDescription watchDescription(const std::optional<TmdbInfo> &info, const MediaItem &subject,
                                  bool expanded) {
    WatchDescription out;
    const std::optional<QString> text = descriptionOf(info, subject);
    if (!text) return out;
    out.text = *text;
    out.placeholder = false;
    // Characters as the reader counts them: a character outside the basic plane is one.
    const qsizetype length = out.text.size() - std::count_if(out.text.cbegin(), out.text.cend(),
                                                             [](QChar c) { return c.isLowSurrogate(); });
    // Only text over 260 counted characters gets a button. For example, 300 characters collapsed
    // gives maxLines 4 and showMore, and expanded gives 0 and showLess. A 200-character text keeps
    // no button and 0 lines.
    if (length > kLongDescription) {
        out.button = expanded ? MoreButton::showLess : MoreButton::showMore;
        out.maxLines = expanded ? 0 : kShortDescriptionLines;
    }
    return out;
}

QString relatedLine(const QString &categoryName, const std::optional<QString> &rating) {
    QStringList parts;
    // Only non-blank parts are kept. With both present they are joined by kFactSeparator, with one
    // there is no separator, and with neither the line is empty.
    if (!categoryName.trimmed().isEmpty()) parts << categoryName.trimmed();
    if (rating) {
        const QString r = rating->trimmed();
        if (!r.isEmpty() && !isZeroRating(r)) parts << QStringLiteral("★ ") + r;
    }
    return parts.join(kFactSeparator);
}

QString episodeFactsLine(const Episode &episode) {
    QStringList parts;
    // A minute count of 0 or below is left out, like a blank release date.
    if (episode.minutes && *episode.minutes > 0) parts << QString::number(*episode.minutes) + QStringLiteral(" min");
    if (episode.released && !episode.released->trimmed().isEmpty()) parts << episode.released->trimmed();
    return parts.join(kFactSeparator);
}

int channelPosition(const ItemList &channels, const QString &key) {
    // Null entries are skipped. The fallback of 0 lets channelRows still place a window at the
    // start of the list when the key is absent.
    for (int i = 0; i < channels.size(); ++i)
        if (channels[i] && channels[i]->key() == key) return i;
    return 0;
}

QList<ChannelRow> channelRows(const ItemList &channels, const QString &currentKey) {
    QList<ChannelRow> rows;
    // A single channel or none gives no rows.
    if (channels.size() < 2) return rows;
    const auto [first, end] = channelWindow(int(channels.size()), channelPosition(channels, currentKey));
    rows.reserve(end - first);
    for (int i = first; i < end; ++i)
        rows.append({i, channels[i] && channels[i]->key() == currentKey});
    return rows;
}

std::optional<int> seasonPickerValue(const QList<WatchEpisode> &episodes, int season) {
    const QList<int> seasons = watchSeasons(episodes);
    // With one season or none there is no picker. An unlisted season falls back to the lowest,
    // because watchSeasons sorts in ascending order.
    if (seasons.size() < 2) return std::nullopt;
    return seasons.contains(season) ? season : seasons.first();
}

std::optional<WatchEpisode> episodeAfter(const QList<WatchEpisode> &episodes, const QString &itemKey) {
    // The loop stops before the last episode, so a match there gives none. Null items are skipped
    // and the first match decides.
    for (int i = 0; i + 1 < episodes.size(); ++i)
        if (episodes[i].item && episodes[i].item->key() == itemKey) return episodes[i + 1];
    return std::nullopt;
}

} // namespace kv
