#pragma once
// The personal recommendation row: films and series of the shown library that resemble what the
// profile watched, saved or started, with a title naming the reason.
#include "models/media.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace kv {

struct Recommendation {
    QString title;  // "Picked for you", or "Because you watched " and a title
    ItemList items; // best first, at most 24, films and series only
};

// Built from the shown catalogue, the favourite item keys, the saved positions (item key ->
// milliseconds; only the keys count) and the recently watched items, most recent first. None when
// nothing in the history seeds the row or nothing resembles it.
std::optional<Recommendation> recommend(const Catalog &shown, const QSet<QString> &favorites,
                                        const QHash<QString, qint64> &positions, const ItemList &recents);

} // namespace kv
