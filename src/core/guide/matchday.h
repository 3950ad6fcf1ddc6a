#pragma once
// The Matchday home's events: sports programmes in the guide, on sports channels or as
// head-to-head titles that name a sport, with the channels that show the same event grouped.
#include "models/guide.h"
#include "models/media.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>

namespace kv {

enum class Sport { football, basketball, tennis, racing, fighting, american, baseball, hockey, other };

// All sports, in table order.
const QList<Sport> &allSports();
// "Football", ..., "Other sport".
QString sportLabel(Sport s);
// The sport's pattern, case-insensitive, searched anywhere in a text.
const QRegularExpression &sportRegex(Sport s);

struct MatchEvent {
    QString title;
    Sport sport = Sport::other;
    qint64 start = 0; // epoch milliseconds
    qint64 stop = 0;
    QList<MediaItemPtr> channels; // best first

    bool isLive(qint64 atMs) const { return start <= atMs && atMs < stop; }
    bool isLive(const QDateTime &at) const { return isLive(at.toMSecsSinceEpoch()); }
};

// The sport a title names, tried before the channel context ("<category> <channel name>" on a
// sports channel); `other` only when no named sport matches either.
std::optional<Sport> sportOf(const QString &title, const QString &context);

// Whether a category name names any sport (`other` included).
bool isSportCategory(const QString &categoryName);

// The end of the Matchday time frame: today's local midnight plus 28 hours of elapsed time.
QDateTime matchdayFrameEnd(const QDateTime &now);

using CategoryNameOf = std::function<QString(const MediaItem &item)>;
using ItemTest = std::function<bool(const MediaItem &item)>;
using ProgrammesOf = std::function<ProgrammeList(const MediaItem &channel)>;

// Events from now until the end of the frame: those live now first, then by start.
QList<MatchEvent> buildMatchday(const CategoryNameOf &categoryName, const ItemList &liveChannels,
                                const ItemTest &isFavorite, const QDateTime &now,
                                const ProgrammesOf &programmesFor, const QDateTime &frameEnd);

// "NOW" for a live event, else its local start: "09:05" in 24-hour form, "9:05" in 12-hour form.
QString matchTimeLabel(const MatchEvent &event, const QDateTime &now, bool use24h);

} // namespace kv
