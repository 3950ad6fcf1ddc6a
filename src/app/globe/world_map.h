#pragma once
// The geometry of the globe layout's world map: a flat equirectangular map 200 units wide and 100
// high (x from 180° west to 180° east, y from 90° north to 90° south), nine coarse outlines of
// the continents, the dot grid filled into them, the fitting of the map into a box, the pins and
// their labels, the pin under a tap and the country an arrow key moves to. Plain functions, so
// that the painter, the home's model and the tests share one set of rules.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace kv {

struct Country;

namespace worldmap {

constexpr double kWidth = 200;
constexpr double kHeight = 100;
// A tap selects the nearest pin only when it is closer than this (logical pixels).
constexpr double kTapReach = 28;

// A point of an outline: longitude, latitude in degrees (east and north positive).
using Outline = QList<QPointF>;

// The nine outlines in drawing order: North America, Greenland, South America, Europe, Great
// Britain, Africa, Asia, Japan, Australia. Each is closed from its last point back to its first.
const QList<Outline> &outlines();

// The even-odd rule: whether (longitude, latitude) lies inside the polygon.
bool inside(QPointF lonLat, const Outline &polygon);

struct Dot {
    QPointF pos;  // in map units
    int outline;  // the index of the outline it lies in
};
// The dots of the map: the centres of a grid of 1.7-unit cells that lie in an outline, each
// counted for the first outline (in table order) that holds it. Made once per process.
const QList<Dot> &dots();
// The same positions alone, ready to draw in one call.
const QList<QPointF> &dotPoints();

// A country's place on the map, in map units.
QPointF pos(const Country &country);
QPointF pos(double longitude, double latitude);

// The map fitted into a box: scale s = min(W / 200, H / 100), centred in the box.
struct Fit {
    double s = 0;
    double dx = 0; // the map's left edge in the box
    double dy = 0; // the map's top edge in the box
    QPointF map(QPointF p) const { return {dx + p.x() * s, dy + p.y() * s}; }
};
Fit fit(QSizeF box);

// A pin's radius in box pixels: 4.2 s for the selected country, else 1.6 s growing with the
// square root of the channels up to 3.2 s.
double pinRadius(bool selected, qsizetype channels, double s);
// Whether the group at `index` (most channels first) gets its number written beside its pin:
// the first 8 on a compact map, the first 14 otherwise.
bool labelled(int index, bool compact);

// Which of the number labels `boxes` (box pixels, most channels first) are written: each one that
// overlaps neither a `reserved` box (the pins and the selected country's label) nor a label written
// before it, so that crowded neighbours never write their numbers over each other. An empty box
// (a group without a number) is never written.
QList<bool> uncrowded(const QList<QRectF> &boxes, const QList<QRectF> &reserved = {});

// The left edge of the selected country's label, `labelWidth` wide, beside a pin at `centreX` of
// radius `r` in a box `boxWidth` wide: to the left of the pin (1.4 r away); to its right where
// the left would run off the box, and never past the box's right edge.
double selectedLabelX(double centreX, double r, double labelWidth, double boxWidth);

// The pin of `centres` (box pixels) nearest to `tap` when it is closer than `reach`; -1 otherwise.
int pinAt(const QList<QPointF> &centres, QPointF tap, double reach = kTapReach);

// The place of `positions` (map units) that an arrow key moves to from `from`: every other
// position within 60° of the direction `direction` ((±1, 0) or (0, ±1), y south) is a candidate,
// scored by its distance × (2 − cosine of its angle to the direction); the lowest score wins, the
// first one on a tie. -1 when there is no candidate.
int moveFrom(const QList<QPointF> &positions, QPointF from, QPointF direction);

} // namespace worldmap
} // namespace kv
