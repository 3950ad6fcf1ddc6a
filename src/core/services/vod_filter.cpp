/*
 * Decides which VOD items a VodFilter keeps and in what order, and caches a year and a rating per
 * item for that purpose. ensureMeta fills an item's memo once, from the year in its name and its
 * rating text, and metaOf, yearOf and ratingOf read it back. applyVodFilter tests each item
 * against favourites, started state, rating, era, language and text words. It looks up category
 * names through the caller's callback at most once per kind and category id. It then sorts the
 * kept items stably, so items that tie keep the order they came in.
 */
#include "services/vod_filter.h"

#include "services/search.h"
#include "services/text_match.h"
#include "util/text.h"

#include <QHash>
#include <algorithm>

namespace kv {

using namespace textmatch;

// A missing year fails every era except any.
bool eraKeeps(Era era, std::optional<int> year) {
    switch (era) {
    case Era::any: return true;
    case Era::y2020: return year && *year >= 2020;
    case Era::y2010: return year && *year >= 2010 && *year <= 2019;
    case Era::y2000: return year && *year >= 2000 && *year <= 2009;
    case Era::older: return year && *year <= 1999;
    }
    return true;
}

// Each field set in Changes replaces the matching field, and unset fields keep this filter's
// value.
VodFilter VodFilter::copyWith(const Changes &c) const {
    VodFilter f = *this;
    if (c.text) f.text = *c.text;
    if (c.minRating) f.minRating = *c.minRating;
    if (c.era) f.era = *c.era;
    if (c.languages) f.languages = *c.languages;
    if (c.favoritesOnly) f.favoritesOnly = *c.favoritesOnly;
    if (c.unwatchedOnly) f.unwatchedOnly = *c.unwatchedOnly;
    if (c.sort) f.sort = *c.sort;
    return f;
}

int VodFilter::count() const {
    // sort is not counted, and text counts only when it is not blank.
    return int(!trimmedView(text).isEmpty()) + int(minRating > 0) + int(era != Era::any) + int(!languages.isEmpty()) +
           int(favoritesOnly) + int(unwatchedOnly);
}

bool VodFilter::operator==(const VodFilter &o) const {
    return text == o.text && minRating == o.minRating && era == o.era && languages == o.languages &&
           favoritesOnly == o.favoritesOnly && unwatchedOnly == o.unwatchedOnly && sort == o.sort;
}

// Hashes the same fields that operator== compares, so equal filters hash equally.
size_t qHash(const VodFilter &f, size_t seed) {
    return qHashMulti(seed, f.text, f.minRating, int(f.era), f.languages, f.favoritesOnly, f.unwatchedOnly,
                      int(f.sort));
}

namespace {

// The last four-digit run from 1930 to 2039 that touches no other digit.
std::optional<int> yearIn(QStringView name) {
    std::optional<int> year;
    const qsizetype n = name.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isAsciiDigit(name[i].unicode())) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && isAsciiDigit(name[i].unicode())) ++i;
        // Runs of another length are skipped whole, since i has already moved past them, so
        // "12345" gives no year.
        if (i - start != 4) continue;
        int v = 0;
        for (qsizetype k = start; k < i; ++k) v = v * 10 + (name[k].unicode() - u'0');
        // Later years overwrite earlier ones, so "Heat 1995 (2012)" gives 2012, and "2040" is
        // ignored.
        if (v >= 1930 && v <= 2039) year = v;
    }
    return year;
}

void ensureMeta(const MediaItem &item) {
    if (item.memo.vodReady) return;
    const std::optional<int> year = yearIn(item.name);
    // 0 stands for no year, and yearOf turns it back into nullopt.
    item.memo.year = qint16(year.value_or(0));
    double r = item.rating ? parseDecimal(*item.rating).value_or(0.0) : 0.0;
    // Values above 10 are read as a 100-point scale, so "85" becomes 8.5. An unparsable rating
    // becomes 0.
    if (r > 10) r /= 10;
    item.memo.vodRating = r;
    item.memo.vodReady = true;
}

} // namespace

