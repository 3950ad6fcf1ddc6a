/*
 * Builds the map's fixed geometry once per process and supplies the arithmetic that each paint and
 * each input event needs. The outline table comes first. The dot grid is made by testing cell
 * centres against the outlines with an even-odd crossing test. The flat list of positions is
 * copied from that grid. Each of these three lives in a function-local static, so the first call
 * builds it and later calls only return a reference. The other functions keep no state and can be
 * called in any order: projecting degrees to map units, fitting the map into a box, sizing pins,
 * thinning count labels, placing the selected label, and finding the pin under a tap or the target
 * of an arrow key.
 */
#include "world_map.h"

#include "library/country.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv::worldmap {

const QList<Outline> &outlines() {
    // Built on the first call and returned by reference for the rest of the process; callers must
    // not expect a copy.
    static const QList<Outline> table{
        // North America
        {{-168, 66}, {-140, 70}, {-120, 72}, {-95, 72}, {-80, 68}, {-62, 60}, {-55, 50}, {-67, 44},
         {-76, 36},  {-81, 25},  {-97, 26},  {-105, 20}, {-92, 15}, {-83, 9},  {-78, 9},  {-86, 14},
         {-105, 22}, {-117, 32}, {-124, 40}, {-125, 49}, {-135, 58}, {-150, 60}, {-165, 60}},
        // Greenland
        {{-55, 60}, {-45, 60}, {-20, 70}, {-20, 82}, {-50, 83}, {-70, 78}, {-60, 68}},
        // South America
        {{-78, 9}, {-62, 10}, {-50, 0}, {-35, -6}, {-39, -15}, {-48, -26}, {-58, -38}, {-66, -46},
         {-70, -54}, {-74, -50}, {-72, -30}, {-70, -18}, {-81, -6}, {-80, 2}},
        // Europe
        {{-10, 36}, {-9, 43}, {-2, 48}, {-5, 52}, {5, 60}, {10, 64}, {20, 70}, {30, 70}, {40, 66},
         {40, 56}, {30, 46}, {28, 41}, {22, 37}, {12, 38}, {8, 44}, {0, 38}},
        // Great Britain
        {{-6, 50}, {2, 51}, {0, 58}, {-6, 58}},
        // Africa
        {{-17, 21}, {-6, 35}, {10, 37}, {32, 31}, {35, 28}, {43, 12}, {51, 12}, {40, -3}, {40, -15},
         {35, -25}, {20, -35}, {14, -22}, {12, -5}, {9, 4}, {-8, 4}, {-17, 14}},
        // Asia
        {{30, 46}, {40, 66}, {60, 70}, {100, 77}, {140, 72}, {170, 68}, {180, 66}, {160, 58},
         {142, 50}, {130, 42}, {122, 30}, {110, 20}, {105, 10}, {100, 2}, {98, 16}, {88, 22},
         {80, 10}, {72, 20}, {58, 24}, {50, 30}, {36, 34}, {30, 36}, {28, 41}},
        // Japan
        {{130, 32}, {140, 36}, {142, 44}, {138, 38}},
        // Australia
        {{114, -22}, {130, -12}, {142, -11}, {153, -26}, {147, -38}, {135, -35}, {115, -34}},
    };
    return table;
}

bool inside(QPointF lonLat, const Outline &polygon) {
    const double lon = lonLat.x();
    const double lat = lonLat.y();
    bool in = false;
    const qsizetype n = polygon.size();
    // j trails i by one and starts at the last vertex, so the closing edge from the last point
    // back to the first is tested too. An empty polygon runs no iterations and is never inside.
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF &a = polygon.at(i);
        const QPointF &b = polygon.at(j);
        // Only edges that straddle the point's latitude count, so horizontal edges are skipped and
        // the division below never divides by zero. A vertex lying exactly on the latitude counts
        // for just one of its two edges.
        if ((a.y() > lat) != (b.y() > lat)) {
            // The edge's longitude at this latitude, by linear interpolation: for a = (0, 0), b =
            // (10, 10) and lat 5 the crossing is 5.
            const double crossing = (b.x() - a.x()) * (lat - a.y()) / (b.y() - a.y()) + a.x();
            // Each crossing east of the point flips the state, so an odd count of crossings means
            // inside.
            if (lon < crossing) in = !in;
        }
    }
    return in;
}

const QList<Dot> &dots() {
    static const QList<Dot> grid = [] {
        QList<Dot> out;
        const QList<Outline> &shapes = outlines();
        // The positions grow by repeated addition, as the grid is defined.
        for (double y = 0.85; y < kHeight; y += 1.7) {
            for (double x = 0.85; x < kWidth; x += 1.7) {
                // The inverse of pos(): the first cell centre, x = y = 0.85, becomes longitude
                // −178.47 and latitude 88.47.
                const QPointF lonLat(x / kWidth * 360 - 180, 90 - y / kHeight * 180);
                for (qsizetype k = 0; k < shapes.size(); ++k) {
                    if (inside(lonLat, shapes.at(k))) {
                        // The break keeps a point from being counted for a later outline. The
                        // stored position is in map units, not degrees, so the painter can draw
                        // the dots with a scaled transform.
                        out.append(Dot{QPointF(x, y), int(k)});
                        break;
                    }
                }
            }
        }
        return out;
    }();
    return grid;
}

