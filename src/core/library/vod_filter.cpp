/*
 * Reads the release year and 10-point rating of film and series items once, caching them in the
 * item's memo, and uses them to filter and order lists. vodFilterPositions runs each item through
 * the favourite, unwatched, rating, era, language and word tests, keeping the positions that pass.
 * It then reorders them by the chosen sort. Facts of a category (its name, normalised name and
 * language code) are worked out lazily, at most once per category in a call. applyVodFilter wraps
 * the positions back into an item list.
 */
#include "library/vod_filter.h"

#include "library/name_match.h"
#include "library/per_category.h"
#include "library/search.h"
#include "library/text_match.h"
#include "util/text.h"

#include <QHash>
#include <algorithm>

namespace kv {

using namespace textmatch;

// An unknown year passes only Era::any; every other era needs a year in its range.
bool eraKeeps(Era era, std::optional<int> year) {
    switch (era) {
    case Era::any:
        return true;
    case Era::y2020:
        return year && *year >= 2020;
    case Era::y2010:
        return year && *year >= 2010 && *year <= 2019;
    case Era::y2000:
        return year && *year >= 2000 && *year <= 2009;
    case Era::older:
        return year && *year <= 1999;
    }
    return true;
}

// Criteria left unset in the changes keep this filter's values.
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

// Text made only of blanks does not count as a criterion.
int VodFilter::count() const {
    return int(!trimmedView(text).isEmpty()) + int(minRating > 0) + int(era != Era::any) +
           int(!languages.isEmpty()) + int(favoritesOnly) + int(unwatchedOnly);
}

bool VodFilter::operator==(const VodFilter &o) const {
    return text == o.text && minRating == o.minRating && era == o.era && languages == o.languages &&
           favoritesOnly == o.favoritesOnly && unwatchedOnly == o.unwatchedOnly && sort == o.sort;
}

// The enums are hashed as ints; every field compared by operator== takes part.
size_t qHash(const VodFilter &f, size_t seed) {
    return qHashMulti(seed, f.text, f.minRating, int(f.era), f.languages, f.favoritesOnly, f.unwatchedOnly,
                      int(f.sort));
}

namespace {

// The last four-digit run from 1930 to 2039 that touches no other digit.
std::optional<int> yearIn(QStringView name) {
    // Digit runs of any other length are skipped whole, so "12345" gives no year and "1080p" is
    // out of range. In "Film 1999 2021" the later run wins, giving 2021.
    std::optional<int> year;
    const qsizetype n = name.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isAsciiDigit(name[i].unicode())) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n && isAsciiDigit(name[i].unicode()))
            ++i;
        if (i - start != 4) continue;
        int v = 0;
        for (qsizetype k = start; k < i; ++k)
            v = v * 10 + (name[k].unicode() - u'0');
        if (v >= 1930 && v <= 2039) year = v;
    }
    return year;
}

// memo is written through a const item, so the facts are computed once per item object and later
// calls only read them.
void ensureMeta(const MediaItem &item) {
    if (item.memo->vodReady) return;
    const std::optional<int> year = yearIn(item.name);
    // 0 stands for "no year" in the memo; yearOf turns it back into none.
    item.memo->year = qint16(year.value_or(0));
    // A rating that is missing or does not parse counts as 0.
    double r = item.rating ? parseDecimal(*item.rating).value_or(0.0) : 0.0;
    // Ratings above 10 are taken as 100-point values: "75" becomes 7.5.
    if (r > 10) r /= 10;
    item.memo->vodRating = r;
    item.memo->vodReady = true;
}

} // namespace

VodMeta metaOf(const MediaItem &item) {
    ensureMeta(item);
    return VodMeta{searchKeyOf(item), yearOf(item), item.memo->vodRating};
}

std::optional<int> yearOf(const MediaItem &item) {
    ensureMeta(item);
    return item.memo->year ? std::optional<int>(item.memo->year) : std::nullopt;
}

double ratingOf(const MediaItem &item) {
    ensureMeta(item);
    return item.memo->vodRating;
}

ItemList applyVodFilter(const ItemList &items, const VodFilter &filter, const CategoryNameOf &categoryName,
                        const ItemTest &isFavorite, const ItemTest &isStarted) {
    if (!filter.active()) return items;
    return itemsAt(items, vodFilterPositions(items, filter, categoryName, isFavorite, isStarted));
}

