#pragma once
// Picking the next focus by geometry, the way TV toolkits do: among the rectangles that lie in the
// arrow's direction, one that overlaps the source in the cross axis (its "beam") wins over one
// that does not; otherwise the smaller weighted distance wins (13 × gap² along the arrow plus the
// square of how far the centre lies outside the source across it), then the first in reading order.
#include <QRectF>

namespace kv::nav {

enum class Direction { left, right, up, down };

// Whether dest lies in the direction from src at all.
bool isCandidate(const QRectF &src, const QRectF &dest, Direction d);
// Whether a is a better next focus than b, coming from src.
bool isBetter(const QRectF &src, const QRectF &a, const QRectF &b, Direction d);
// The index of the best rectangle in the direction, or -1; `skip` is left out (the source).
int pickNext(const QRectF &src, Direction d, const QRectF *rects, int count, int skip = -1);

} // namespace kv::nav
