#pragma once
// The rules of the spotlight wall that do not need a view: the sections of a browse tab, the
// arrangement by window width, the sizes of the tiles, and the texts of the details panel and of
// the resume bar. Pure functions, so that tests reach every case without drawing.
#include "home/home_rows.h"
#include "models/media.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace kv::spotlight {

// The sections of a browse tab: "All" (`all`, the kind's items as the tab shows them) and then one
// per category of the kind in catalogue order, each with the items of "All" in that category
// (a category without any keeps its empty section). One pass over the items.
QList<HomeRow> browseSections(const Catalog &shown, MediaKind kind, const ItemList &all);

// Every item of the list is a live channel, and it has at least one.
bool allLive(const ItemList &items);
// The index held within 0 to count - 1 (0 when there is nothing).
int heldIndex(int index, int count);
// The wide arrangement: TV mode, or a window at least 800 logical pixels wide.
bool wide(bool tv, double width);

// How the tiles of the grid are laid out.
struct TileSizes {
    double maxWidth = 0; // the widest a tile may be
    double aspect = 0;   // width over height
    double hSpacing = 0;
    double vSpacing = 0;
};
TileSizes tileSizes(bool wide, bool allLive, double posterSize);

// Whole minutes of a position (59 seconds is 0 minutes; a negative position counts as 0).
qint64 wholeMinutes(std::chrono::milliseconds position);
// The pills of an item's details: "★ <rating>" unless the rating is missing, blank or "0", then
// "Resume <N> min" when it has a saved position.
QStringList pills(const MediaItem &item, std::optional<std::chrono::milliseconds> position);
// The line under the name on the resume bar: "Resume from <N> min", else "Continue watching"
// (translated).
QString resumeLine(std::optional<std::chrono::milliseconds> position);
// The eyebrow of an item's kind: "Series", "Movie" or "Live" (translated where it is shown).
QString kindWord(MediaKind kind);

} // namespace kv::spotlight
