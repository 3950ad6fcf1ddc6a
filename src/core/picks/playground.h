#pragma once
// The Playground home for children: which items count as kids items, which of them belong to each
// large tile, and the bedtime arithmetic.
#include "models/media.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace kv {

enum class PlayTile { cartoons, movies, songs, learn, favorites, sleepy };

const QList<PlayTile> &allPlayTiles();
// "Cartoons", "Movies", "Songs", "Learn", "Favorites", "Sleepy time".
QString playTileLabel(PlayTile t);
// Name of the tile's symbol in the icon font the home draws with.
QString playTileIcon(PlayTile t);
// Background colour of the tile, "#RRGGBB".
QString playTileColor(PlayTile t);
// Whether the tile's text is dark (on a light background).
bool playTileDarkText(PlayTile t);

// Films, then series, then live channels whose category is a kids category (a kids word and no
// adult word in its name), in catalogue order.
ItemList kidsItems(const Catalog &catalog);

// The kids items on a tile, in the order of kidsItems.
ItemList playgroundItems(PlayTile tile, const Catalog &catalog, const QSet<QString> &favoriteKeys);
// The same, from the catalogue's kids items worked out before (kidsItems of that catalogue).
ItemList playgroundItems(PlayTile tile, const Catalog &catalog, const ItemList &kids,
                         const QSet<QString> &favoriteKeys);
// The tiles, in tile order, whose playgroundItems are not empty, from the catalogue's kids items
// worked out before; stops looking at a tile's first item.
QList<PlayTile> playTilesWithItems(const Catalog &catalog, const ItemList &kids,
                                   const QSet<QString> &favoriteKeys);

// Today's bedtime for a setting of the form "H:MM" or "HH:MM" (hours 5-23, minutes 0-59), or
// none for any other text. A time before 05:00 (from an old file, a backup or another device) is
// no bedtime: the lock runs from bedtime until 05:00, and such a bedtime would never let go.
std::optional<QDateTime> _bed(const QDateTime &now, const QString &bedtime);

// Past bedtime: at or after today's bedtime, or in the small hours (before 05:00). Never without
// a bedtime.
bool pastBedtime(const QDateTime &now, const QString &bedtime);

// Milliseconds until today's bedtime, or none without a bedtime or when it is past bedtime.
std::optional<qint64> untilBedtime(const QDateTime &now, const QString &bedtime);

// "Bedtime now", "Bedtime in 45 min" or "Bedtime in 1 h 30 min".
QString bedtimeLabel(qint64 durationMs);

} // namespace kv
