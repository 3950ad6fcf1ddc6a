#pragma once
// The rules of the cable home, kept apart from the view-model so that they read (and are tested)
// as plain functions: where the view starts, how a channel step ends at the list's edges, which
// channels stand beside the current one, and the programme on now and the one after it with the
// elapsed share and the minutes left.
#include "models/media.h"
#include "sources/xtream_parse.h"

#include <QList>
#include <optional>

namespace kv::cable {

// The position in `channels` of the first live channel of `recents` (by item key); 0 when there
// is no recent live channel or it is not in the list.
int startIndex(const ItemList &recents, const ItemList &channels);

// The stored index held within the list: 0 .. length - 1, and 0 for an empty list or none stored.
int currentIndex(std::optional<int> stored, int length);

// The stored index after a step of `delta` channels: held within the list, no wrap-around. None
// when the list is empty (a step then does nothing).
std::optional<int> stepped(std::optional<int> stored, int delta, int length);

// The step a vertical swipe asks for: +1 for an upward swipe faster than 200 logical pixels per
// second (negative velocity), -1 for such a downward one, 0 for a slower one.
int swipeStep(double velocityY);

// The positions current - 2 .. current + 2 that lie inside a list of `length`, ascending.
QList<int> neighbours(int current, int length);

// The name of the first category whose id is the item's category; empty when none matches or
// there is no item.
QString categoryOf(const CategoryList &categories, const MediaItem *item);

// The programme on now (the first entry running at `nowMs`) and the one after it: when one runs,
// the first entry starting at or after its stop, otherwise the first entry starting after now.
struct NowNext {
    std::optional<EpgEntry> now;
    std::optional<EpgEntry> next;
};
NowNext nowNext(const QList<EpgEntry> &entries, qint64 nowMs);

// The elapsed share of a programme in whole seconds, held within 0 .. 1 (a programme without
// length counts as one second long).
double elapsed(const EpgEntry &entry, qint64 nowMs);

// The whole minutes until the programme's stop, held within 0 .. 9999.
int minutesLeft(const EpgEntry &entry, qint64 nowMs);

} // namespace kv::cable
