#pragma once
// The geometry of the guide's time grid, as plain functions: the window of eight hours that starts
// at the last full or half hour at least 30 minutes ago (in the local zone), a time's position on
// the timeline, the left edge and width of a programme's cell (limited to the timeline, with the gap
// between neighbours and the smallest width), whether a programme shows at all, where the shared
// timeline scrolls to reveal a focused cell, and which cell of a row lies under a position.
//
// Positions count elapsed time, not wall-clock readings: across a daylight-saving change an hour
// of programme is always 240 pixels wide.
#include <QDateTime>
#include <QList>
#include <QTimeZone>
#include <optional>

namespace kv::guide {

inline constexpr int windowMinutes = 480;
inline constexpr int pixelsPerMinute = 4;
inline constexpr double timelineWidth = windowMinutes * pixelsPerMinute; // 1920
inline constexpr double nameWidth = 140;
inline constexpr double headerHeight = 32;
inline constexpr double rowHeight = 60;
inline constexpr double cellGap = 3;
inline constexpr double minCellWidth = 8;
inline constexpr double revealMargin = 16;
inline constexpr int labelCount = windowMinutes / 30; // 16

// The same local date and hour with the minutes set to 0 (below 30) or 30, seconds dropped.
QDateTime floor30(const QDateTime &time);
// The window's left edge for the time now, read in `zone`: floor30(now - 30 minutes).
QDateTime windowStart(qint64 nowMs, const QTimeZone &zone = QTimeZone::systemTimeZone());
// The position of a time on the timeline whose left edge is `startMs`: whole seconds between them
// (the part below a second dropped), in minutes, times 4. Negative before the window.
double xOf(qint64 timeMs, qint64 startMs);
// The label of minute m of the window stands at this x.
inline double labelX(int minute) { return minute * pixelsPerMinute + 6; }

// A programme shows when it ends after the window's left edge and starts before its right edge.
bool inWindow(qint64 startMs, qint64 stopMs, qint64 windowStartMs);

struct Cell {
    double left = 0;
    double width = 0;
    bool operator==(const Cell &o) const { return left == o.left && width == o.width; }
};
// left = x(start) limited to 0..1920; right = x(stop) limited likewise; width = right - left - 3,
// limited to 8..1920.
Cell cellOf(qint64 startMs, qint64 stopMs, qint64 windowStartMs);

// Where the shared timeline goes so that the cell [left, left + width) is in view: none when it is
// in view already; else left - 16, limited to 0..maxScroll.
std::optional<double> revealTo(double offset, double viewport, double left, double width, double maxScroll);

// The cell (index into `cells`, ordered by left edge) a vertical move lands on: the one that holds
// the position x, else the nearest one; -1 for a row without cells.
int cellAt(const QList<Cell> &cells, double x);
// The first and last cell (indexes into `cells`) that reach into [from, to), a cell counting with
// the gap after it; first > last when none does.
struct Span {
    int first = 0;
    int last = -1;
    bool operator==(const Span &o) const { return first == o.first && last == o.last; }
};
Span cellSpan(const QList<Cell> &cells, double from, double to);

} // namespace kv::guide
