#pragma once
// The rules of the wall home that need no state: the three zoom levels and how they cycle, the
// size of the tiles and the number of columns, the line under the details' title.
#include "models/media.h"

#include <QString>
#include <optional>

namespace kv::wall {

// One zoom level: its name (shown as written), the widest a tile may be at the poster size 1 (a
// channel tile half as wide again), the gap between tiles and the icon of the zoom button.
struct Zoom {
    const char *name;
    double base;
    double gap;
    const char *icon;
};

inline constexpr int closeUp = 0;
inline constexpr int normal = 1;
inline constexpr int zoomedOut = 2;

// The level (one outside 0..2 counts as normal).
const Zoom &zoom(int level);
// The zoom button: normal, zoomed out, close up, normal again.
int nextZoom(int level);
// Holding OK or a long press: from zoomed out back to normal, from any other level to zoomed out.
int heldZoom(int level);

// The widest a tile may be.
double maxTileWidth(int level, double posterScale, bool live);
// How many columns fit into `available` pixels: the fewest with no tile wider than the maximum.
int columns(double available, int level, double posterScale, bool live);
// The width of one tile when `columns` tiles and the gaps between them share `available`.
double tileWidth(double available, int columns, int level);
// The height of a tile of that width: 1.6 : 1 for a channel, 2 : 3 for a poster.
double tileHeight(double width, bool live);

// The line under the details' title: the year, the rating out of ten with one decimal ("★ 7.5")
// and "Live" for a channel, those there are, joined by "  ·  ".
QString detailsLine(std::optional<int> year, double rating, bool live);

} // namespace kv::wall