const QList<QPointF> &dotPoints() {
    static const QList<QPointF> points = [] {
        QList<QPointF> out;
        // Calling dots() here builds the grid first if nothing has asked for it yet.
        out.reserve(dots().size());
        for (const Dot &d : dots())
            out.append(d.pos);
        return out;
    }();
    return points;
}

QPointF pos(double longitude, double latitude) {
    // Longitude −180 maps to x 0 and 180 to x 200; latitude 90 maps to y 0 and −90 to y 100.
    // Longitude 0, latitude 0 gives (100, 50).
    return {(longitude + 180) / 360 * kWidth, (90 - latitude) / 180 * kHeight};
}

QPointF pos(const Country &country) {
    return pos(country.longitude, country.latitude);
}

Fit fit(QSizeF box) {
    Fit f;
    // The smaller of the two ratios keeps the whole map in the box, and the result is clamped at 0
    // for negative sizes. For a 400 × 100 box, s = min(2, 1) = 1, dx = (400 − 200) / 2 = 100 and
    // dy = 0.
    f.s = std::max(0.0, std::min(box.width() / kWidth, box.height() / kHeight));
    f.dx = (box.width() - kWidth * f.s) / 2;
    f.dy = (box.height() - kHeight * f.s) / 2;
    return f;
}

double pinRadius(bool selected, qsizetype channels, double s) {
    if (selected) return 4.2 * s;
    // A negative count is treated as 0. With 49 channels, √49 / 14 = 0.5 gives 2.1 s; the 1.6 cap
    // is reached from 502 channels on.
    return (1.6 + std::min(std::sqrt(double(std::max<qsizetype>(channels, 0))) / 14, 1.6)) * s;
}

bool labelled(int index, bool compact) {
    // A negative index is never labelled.
    return index >= 0 && index < (compact ? 8 : 14);
}

QList<bool> uncrowded(const QList<QRectF> &boxes, const QList<QRectF> &reserved) {
    QList<bool> kept;
    kept.reserve(boxes.size());
    QList<QRectF> taken;
    // Empty reserved rectangles are dropped, so a default-constructed selected box blocks nothing.
    for (const QRectF &r : reserved)
        if (!r.isEmpty()) taken.append(r);
    for (const QRectF &b : boxes) {
        // Greedy, in input order: an earlier box that is kept joins `taken`, so a later box that
        // overlaps it loses. The result has one entry per box.
        const bool free = !b.isEmpty() && std::none_of(taken.cbegin(), taken.cend(),
                                                       [&](const QRectF &t) { return t.intersects(b); });
        kept.append(free);
        if (free) taken.append(b);
    }
    return kept;
}

double selectedLabelX(double centreX, double r, double labelWidth, double boxWidth) {
    // For a centre at 10, r = 4 and a label 30 wide, left = 10 − 30 − 5.6 is negative, so the
    // label goes right of the pin at min(15.6, boxWidth − 30), clamped at 0.
    const double left = centreX - labelWidth - 1.4 * r;
    if (left >= 0) return left;
    return std::max(0.0, std::min(centreX + 1.4 * r, boxWidth - labelWidth));
}

int pinAt(const QList<QPointF> &centres, QPointF tap, double reach) {
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < centres.size(); ++i) {
        const QPointF d = centres.at(i) - tap;
        const double distance = std::hypot(d.x(), d.y());
        // Strict < keeps the first pin on a tie. With no centres the distance stays infinite and
        // the result is −1, and a tap exactly at `reach` also gives −1.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return bestDistance < reach ? best : -1;
}

int moveFrom(const QList<QPointF> &positions, QPointF from, QPointF direction) {
    int best = -1;
    double bestScore = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const QPointF v = positions.at(i) - from;
        const double length = std::hypot(v.x(), v.y());
        if (length == 0) continue; // the place moved from (or a country on the very same spot)
        // The cosine is exact only for a unit `direction`. Candidates below 0.5, more than 60° off
        // the direction, are skipped.
        const double cos = (v.x() * direction.x() + v.y() * direction.y()) / length;
        if (cos < 0.5) continue;
        // Straight ahead weighs the distance once and 60° off weighs it 1.5 times. A place 10 away
        // straight ahead (score 10) therefore beats one 7 away at 60° (score 10.5).
        const double score = length * (2 - cos);
        if (score < bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    return best;
}

} // namespace kv::worldmap
