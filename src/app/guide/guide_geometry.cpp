/*
 * Stateless arithmetic for the guide grid, working on epoch milliseconds and pixel positions.
 * floor30 and windowStart fix the window's left edge. xOf turns a time into a position, which
 * inWindow and cellOf use to decide whether a programme shows and where its cell sits. revealTo,
 * cellAt and cellSpan then work on those cells and on the scroll offset.
 */
#include "guide_geometry.h"

#include <algorithm>
#include <cmath>

namespace kv::guide {

QDateTime floor30(const QDateTime &time) {
    const QTime t = time.time();
    // Stepped back by elapsed seconds, so that an hour that occurs twice (the clocks going back)
    // keeps the offset the time had.
    const int excess = (t.minute() % 30) * 60 + t.second();
    QDateTime out = time.addSecs(-excess);
    return out.addMSecs(-out.time().msec());
}

QDateTime windowStart(qint64 nowMs, const QTimeZone &zone) {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs, zone);
    // At 10:12 this steps back to 09:42 and floors to 09:30.
    return floor30(now.addSecs(-30 * 60));
}

double xOf(qint64 timeMs, qint64 startMs) {
    // Integer division truncates toward zero: 1500 ms before the start gives −1 second, not −2.
    const qint64 seconds = (timeMs - startMs) / 1000; // truncated: the part below a second dropped
    return double(seconds) / 60.0 * pixelsPerMinute;
}

bool inWindow(qint64 startMs, qint64 stopMs, qint64 windowStartMs) {
    return xOf(stopMs, windowStartMs) > 0 && xOf(startMs, windowStartMs) < timelineWidth;
}

Cell cellOf(qint64 startMs, qint64 stopMs, qint64 windowStartMs) {
    const double left = std::clamp(xOf(startMs, windowStartMs), 0.0, timelineWidth);
    const double right = std::clamp(xOf(stopMs, windowStartMs), 0.0, timelineWidth);
    // A programme clamped to an edge, with left equal to right, still gets the minimum 8-pixel
    // width.
    return {left, std::clamp(right - left - cellGap, minCellWidth, timelineWidth)};
}

std::optional<double> revealTo(double offset, double viewport, double left, double width, double maxScroll) {
    if (left >= offset && left + width <= offset + viewport) return std::nullopt;
    return std::clamp(left - revealMargin, 0.0, std::max(0.0, maxScroll));
}

int cellAt(const QList<Cell> &cells, double x) {
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &c = cells.at(i);
        // A cell's hit area takes in the gap after it, so a position in a gap belongs to the cell
        // on its left. Otherwise the distance to the cell's nearer edge is used, and the first
        // cell wins a tie.
        if (x >= c.left && x < c.left + c.width + cellGap) return i;
        const double d = x < c.left ? c.left - x : x - (c.left + c.width);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

Span cellSpan(const QList<Cell> &cells, double from, double to) {
    Span span{int(cells.size()), -1};
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &c = cells.at(i);
        if (c.left < to && c.left + c.width + cellGap > from) {
            span.first = std::min(span.first, i);
            span.last = std::max(span.last, i);
        }
    }
    // The span starts at first = size so that std::min can lower it; with no match it becomes {0,
    // −1}.
    if (span.last < 0) span.first = 0;
    return span;
}

} // namespace kv::guide
