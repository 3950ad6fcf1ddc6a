#include "nav/focus_geometry.h"

#include <algorithm>
#include <cmath>

namespace kv::nav {

namespace {

// Tolerance for edges that touch after floating-point mapping.
constexpr qreal kEps = 0.5;

bool beamsOverlap(Direction d, const QRectF &a, const QRectF &b) {
    if (d == Direction::left || d == Direction::right)
        return b.bottom() > a.top() + kEps && b.top() < a.bottom() - kEps;
    return b.right() > a.left() + kEps && b.left() < a.right() - kEps;
}

bool isToDirectionOf(Direction d, const QRectF &src, const QRectF &dest) {
    switch (d) {
    case Direction::left:
        return src.left() >= dest.right() - kEps;
    case Direction::right:
        return src.right() <= dest.left() + kEps;
    case Direction::up:
        return src.top() >= dest.bottom() - kEps;
    case Direction::down:
        return src.bottom() <= dest.top() + kEps;
    }
    return false;
}

qreal majorDistance(Direction d, const QRectF &src, const QRectF &dest) {
    qreal v = 0;
    switch (d) {
    case Direction::left:
        v = src.left() - dest.right();
        break;
    case Direction::right:
        v = dest.left() - src.right();
        break;
    case Direction::up:
        v = src.top() - dest.bottom();
        break;
    case Direction::down:
        v = dest.top() - src.bottom();
        break;
    }
    return std::max<qreal>(0, v);
}

qreal majorDistanceToFarEdge(Direction d, const QRectF &src, const QRectF &dest) {
    qreal v = 0;
    switch (d) {
    case Direction::left:
        v = src.left() - dest.left();
        break;
    case Direction::right:
        v = dest.right() - src.right();
        break;
    case Direction::up:
        v = src.top() - dest.top();
        break;
    case Direction::down:
        v = dest.bottom() - src.bottom();
        break;
    }
    return std::max<qreal>(1, v);
}

// Across the arrow: how far the destination's centre lies outside the source's extent (0 when
// the source spans it). A wide source (a search field over a row of chips) so treats every item
// below it alike instead of favouring the one under its middle. For a destination in the
// source's beam the other way round counts too, the smaller of the two: a wide destination that
// spans the source's middle lies straight ahead, so a small tab over a wide field reaches the
// field rather than a farther chip that happens to sit under the tab.
qreal minorDistance(Direction d, const QRectF &src, const QRectF &dest) {
    const bool horizontal = d == Direction::left || d == Direction::right;
    auto outside = [horizontal](const QRectF &point, const QRectF &span) {
        const qreal c = horizontal ? point.center().y() : point.center().x();
        const qreal lo = horizontal ? span.top() : span.left();
        const qreal hi = horizontal ? span.bottom() : span.right();
        return c < lo ? lo - c : c > hi ? c - hi : 0;
    };
    const qreal ahead = outside(dest, src);
    return beamsOverlap(d, src, dest) ? std::min(ahead, outside(src, dest)) : ahead;
}

// Between two as near: the first in reading order across the arrow.
bool readsBefore(Direction d, const QRectF &a, const QRectF &b) {
    if (d == Direction::left || d == Direction::right) return a.top() < b.top() - kEps;
    return a.left() < b.left() - kEps;
}

// a wins over b because it is in the source's beam and b is not (and b is not clearly closer).
bool beamBeats(Direction d, const QRectF &src, const QRectF &a, const QRectF &b) {
    const bool aInBeam = beamsOverlap(d, src, a);
    const bool bInBeam = beamsOverlap(d, src, b);
    if (bInBeam || !aInBeam) return false;
    if (!isToDirectionOf(d, src, b)) return true;
    if (d == Direction::left || d == Direction::right) return true;
    return majorDistance(d, src, a) < majorDistanceToFarEdge(d, src, b);
}

qreal weighted(Direction d, const QRectF &src, const QRectF &r) {
    const qreal major = majorDistance(d, src, r);
    const qreal minor = minorDistance(d, src, r);
    return 13 * major * major + minor * minor;
}

} // namespace

bool isCandidate(const QRectF &src, const QRectF &dest, Direction d) {
    switch (d) {
    case Direction::left:
        return (src.right() > dest.right() + kEps || src.left() >= dest.right() - kEps) &&
               src.left() > dest.left() + kEps;
    case Direction::right:
        return (src.left() < dest.left() - kEps || src.right() <= dest.left() + kEps) &&
               src.right() < dest.right() - kEps;
    case Direction::up:
        return (src.bottom() > dest.bottom() + kEps || src.top() >= dest.bottom() - kEps) &&
               src.top() > dest.top() + kEps;
    case Direction::down:
        return (src.top() < dest.top() - kEps || src.bottom() <= dest.top() + kEps) &&
               src.bottom() < dest.bottom() - kEps;
    }
    return false;
}

bool isBetter(const QRectF &src, const QRectF &a, const QRectF &b, Direction d) {
    if (!isCandidate(src, a, d)) return false;
    if (!isCandidate(src, b, d)) return true;
    if (beamBeats(d, src, a, b)) return true;
    if (beamBeats(d, src, b, a)) return false;
    const qreal wa = weighted(d, src, a), wb = weighted(d, src, b);
    if (std::abs(wa - wb) > kEps) return wa < wb;
    return readsBefore(d, a, b);
}

int pickNext(const QRectF &src, Direction d, const QRectF *rects, int count, int skip) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (i == skip || !isCandidate(src, rects[i], d)) continue;
        if (best < 0 || isBetter(src, rects[i], rects[best], d)) best = i;
    }
    return best;
}

} // namespace kv::nav
