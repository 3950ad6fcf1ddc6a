/*
 * Narrows and orders a channel list by a ChannelFilter, and derives country counts and digit-entry
 * positions from the same channels. channelFilterPositions tests the cheap per-channel flags
 * first, then facts about each channel's category, which PerCategory caches so that a category's
 * country, language and normalised name are worked out at most once per call. A precomputed list
 * of text matches, when given, replaces the word test. The kept positions are then reordered by
 * the filter's sort, and applyChannelFilter turns positions back into items.
 */
#include "library/channel_filter.h"

#include "library/channel_merge.h"
#include "library/country.h"
#include "library/name_match.h"
#include "library/per_category.h"
#include "library/search.h"
#include "util/text.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace kv {

// These are minimum ranks of channelQualityOf. A channel passes when its rank is at least this
// value, so hd also keeps fhd and uhd.
std::optional<int> minimumQuality(QualityFilter q) {
    switch (q) {
    case QualityFilter::any:
        return std::nullopt;
    case QualityFilter::hd:
        return 2;
    case QualityFilter::fhd:
        return 3;
    case QualityFilter::uhd:
        return 4;
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

// Only the fields a Changes sets are replaced. A Changes that sets only sort keeps the text and
// every other criterion.
ChannelFilter ChannelFilter::copyWith(const Changes &c) const {
    ChannelFilter f = *this;
    if (c.text) f.text = *c.text;
    if (c.quality) f.quality = *c.quality;
    if (c.countries) f.countries = *c.countries;
    if (c.languages) f.languages = *c.languages;
    if (c.favoritesOnly) f.favoritesOnly = *c.favoritesOnly;
    if (c.guideOnly) f.guideOnly = *c.guideOnly;
    if (c.sort) f.sort = *c.sort;
    return f;
}

// Counts the active criteria, not the sort. Text made only of spaces counts as none.
int ChannelFilter::count() const {
    return int(!trimmedView(text).isEmpty()) + int(quality != QualityFilter::any) +
           int(!countries.isEmpty()) + int(!languages.isEmpty()) + int(favoritesOnly) + int(guideOnly);
}

bool ChannelFilter::operator==(const ChannelFilter &o) const {
    return text == o.text && quality == o.quality && countries == o.countries && languages == o.languages &&
           favoritesOnly == o.favoritesOnly && guideOnly == o.guideOnly && sort == o.sort;
}

// Uses exactly the fields that operator== compares, so equal filters hash equally.
size_t qHash(const ChannelFilter &f, size_t seed) {
    // qHash of a set is independent of the order of its elements.
    return qHashMulti(seed, f.text, int(f.quality), f.countries, f.languages, f.favoritesOnly, f.guideOnly,
                      int(f.sort));
}

namespace {

// Facts of a category worked out once per call, the first time a channel of it asks.
struct CategoryFacts {
    QString name;
    QString normalised;
    const Country *country = nullptr;
    std::optional<QString> language;
    // Each Known flag records whether its field was computed, because a null country or a nullopt
    // language can itself be the computed result.
    bool normalisedKnown = false, countryKnown = false, languageKnown = false;
};

} // namespace

ItemList applyChannelFilter(const ItemList &channels, const ChannelFilter &filter,
                            const CategoryNameOf &categoryName, const ItemTest &hasGuide,
                            const ItemTest &isFavorite) {
    // When active() is false the list is returned as given, so no sort is applied either.
    if (!filter.active()) return channels;
    return itemsAt(channels, channelFilterPositions(channels, filter, categoryName, hasGuide, isFavorite));
}

std::vector<std::uint32_t> channelFilterPositions(const ItemList &channels, const ChannelFilter &filter,
                                                  const CategoryNameOf &categoryName, const ItemTest &hasGuide,
                                                  const ItemTest &isFavorite,
                                                  const std::vector<std::uint32_t> *textMatches) {
    const QStringList words = filterWords(filter.text);
    // Given textMatches, the words count as already matched and only the other criteria are
    // tested.
    const bool testWords = !words.isEmpty() && !textMatches;
    const textmatch::SmallTextSet languages(filter.languages);
    const textmatch::SmallTextSet countries(filter.countries);
    const std::optional<int> minQuality = minimumQuality(filter.quality);
    // Category facts are fetched only when a country, language or word test needs them.
    const bool needCategory = !filter.countries.isEmpty() || !filter.languages.isEmpty() || testWords;

    PerCategory<CategoryFacts> categories;
    auto makeFacts = [&](const MediaItem &c) {
        CategoryFacts f;
        f.name = categoryName(c);
        return f;
    };
    std::vector<std::uint32_t> kept;
    auto consider = [&](std::uint32_t position) {
        const MediaItem &c = *channels[position];
        // Flags and quality are checked first, before any category lookup.
        if (filter.favoritesOnly && !isFavorite(c)) return;
        if (filter.guideOnly && !hasGuide(c)) return;
        if (minQuality && channelQualityOf(c) < *minQuality) return;
        if (needCategory) {
            CategoryFacts &facts = categories.get(c, makeFacts);
            if (!filter.countries.isEmpty()) {
                if (!facts.countryKnown) {
                    facts.country = countryOf(facts.name);
                    facts.countryKnown = true;
                }
                // The category's country wins. Only when the category gives none is the channel's
                // own name tried, and that result is not cached because it depends on the channel.
                const Country *country = facts.country ? facts.country : nameCountryOf(c);
                if (!country || !countries.contains(country->code)) return;
            }
            if (!filter.languages.isEmpty()) {
                if (!facts.languageKnown) {
                    facts.language = categoryLanguageCode(facts.name);
                    facts.languageKnown = true;
                }
                // Same order as for countries: the category language first, then the channel name.
                const std::optional<QString> code = facts.language ? facts.language : nameLanguageCode(c);
                if (!code || !languages.contains(*code)) return;
            }
            if (testWords) {
                if (!facts.normalisedKnown) {
                    facts.normalised = normalizeSearch(facts.name);
                    facts.normalisedKnown = true;
                }
                const QString &n = searchKeyOf(c);
                // A word has no spaces, so it lies in "name category" exactly when it lies in one
                // of the two.
                const bool all = std::all_of(words.begin(), words.end(), [&](const QString &w) {
                    // Every word must appear, but each may come from either the channel key or the
                    // category name.
                    return n.contains(w) || facts.normalised.contains(w);
                });
                if (!all) return;
            }
        }
        kept.push_back(position);
    };
    // Reserves for the match list when it is given and words are present, else for every channel.
    kept.reserve(textMatches && !words.isEmpty() ? textMatches->size() : size_t(channels.size()));
    forEachCandidate(channels.size(), textMatches, words, consider);

    switch (filter.sort) {
    case ChannelSort::provider:
        // Provider order is the order in which the candidates were considered.
        break;
    case ChannelSort::name:
        // The sort is stable, so channels with equal search keys keep their earlier order.
        stableSortPositionsByText(kept,
                                  [&](std::uint32_t p) -> const QString & { return searchKeyOf(*channels[p]); });
        break;
    case ChannelSort::quality: {
        // Ranks 4 down to 0, each in kept order.
        std::vector<std::uint32_t> byRank;
        byRank.reserve(kept.size());
        // Five passes over kept. Ranks [2, 4, 2] give the rank-4 position first, then both rank-2
        // positions in their earlier order. A rank outside 0 to 4 is dropped.
        for (int rank = 4; rank >= 0; --rank)
            for (std::uint32_t p : kept)
                if (channelQualityOf(*channels[p]) == rank) byRank.push_back(p);
        kept = std::move(byRank);
        break;
    }
    }
    return kept;
}

QList<std::pair<const Country *, int>> countriesIn(const ItemList &channels,
                                                   const CategoryNameOf &categoryName) {
    PerCategory<const Country *> categories;
    QList<const Country *> order;
    QHash<const Country *, int> counts;
    for (const MediaItemPtr &item : channels) {
        const Country *fromCategory =
            categories.get(*item, [&](const MediaItem &c) { return countryOf(categoryName(c)); });
        const Country *c = fromCategory ? fromCategory : nameCountryOf(*item);
        if (!c) continue;
        // order records first appearance and counts holds the tally.
        auto it = counts.find(c);
        if (it == counts.end()) {
            order.append(c);
            counts.insert(c, 1);
        } else {
            ++*it;
        }
    }
    QList<std::pair<const Country *, int>> out;
    out.reserve(order.size());
    for (const Country *c : order)
        out.append({c, counts.value(c)});
    // The sort by count, descending, is stable, so ties keep their order of first appearance.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    return out;
}

// Turns typed digits into a zero-based index. With 20 channels "12" gives 11, while "21" or "1a"
// give nullopt.
std::optional<int> channelIndexForDigits(const QString &digits, int channelCount) {
    if (digits.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > channelCount) return std::nullopt; // also keeps the number from overflowing
    }
    // Leading zeros are allowed, so "007" gives index 6, while "0" or "00" give nullopt.
    if (value < 1) return std::nullopt;
    return int(value - 1);
}

} // namespace kv
