#pragma once
// The pictures the idle screensaver cycles through: posters picked evenly from the shown library,
// starting at a different place every day of the month.
#include "models/media.h"

#include <QStringList>

namespace kv {

// Up to 24 film posters, then 12 series posters, then 8 channel logos, from the shown library.
// `dayOfMonth` is today's day (1 to 31, local time).
QStringList screensaverImages(const Catalog &shown, int dayOfMonth);
// The same for today.
QStringList screensaverImages(const Catalog &shown);

// Takes up to `count` poster addresses from the items that have one: every step-th, where step is
// the number of such items divided by `count` (at least 1), starting at dayOfMonth modulo step.
QStringList pickPosters(const ItemList &items, int count, int dayOfMonth);

} // namespace kv
