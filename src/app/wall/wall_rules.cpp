/*
 * Stateless rules for the wall's three zoom levels and its tile geometry, indexed by the closeUp,
 * normal and zoomedOut constants, plus the text of the details line. Every lookup goes through
 * valid, so an unknown level behaves as normal.
 */
#include "wall_rules.h"

#include "l10n/l10n.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kv::wall {

namespace {

// The order must match closeUp = 0, normal = 1 and zoomedOut = 2, because the level is used as the
// index.
constexpr Zoom kLevels[] = {
    {"close up", 190, 12, "zoom_in"},
    {"normal", 140, 12, "close_fullscreen"},
    {"zoomed out", 96, 6, "open_in_full"},
};

int valid(int level) {
    return level >= closeUp && level <= zoomedOut ? level : normal;
}

} // namespace

const Zoom &zoom(int level) {
    return kLevels[valid(level)];
}

int nextZoom(int level) {
    switch (valid(level)) {
    case normal:
        return zoomedOut;
    case zoomedOut:
        return closeUp;
    default:
        return normal;
    }
}

int heldZoom(int level) {
    return valid(level) == zoomedOut ? normal : zoomedOut;
}

double maxTileWidth(int level, double posterScale, bool live) {
    const double scale = posterScale > 0 ? posterScale : 1.0;
    // A non-positive poster scale counts as 1. Example: normal zoom, scale 1.2, live gives 140 ×
    // 1.2 × 1.5 = 252.
    return zoom(level).base * scale * (live ? 1.5 : 1.0);
}

int columns(double available, int level, double posterScale, bool live) {
    const double step = maxTileWidth(level, posterScale, live) + zoom(level).gap;
    // Zero, negative or NaN room all give 1, because the negated comparisons also catch NaN.
    if (!(available > 0) || !(step > 0)) return 1;
    // Rounding up gives the fewest columns with no tile wider than the maximum. Example: 976 /
    // (140 + 12) = 6.42, which gives 7.
    return std::max(1, int(std::ceil(available / step)));
}

double tileWidth(double available, int columns, int level) {
    const int n = std::max(1, columns);
    // Example: (976 − 6 × 12) / 7 ≈ 129.1. The result is clamped at 0 when the gaps alone exceed
    // the room.
    return std::max(0.0, (available - (n - 1) * zoom(level).gap) / n);
}

double tileHeight(double width, bool live) {
    return live ? width / 1.6 : width * 1.5;
}

QString detailsLine(std::optional<int> year, double rating, bool live) {
    QStringList parts;
    if (year) parts << QString::number(*year);
    // A rating of 0 or below is left out.
    if (rating > 0) parts << QStringLiteral("★ ") + QString::number(rating, 'f', 1);
    if (live) parts << kv::tr(QStringLiteral("Live"));
    return parts.join(QStringLiteral("  ·  "));
}

} // namespace kv::wall
