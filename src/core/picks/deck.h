#pragma once
// The Deck home's cards: one suggestion at a time, first from the recommendation row, then the
// best-rated films and series in turn, leaving out what the user already has.
#include "models/media.h"
#include "library/recommendations.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace kv {

struct DeckCard {
    MediaItemPtr item;
    QString reason; // the recommendation's title, "Highly rated" or "Something different"
};

// At most 12 cards. The seed (the Deck passes the day of the month) varies the order of equally
// rated titles from day to day.
QList<DeckCard> buildDeck(const Catalog &catalog, const QSet<QString> &favoriteKeys, const ItemList &recents,
                          const std::optional<Recommendation> &recommendation, int seed,
                          const QSet<QString> &skippedKeys);

} // namespace kv
