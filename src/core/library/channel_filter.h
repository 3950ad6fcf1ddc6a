#pragma once
// The filter of the live channel lists (words, picture quality, countries, languages, favourites,
// guide data; provider, name or quality order), the country counts for its choices, and the
// channel number typed on the remote.
#include "models/media.h"
#include "library/language.h"

#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kv {

struct Country;

enum class QualityFilter { any, hd, fhd, uhd };
enum class ChannelSort { provider, name, quality };

// The least channelQuality a quality choice asks for (none for any).
std::optional<int> minimumQuality(QualityFilter q);

using ItemTest = std::function<bool(const MediaItem &)>;

struct ChannelFilter {
    QString text{};
    QualityFilter quality = QualityFilter::any;
    QSet<QString> countries{}; // country codes such as "GB"
    QSet<QString> languages{}; // language codes such as "en"
    bool favoritesOnly = false;
    bool guideOnly = false;
    ChannelSort sort = ChannelSort::provider;

    // The fields to change in copyWith; those left empty keep their value.
    struct Changes {
        std::optional<QString> text{};
        std::optional<QualityFilter> quality{};
        std::optional<QSet<QString>> countries{};
        std::optional<QSet<QString>> languages{};
        std::optional<bool> favoritesOnly{};
        std::optional<bool> guideOnly{};
        std::optional<ChannelSort> sort{};
    };
    ChannelFilter copyWith(const Changes &c) const;

    // The number of criteria in force, 0 to 6 (the sort does not count).
    int count() const;
    // True when the filter narrows or reorders a list.
    bool active() const { return count() > 0 || sort != ChannelSort::provider; }

    bool operator==(const ChannelFilter &o) const;
    bool operator!=(const ChannelFilter &o) const { return !(*this == o); }
};

size_t qHash(const ChannelFilter &f, size_t seed = 0);

// The channels of the list that pass the filter, in its order; the very same list when the filter
// is not active.
ItemList applyChannelFilter(const ItemList &channels, const ChannelFilter &filter,
                            const CategoryNameOf &categoryName, const ItemTest &hasGuide,
                            const ItemTest &isFavorite);

// The positions in the list of the channels that pass the filter, in the filter's order.
// textMatches, when given, are the positions (ascending) of the channels whose name or category
// name holds every word of the filter's text (from a NameMatchIndex of the list): the text is not
// tested again and no other channel is read.
std::vector<std::uint32_t> channelFilterPositions(const ItemList &channels, const ChannelFilter &filter,
                                                  const CategoryNameOf &categoryName, const ItemTest &hasGuide,
                                                  const ItemTest &isFavorite,
                                                  const std::vector<std::uint32_t> *textMatches = nullptr);

// The countries of a channel list (from the category name, else the channel name) with their
// numbers of channels, the most frequent first (equal counts in order of first appearance).
QList<std::pair<const Country *, int>> countriesIn(const ItemList &channels,
                                                   const CategoryNameOf &categoryName);

// The zero-based position of a channel number typed on the remote, or none when the digits are
// not a number from 1 to the number of channels.
std::optional<int> channelIndexForDigits(const QString &digits, int channelCount);

} // namespace kv
