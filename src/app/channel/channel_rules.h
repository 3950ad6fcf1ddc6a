#pragma once
// The rules of a channel's page that need no view: the 12-hour clock it writes every time in, the
// day's programmes it lists (from 3 hours ago to 24 hours ahead, at most 48), the programme on
// now and the next one, and the picture quality a channel's name tells.
#include "models/guide.h"

#include <QString>
#include <QTimeZone>
#include <optional>

namespace kv::channel {

// "9:30 AM", "12:05 AM", "11:59 PM": the instant's time in the zone (the device's by default).
QString clockTime(qint64 ms);
QString clockTime(qint64 ms, const QTimeZone &zone);

// How far back and ahead the day's programmes reach, and how many are listed at most.
inline constexpr qint64 kDayBackMs = 3 * 3600 * 1000;
inline constexpr qint64 kDayAheadMs = 24 * 3600 * 1000;
inline constexpr int kDayMax = 48;

// The programmes whose stop is later than now minus 3 hours and whose start is earlier than now
// plus 24 hours, in the guide's order, at most the first 48.
ProgrammeList dayProgrammes(const ProgrammeList &all, qint64 now);
// The first programme on now (start not after now, stop after it); -1 when none.
int currentIndex(const ProgrammeList &day, qint64 now);
// The first programme that starts later than now; -1 when none.
int nextIndex(const ProgrammeList &day, qint64 now);

// "SD", "HD", "Full HD" (translated), "4K" from the quality word of a channel's name; none
// when the name has none.
std::optional<QString> qualityLabel(const QString &name);

} // namespace kv::channel