std::vector<std::uint32_t> vodFilterPositions(const ItemList &items, const VodFilter &filter,
                                              const CategoryNameOf &categoryName, const ItemTest &isFavorite,
                                              const ItemTest &isStarted,
                                              const std::vector<std::uint32_t> *textMatches) {
    // With textMatches given, the words are not tested again here, because those positions already
    // hold every word.
    const QStringList words = filterWords(filter.text);
    const bool testWords = !words.isEmpty() && !textMatches;
    const textmatch::SmallTextSet languages(filter.languages);

    // Facts of a category worked out once per call, the first time an item of it asks.
    struct CategoryFacts {
        QString name;
        QString normalised;
        std::optional<QString> language;
        bool normalisedKnown = false, languageKnown = false;
    };
    PerCategory<CategoryFacts> categories;
    auto makeFacts = [&](const MediaItem &item) {
        CategoryFacts f;
        f.name = categoryName(item);
        return f;
    };

    std::vector<std::uint32_t> kept;
    // The tests run in a fixed order, each returning early, so a failed test skips the later ones
    // and their lazily computed facts.
    auto consider = [&](std::uint32_t position) {
        const MediaItem &item = *items[position];
        if (filter.favoritesOnly && !isFavorite(item)) return;
        if (filter.unwatchedOnly && isStarted(item)) return;
        if (filter.minRating > 0 && ratingOf(item) < filter.minRating) return;
        if (filter.era != Era::any && !eraKeeps(filter.era, yearOf(item))) return;
        if (!filter.languages.isEmpty()) {
            CategoryFacts &facts = categories.get(item, makeFacts);
            if (!facts.languageKnown) {
                facts.language = categoryLanguageCode(facts.name);
                facts.languageKnown = true;
            }
            // The category's language takes precedence; the item's own name is read only when the
            // category names none. With no code at all, the item is dropped.
            const std::optional<QString> code = facts.language ? facts.language : nameLanguageCode(item);
            if (!code || !languages.contains(*code)) return;
        }
        if (testWords) {
            CategoryFacts &facts = categories.get(item, makeFacts);
            // The normalised and language facts are filled separately, so a call that tests only
            // one of them never computes the other.
            if (!facts.normalisedKnown) {
                facts.normalised = normalizeSearch(facts.name);
                facts.normalisedKnown = true;
            }
            const QString &n = searchKeyOf(item);
            // A word has no spaces, so it lies in "name category" exactly when it lies in one of
            // the two.
            const bool all = std::all_of(words.begin(), words.end(), [&](const QString &w) {
                return n.contains(w) || facts.normalised.contains(w);
            });
            if (!all) return;
        }
        kept.push_back(position);
    };
    // The reserve is only a capacity hint: the candidate count when matches are given, else the
    // whole list.
    kept.reserve(textMatches && !words.isEmpty() ? textMatches->size() : size_t(items.size()));
    // The candidate positions come from forEachCandidate, built from textMatches and words, and
    // each is passed to consider, which appends it to kept in that order.
    forEachCandidate(items.size(), textMatches, words, consider);

    // Sorts by a number, larger first, keeping the kept order among equals.
    auto byNumber = [&](auto numberOf) {
        std::vector<std::pair<double, std::uint32_t>> keys;
        keys.reserve(kept.size());
        for (std::uint32_t position : kept)
            keys.push_back({numberOf(*items[position]), position});
        // stable_sort with a greater-than test keeps equal numbers in their kept order.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        for (size_t i = 0; i < keys.size(); ++i)
            kept[i] = keys[i].second;
    };
    switch (filter.sort) {
    case VodSort::provider:
        // The provider order is the kept order itself, left as is.
        break;
    case VodSort::name:
        stableSortPositionsByText(kept, [&](std::uint32_t p) -> const QString & { return searchKeyOf(*items[p]); });
        break;
    case VodSort::rating:
        byNumber([](const MediaItem &i) { return ratingOf(i); });
        break;
    case VodSort::newest:
        // Items with no year sort as year 0, so they come after every dated item; unrated items
        // likewise end up last by rating.
        byNumber([](const MediaItem &i) { return double(yearOf(i).value_or(0)); });
        break;
    }
    return kept;
}

} // namespace kv