VodMeta metaOf(const MediaItem &item) {
    ensureMeta(item);
    return VodMeta{searchKeyOf(item), yearOf(item), item.memo.vodRating};
}

std::optional<int> yearOf(const MediaItem &item) {
    ensureMeta(item);
    return item.memo.year ? std::optional<int>(item.memo.year) : std::nullopt;
}

double ratingOf(const MediaItem &item) {
    ensureMeta(item);
    return item.memo.vodRating;
}

ItemList applyVodFilter(const ItemList &items, const VodFilter &filter, const CategoryNameOf &categoryName,
                        const ItemTest &isFavorite, const ItemTest &isStarted) {
    // An inactive filter gives back the list as it came, order included.
    if (!filter.active()) return items;
    const QStringList words = normalizeSearch(filter.text).split(u' ', Qt::SkipEmptyParts);

    struct CategoryFacts {
        QString name;
        QString normalised;
        bool normalisedReady = false;
    };
    // The key pairs the kind with the category id, since ids may repeat across kinds.
    QHash<std::pair<int, QString>, CategoryFacts> categories;
    auto factsOf = [&](const MediaItem &item) -> CategoryFacts & {
        const std::pair<int, QString> key(int(item.kind), item.cat);
        auto it = categories.find(key);
        // categoryName is called only the first time a key is seen.
        if (it == categories.end()) it = categories.insert(key, CategoryFacts{categoryName(item), {}, false});
        return *it;
    };

    ItemList::Vector kept;
    for (const MediaItemPtr &ptr : items) {
        const MediaItem &item = *ptr;
        if (filter.favoritesOnly && !isFavorite(item)) continue;
        if (filter.unwatchedOnly && isStarted(item)) continue;
        if (filter.minRating > 0 && ratingOf(item) < filter.minRating) continue;
        if (filter.era != Era::any && !eraKeeps(filter.era, yearOf(item))) continue;
        if (!filter.languages.isEmpty()) {
            const auto code = languageCodeOf(item, factsOf(item).name);
            // Once languages are chosen, an item without a detected language code is dropped.
            if (!code || !filter.languages.contains(*code)) continue;
        }
        if (!words.isEmpty()) {
            CategoryFacts &facts = factsOf(item);
            if (!facts.normalisedReady) {
                // A category name is normalised only when text words exist, and once per category.
                facts.normalised = normalizeSearch(facts.name);
                facts.normalisedReady = true;
            }
            const QString &n = searchKeyOf(item);
            // A word has no spaces, so it lies in "name category" exactly when it lies in one of
            // the two.
            const bool all = std::all_of(words.begin(), words.end(), [&](const QString &w) {
                // Words match as substrings, so "bat" keeps "batman".
                return n.contains(w) || facts.normalised.contains(w);
            });
            if (!all) continue;
        }
        kept.push_back(ptr);
    }

    switch (filter.sort) {
    case VodSort::provider:
        // Provider order is the order of the input list.
        break;
    case VodSort::name:
        std::stable_sort(kept.begin(), kept.end(), [](const MediaItemPtr &a, const MediaItemPtr &b) {
            return compareUnits(searchKeyOf(*a), searchKeyOf(*b)) < 0;
        });
        break;
    case VodSort::rating:
        std::stable_sort(kept.begin(), kept.end(),
                         [](const MediaItemPtr &a, const MediaItemPtr &b) { return ratingOf(*a) > ratingOf(*b); });
        break;
    case VodSort::newest:
        std::stable_sort(kept.begin(), kept.end(), [](const MediaItemPtr &a, const MediaItemPtr &b) {
            // Items without a year count as 0 and sort last.
            return yearOf(*a).value_or(0) > yearOf(*b).value_or(0);
        });
        break;
    }
    return ItemList(std::move(kept));
}

} // namespace kv
