/*
 * Builds the Deck's cards in two stages: first the recommendation row's non-live items under its
 * title, then the best-rated remaining films and series in turn, until twelve cards are held. One
 * add step rejects null items, favorited, skipped and recently watched keys, and any key already
 * carded, so each key appears at most once.
 */
#include "picks/deck.h"
#include "library/search.h"

#include <algorithm>

namespace kv {

namespace {
constexpr qsizetype kCards = 12;

// A fixed hash of the item key (32-bit FNV-1a over its UTF-16 code units).
quint32 keyHash(const QString &key) {
    quint32 h = 2166136261u;
    for (QChar c : key) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}
} // namespace

QList<DeckCard> buildDeck(const Catalog &catalog, const QSet<QString> &favoriteKeys, const ItemList &recents,
                          const std::optional<Recommendation> &recommendation, int seed,
                          const QSet<QString> &skippedKeys) {
    QSet<QString> recentKeys;
    for (const MediaItemPtr &r : recents)
        if (r) recentKeys.insert(r->key());
    auto isFree = [&](const QString &key) {
        return !favoriteKeys.contains(key) && !skippedKeys.contains(key) && !recentKeys.contains(key);
    };

    QList<DeckCard> deck;
    QSet<QString> carded;
    auto add = [&](const MediaItemPtr &item, const QString &reason) {
        if (deck.size() >= kCards || !item) return;
        const QString key = item->key();
        if (!isFree(key) || carded.contains(key)) return;
        carded.insert(key);
        deck.append(DeckCard{item, reason});
    };

    if (recommendation) {
        for (const MediaItemPtr &item : recommendation->items)
            if (item && item->kind != MediaKind::live) add(item, recommendation->title);
    }

    auto best = [&](const ItemList &items) {
        struct Ranked {
            MediaItemPtr item;
            double rating;
            quint32 tie;
        };
        QList<Ranked> ranked;
        for (const MediaItemPtr &item : items) {
            if (!item) continue;
            const QString key = item->key();
            if (!isFree(key) || carded.contains(key)) continue;
            // The tie value mixes the key's hash with the seed and keeps the low 16 bits, so
            // equally rated titles sort in an order that is fixed for one seed and changes with
            // it.
            ranked.append(Ranked{item, ratingValueOf(*item), (keyHash(key) ^ quint32(seed)) & 0xFFFFu});
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
            if (a.rating != b.rating) return a.rating > b.rating;
            return a.tie < b.tie;
        });
        // Each list is cut to twelve before interleaving; the loop below stops once add has filled
        // twelve cards, whether or not a list ran out.
        QList<Ranked> top = ranked.mid(0, kCards);
        return top;
    };
    const auto films = best(catalog.movies);
    const auto series = best(catalog.series);
    auto reasonFor = [](double rating) {
        return rating >= 7.0 ? QStringLiteral("Highly rated") : QStringLiteral("Something different");
    };
    // The order is film 0, series 0, film 1, series 1 and so on; when one list is shorter the
    // other continues alone.
    for (qsizetype i = 0; deck.size() < kCards && (i < films.size() || i < series.size()); ++i) {
        if (i < films.size()) add(films[i].item, reasonFor(films[i].rating));
        if (i < series.size()) add(series[i].item, reasonFor(series[i].rating));
    }
    return deck;
}

} // namespace kv
