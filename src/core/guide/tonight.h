#pragma once
// The Tonight home's picks: a short list of programmes worth watching on the user's channels for
// one of four days, ranked by a small score, followed for "Now" and "Tonight" by titles the user
// is partway through or saved.
#include "models/guide.h"
#include "models/media.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kv {

enum class TonightDay { now, tonight, tomorrow, catchUp };
// "Now", "Tonight", "Tomorrow", "Catch-up".
QString tonightDayLabel(TonightDay d);

enum class TonightKind { live, upcoming, resume, saved, archive };

struct TonightEntry {
    TonightKind kind = TonightKind::live;
    MediaItemPtr item;                  // the channel for programme entries, else the title
    std::optional<Programme> programme; // none for resume and saved entries
    QString reason;
};

// The application state's lookups the picks need.
using CatchUpTest = std::function<bool(const MediaItem &channel, const Programme &programme)>;
using ProgrammesOf = std::function<ProgrammeList(const MediaItem &channel)>;
using ResumeOf = std::function<std::optional<qint64>(const MediaItem &item)>;

// The end of "tonight": today's local midnight plus 28 hours of elapsed time (04:00 tomorrow on
// an ordinary day, 05:00 or 03:00 across a daylight-saving change).
QDateTime tonightDayEnd(const QDateTime &now);

QList<TonightEntry> buildTonight(const CatchUpTest &catchUpFor, const ItemList &liveChannels, TonightDay day,
                                 const ItemList &favorites, const QDateTime &now,
                                 const ProgrammesOf &programmesFor, const ItemList &recents,
                                 const ResumeOf &resumeFor);

// The entry's start through the given formatter, or "Any time" without a programme.
QString tonightTimeLabel(const TonightEntry &entry, const std::function<QString(const QDateTime &)> &format);

// "in 5 min", "in 2 h 10 min" or "tomorrow": how far a start lies ahead.
QString _when(const QDateTime &start, const QDateTime &now);

} // namespace kv
