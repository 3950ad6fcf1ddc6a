#pragma once
// The filter of film and series lists (words, minimum rating, era, languages, favourites, not yet
// started; provider, name, rating or newest order) and the facts read once from each item: its
// normalised name, release year and 10-point rating.
#include "models/media.h"
#include "library/channel_filter.h"
#include "library/language.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kv {

enum class Era { any, y2020, y2010, y2000, older };
enum class VodSort { provider, name, rating, newest };

// True when a release year (none for an unknown year) belongs to the era.
bool eraKeeps(Era era, std::optional<int> year);

struct VodFilter {
    QString text{};
    double minRating = 0.0; // 0 for none
    Era era = Era::any;
    QSet<QString> languages{};
    bool favoritesOnly = false;
    bool unwatchedOnly = false; // only titles not yet started
    VodSort sort = VodSort::provider;

    struct Changes {
        std::optional<QString> text{};
        std::optional<double> minRating{};
        std::optional<Era> era{};
        std::optional<QSet<QString>> languages{};
        std::optional<bool> favoritesOnly{};
        std::optional<bool> unwatchedOnly{};
        std::optional<VodSort> sort{};
    };
    VodFilter copyWith(const Changes &c) const;

    // The number of criteria in force, 0 to 6 (the sort does not count).
    int count() const;
    bool active() const { return count() > 0 || sort != VodSort::provider; }

    bool operator==(const VodFilter &o) const;
    bool operator!=(const VodFilter &o) const { return !(*this == o); }
};

size_t qHash(const VodFilter &f, size_t seed = 0);

struct VodMeta {
    QString normalizedName;
    std::optional<int> year{}; // the last year from 1930 to 2039 in the name that touches no other digit
    double rating = 0;         // 10-point scale; 0 when the rating is none or not a number
};

// The facts of an item, computed once per item object.
VodMeta metaOf(const MediaItem &item);
std::optional<int> yearOf(const MediaItem &item);
double ratingOf(const MediaItem &item);

// The items of the list that pass the filter, in its order; the very same list when the filter
// is not active.
ItemList applyVodFilter(const ItemList &items, const VodFilter &filter, const CategoryNameOf &categoryName,
                        const ItemTest &isFavorite, const ItemTest &isStarted);

// The positions in the list of the items that pass the filter, in the filter's order. textMatches,
// when given, are the positions (ascending) of the items whose name or category name holds every
// word of the filter's text (from a NameMatchIndex of the list): the text is not tested again and
// no other item is read.
std::vector<std::uint32_t> vodFilterPositions(const ItemList &items, const VodFilter &filter,
                                              const CategoryNameOf &categoryName, const ItemTest &isFavorite,
                                              const ItemTest &isStarted,
                                              const std::vector<std::uint32_t> *textMatches = nullptr);

} // namespace kv
