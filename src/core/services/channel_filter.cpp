/*
 * Filters and sorts channel lists by a ChannelFilter, counts the countries found among channels,
 * and turns typed digits into a channel index. applyChannelFilter runs the per-item tests first
 * and the category-based ones after, caching per category name the country lookup and the
 * normalised name for one call. Stable sorting lets the input order break ties. copyWith, equality
 * and hashing cover all seven filter fields, while count leaves out the sort.
 */
#include "services/channel_filter.h"

#include "services/channel_merge.h"
#include "services/country.h"
#include "services/search.h"
#include "util/text.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace kv {

// Maps each level to the lowest channelQualityOf value it admits: hd 2, fhd 3, uhd 4. Any admits
// every channel. The final return covers values outside the listed cases.
std::optional<int> minimumQuality(QualityFilter q) {
    switch (q) {
    case QualityFilter::any: return std::nullopt;
    case QualityFilter::hd: return 2;
    case QualityFilter::fhd: return 3;
    case QualityFilter::uhd: return 4;
    }
    return std::nullopt;
}

ChannelFilter ChannelFilter::copyWith(const Changes &c) const {
    // Unset changes keep the current value. A change set to an empty value still replaces it.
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

int ChannelFilter::count() const {
    // Counts active criteria, not values. Three countries count once, text of only spaces counts
    // as none, and the sort is never counted.
    return int(!trimmedView(text).isEmpty()) + int(quality != QualityFilter::any) + int(!countries.isEmpty()) +
           int(!languages.isEmpty()) + int(favoritesOnly) + int(guideOnly);
}

bool ChannelFilter::operator==(const ChannelFilter &o) const {
    return text == o.text && quality == o.quality && countries == o.countries && languages == o.languages &&
           favoritesOnly == o.favoritesOnly && guideOnly == o.guideOnly && sort == o.sort;
}

// Hashes the same seven fields that operator== compares, so equal filters hash alike.
size_t qHash(const ChannelFilter &f, size_t seed) {
    // qHash of a set is independent of the order of its elements.
    return qHashMulti(seed, f.text, int(f.quality), f.countries, f.languages, f.favoritesOnly, f.guideOnly,
                      int(f.sort));
}

namespace {

// Category facts looked up once per category name within one call.
struct CategoryFacts {
    // Stays a null string until the word test needs it.
    QString normalised;
    const Country *country = nullptr;
    // Separates "not looked up yet" from "looked up and found nothing", since country is null in
    // both cases.
    bool countryKnown = false;
};

// The words of a filter text: its normalised form split at spaces.
QStringList filterWords(const QString &text) {
    return normalizeSearch(text).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

ItemList applyChannelFilter(const ItemList &channels, const ChannelFilter &filter, const CategoryNameOf &categoryName,
                            const ItemTest &hasGuide, const ItemTest &isFavorite) {
    // An inactive filter returns the input list unchanged, without sorting.
    if (!filter.active()) return channels;
    const QStringList words = filterWords(filter.text);
    const std::optional<int> minQuality = minimumQuality(filter.quality);
    // The category name is fetched only when a country, language or word test will use it.
    const bool needCategory = !filter.countries.isEmpty() || !filter.languages.isEmpty() || !words.isEmpty();

    QHash<QString, CategoryFacts> categories;
    ItemList::Vector kept;
    for (const MediaItemPtr &item : channels) {
        // Each entry is dereferenced, so the list must not hold null pointers.
        const MediaItem &c = *item;
        if (filter.favoritesOnly && !isFavorite(c)) continue;
        if (filter.guideOnly && !hasGuide(c)) continue;
        if (minQuality && channelQualityOf(c) < *minQuality) continue;
        if (needCategory) {
            const QString name = categoryName(c);
            auto facts = categories.find(name);
            // An entry is made on first sight of a name, and its fields are filled only when a
            // test needs them.
            if (facts == categories.end()) facts = categories.insert(name, CategoryFacts{});
            if (!filter.countries.isEmpty()) {
                if (!facts->countryKnown) {
                    facts->country = countryOf(name);
                    facts->countryKnown = true;
                }
                // The category's country wins. nameCountryOf is asked about the channel itself
                // only when the category yields none.
                const Country *country = facts->country ? facts->country : nameCountryOf(c);
                if (!country || !filter.countries.contains(country->code)) continue;
            }
            if (!filter.languages.isEmpty()) {
                const auto code = languageCodeOf(c, name);
                if (!code || !filter.languages.contains(*code)) continue;
            }
            if (!words.isEmpty()) {
                // isNull, not isEmpty, marks "not computed yet".
                if (facts->normalised.isNull()) facts->normalised = normalizeSearch(name);
                const QString &n = searchKeyOf(c);
                const QString &cat = facts->normalised;
                // A word has no spaces, so it lies in "name category" exactly when it lies in one
                // of the two.
                const bool all = std::all_of(words.begin(), words.end(),
                                             [&](const QString &w) { return n.contains(w) || cat.contains(w); });
                if (!all) continue;
            }
        }
        kept.push_back(item);
    }

    // Provider keeps the filtered input order, name orders by compareUnits on search keys, and
    // quality puts higher values first. Equal elements keep their input order in both sorts.
    switch (filter.sort) {
    case ChannelSort::provider:
        break;
    case ChannelSort::name:
        std::stable_sort(kept.begin(), kept.end(), [](const MediaItemPtr &a, const MediaItemPtr &b) {
            return compareUnits(searchKeyOf(*a), searchKeyOf(*b)) < 0;
        });
        break;
    case ChannelSort::quality:
        std::stable_sort(kept.begin(), kept.end(), [](const MediaItemPtr &a, const MediaItemPtr &b) {
            return channelQualityOf(*a) > channelQualityOf(*b);
        });
        break;
    }
    return ItemList(std::move(kept));
}

QList<std::pair<const Country *, int>> countriesIn(const ItemList &channels, const CategoryNameOf &categoryName) {
    // Uses the same per-name category cache and channel fallback as the country filter. Counts are
    // keyed by Country pointer, and order records the first sighting of each.
    QHash<QString, const Country *> byCategory;
    QList<const Country *> order;
    QHash<const Country *, int> counts;
    for (const MediaItemPtr &item : channels) {
        const QString name = categoryName(*item);
        auto found = byCategory.constFind(name);
        if (found == byCategory.constEnd()) found = byCategory.insert(name, countryOf(name));
        const Country *c = *found ? *found : nameCountryOf(*item);
        if (!c) continue;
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
    for (const Country *c : order) out.append({c, counts.value(c)});
    // Sorts by count, descending, and keeps first-seen order among ties. For example, counts A 3,
    // B 5, C 3 seen in that order give B, A, C.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return out;
}

// The digits form a 1-based channel number. "12" with 40 channels gives index 11, and "05" gives
// 4. Empty text, a non-digit, a value of 0, or any prefix above the count gives none.
std::optional<int> channelIndexForDigits(const QString &digits, int channelCount) {
    if (digits.isEmpty()) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > channelCount) return std::nullopt; // also keeps the number from overflowing
    }
    if (value < 1) return std::nullopt;
    return int(value - 1);
}

} // namespace kv
