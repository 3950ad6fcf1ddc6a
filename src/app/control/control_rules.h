#pragma once
// The rules of the control room that need no view: how long a running programme still runs, how
// far it has come, which entries of a short guide are running and next, and the text beside a
// film or series in the preview pane.
#include "sources/xtream_parse.h"

#include <QList>
#include <QString>
#include <optional>

namespace kv::control {

// The narrowest window that gets the wide arrangement (logical pixels).
constexpr double wideFrom = 800;

// The wide arrangement (category column, content, preview pane): in TV mode or from a window
// `wideFrom` pixels wide; else the narrow one (filter bar, chips, content).
inline bool isWide(bool tv, double windowWidth) {
    return tv || windowWidth >= wideFrom;
}

// The whole minutes from now to `stopMs`, cut toward zero: "ending" below 1, "N min left" below
// 60, else "Hh Mm left". The same in every interface language.
QString timeLeft(qint64 stopMs, qint64 nowMs);

// The elapsed share of [startMs, stopMs) at nowMs, in whole seconds, held within 0 and 1; 0 when
// the entry lasts less than a second (or stops before it starts).
double progress(qint64 startMs, qint64 stopMs, qint64 nowMs);

// The position of the running entry (the first that runs at nowMs); -1 when none runs.
int runningIndex(const QList<EpgEntry> &entries, qint64 nowMs);

// The positions of the first `count` entries that start after nowMs, in list order.
QList<int> nextIndexes(const QList<EpgEntry> &entries, qint64 nowMs, int count = 3);

// "★ " and the rating when it is neither empty nor "0", then the plot when it is not empty, the two
// parted by an empty line; empty when neither is there.
QString vodText(const std::optional<QString> &rating, const std::optional<QString> &plot);

} // namespace kv::control
