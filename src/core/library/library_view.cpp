/*
 * Builds the catalogue a profile sees and classifies category names and titles. buildView first
 * gathers, per kind, the ids of blocked categories; viewItems then drops items of blocked or
 * unlisted categories and hidden items and can sort by lower-cased name; duplicate live channels
 * are merged and channel edits applied; last, the category lists are filtered with the same
 * blocked sets. The name rules fold a name with foldForMatch, then test stems as substrings or as
 * whole words.
 */
#include "library/library_view.h"

#include "library/channel_merge.h"
#include "library/search.h"
#include "library/text_match.h"
#include "util/parallel.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace kv {

using namespace textmatch;

namespace {

// Occurrences of w in s (both already folded for matching) with the given word boundaries; w
// starts and ends with word characters.
bool findWord(QStringView s, QStringView w, bool boundaryBefore, bool boundaryAfter) {
    // The search resumes one unit after each hit, so overlapping occurrences are tried too.
    // Example: "kids zone" with "kid" and both boundaries finds "kid" at 0, rejects it because 's'
    // follows, and finds nothing further.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = s.indexOf(w, from);
        if (at < 0) return false;
        const qsizetype end = at + w.size();
        const bool okBefore = !boundaryBefore || at == 0 || !isWordChar(s[at - 1].unicode());
        const bool okAfter = !boundaryAfter || end == s.size() || !isWordChar(s[end].unicode());
        if (okBefore && okAfter) return true;
        from = at + 1;
    }
}

bool containsAny(QStringView s, std::initializer_list<QStringView> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](QStringView p) { return s.contains(p); });
}

// "18", blanks, "+", with a word boundary before the 1.
bool hasEighteenPlus(QStringView s) {
    // Example: "adult 18 +" finds "18" after a blank, skips the blank and sees '+', giving true.
    // "2018+" is passed over because '0' before the "18" is a word character.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = s.indexOf(u"18", from);
        if (at < 0) return false;
        from = at + 1;
        if (at > 0 && isWordChar(s[at - 1].unicode())) continue;
        qsizetype i = at + 2;
        while (i < s.size() && isBlank(s[i].unicode()))
            ++i;
        if (i < s.size() && s[i] == u'+') return true;
    }
}

const QString &lowerNameOf(const MediaItem &item) {
    // The lower-cased name is kept in the item's memo; viewItems fills it in parallel before
    // sorting, so the sort only reads it.
    if (!item.memo->lowerReady) {
        item.memo->lowerName = item.name.toLower();
        item.memo->lowerReady = true;
    }
    return item.memo->lowerName;
}

using IdSet = std::unordered_set<std::u16string_view, UnitsHash>; // views of category ids

// The ids of the blocked categories (views into the category list, which outlives the set).
IdSet blockedIds(const CategoryList &categories, bool hideAdult, bool kids) {
    IdSet blocked;
    // With neither rule the set stays empty and no category is looked at.
    if (!hideAdult && !kids) return blocked;
    for (const Category &c : categories) {
        // A kids profile blocks every category that is not kids-named, and also adult ones that
        // look kids-named, such as "Adult Cartoons".
        if (isAdultCategoryName(c.name) || (kids && !isKidsCategoryName(c.name))) blocked.insert(units(c.id));
    }
    return blocked;
}

ItemList viewItems(const CategoryList &categories, const ItemList &items, const IdSet &blocked,
                   const ItemKeySet &hidden, bool kids, bool sortAz) {
    ItemList list = items;
    // The item list is walked only when a rule can drop something; otherwise the input list is
    // kept as it is.
    if (kids || !blocked.empty() || !hidden.isEmpty()) {
        IdSet listed;
        // For kids, items whose category id is not in the category list at all are dropped too.
        if (kids)
            for (const Category &c : categories)
                listed.insert(units(c.id));
        ItemList::Vector kept;
        kept.reserve(size_t(items.size()));
        for (const MediaItemPtr &item : items) {
            const std::u16string_view cat = units(item->cat);
            if (kids && !listed.count(cat)) continue;
            if (!blocked.empty() && blocked.count(cat)) continue;
            if (!hidden.isEmpty() && hidden.contains(*item)) continue;
            kept.push_back(item);
        }
        // When nothing was dropped, the original list is kept in place of the copy.
        if (kept.size() != size_t(items.size())) list = ItemList(std::move(kept));
    }
    if (sortAz) {
        // The sort keys first, each item by one worker thread.
        inParts(size_t(list.size()), 16384, [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                lowerNameOf(*list[qsizetype(i)]);
        });
        ItemList::Vector sorted(list.begin(), list.end());
        stableSortByText(sorted, lowerNameOf);
        list = ItemList(std::move(sorted));
    }
    return list;
}

CategoryList viewCategories(const CategoryList &categories, const IdSet &blocked, bool sortAz) {
    CategoryList out;
    if (blocked.empty()) {
        out = categories;
    } else {
        out.reserve(categories.size());
        for (const Category &c : categories)
            if (!blocked.count(units(c.id))) out.append(c);
    }
    if (sortAz) {
        // Names are lower-cased for each comparison; stable_sort keeps equal names in catalogue
        // order.
        std::stable_sort(out.begin(), out.end(), [](const Category &a, const Category &b) {
            return compareUnits(a.name.toLower(), b.name.toLower()) < 0;
        });
    }
    return out;
}

} // namespace

bool isKidsCategoryName(const QString &name) {
    const QString s = foldForMatch(name);
    // "kid" and "kids" must be whole words, so "kidnap" does not count; the other stems match
    // anywhere, so "animation" and "family" do.
    return findWord(s, u"kid", true, true) || findWord(s, u"kids", true, true) ||
           containsAny(
               s, {u"child", u"cartoon", u"animat", u"famil", u"junior", u"toddler", u"disney", u"nick"});
}

bool isAdultCategoryName(const QString &name) {
    const QString s = foldForMatch(name);
    // "porn" and "erotic" need a boundary only before them, so "pornography" and "erotica" match;
    // "sex" must be a whole word, so "sussex" does not.
    return findWord(s, u"adult", true, true) || findWord(s, u"xxx", true, true) ||
           findWord(s, u"porn", true, false) || hasEighteenPlus(s) || findWord(s, u"erotic", true, false) ||
           findWord(s, u"sex", true, true);
}

bool isAnimeCategoryName(const QString &name) {
    const QString s = foldForMatch(name);
    return containsAny(s, {u"anime", u"animé", u"manga", u"donghua", u"shonen", u"shounen", u"shoujo",
                           u"shojo", u"seinen", u"isekai", u"toonami", u"crunchyroll", u"funimation"}) ||
           findWord(s, u"ova", true, true) || findWord(s, u"ona", true, true);
}

bool isAnimeTitle(const QString &name) {
    // [\[(]\s*anime\s*[\])], letter case ignored.
    const qsizetype n = name.size();
    for (qsizetype p = 0; p < n; ++p) {
        if (name[p] != u'[' && name[p] != u'(') continue;
        qsizetype i = p + 1;
        while (i < n && isBlank(name[i].unicode()))
            ++i;
        // Fewer than 5 units after this bracket means no later bracket can hold the word either,
        // so the scan ends here.
        if (i + 5 > n) return false;
        bool word = true;
        for (qsizetype k = 0; k < 5 && word; ++k) {
            const char16_t c = name[i + k].unicode();
            // OR-ing 0x20 lower-cases an ASCII letter; the letter test keeps non-letters that
            // happen to map onto these codes from counting.
            word = (c | 0x20) == u"anime"[k] && isAsciiLetter(c);
        }
        if (!word) continue;
        i += 5;
        while (i < n && isBlank(name[i].unicode()))
            ++i;
        if (i < n && (name[i] == u']' || name[i] == u')')) return true;
    }
    return false;
}

CatalogPtr buildView(const CatalogPtr &catalog, QHash<QString, ItemList> &alternates,
                     const ChannelEdits &edits, const QSet<QString> &deadKeys, bool hideAdult,
                     const QSet<QString> &hiddenKeys, bool kids, bool merge, bool sortAz) {
    // With no rule to apply, the same pointer comes back; deadKeys alone does not force a new
    // view.
    if (!hideAdult && !sortAz && hiddenKeys.isEmpty() && !kids && !merge && edits.isEmpty()) return catalog;
    const Catalog &in = *catalog;

    const IdSet blockedLive = blockedIds(in.liveCategories, hideAdult, kids);
    const IdSet blockedMovies = blockedIds(in.movieCategories, hideAdult, kids);
    const IdSet blockedSeries = blockedIds(in.seriesCategories, hideAdult, kids);
    const ItemKeySet hidden(hiddenKeys);

    Catalog out;
    out.live = viewItems(in.liveCategories, in.live, blockedLive, hidden, kids, sortAz);
    out.movies = viewItems(in.movieCategories, in.movies, blockedMovies, hidden, kids, sortAz);
    out.series = viewItems(in.seriesCategories, in.series, blockedSeries, hidden, kids, sortAz);

    if (merge) {
        // Merging runs on the already filtered list, so hidden and blocked channels are never
        // folded into a kept one.
        MergedChannels merged = mergeDuplicateChannels(out.live, deadKeys);
        out.live = merged.channels;
        if (alternates.isEmpty()) {
            alternates = std::move(merged.alternates);
        } else {
            for (auto it = merged.alternates.cbegin(); it != merged.alternates.cend(); ++it)
                alternates.insert(it.key(), it.value());
        }
    }
    // Edits are applied after merging, to the merged list of channels.
    if (!edits.isEmpty()) out.live = applyChannelEdits(out.live, edits);

    // The categories are filtered with the same blocked sets as the items.
    out.liveCategories = viewCategories(in.liveCategories, blockedLive, sortAz);
    out.movieCategories = viewCategories(in.movieCategories, blockedMovies, sortAz);
    out.seriesCategories = viewCategories(in.seriesCategories, blockedSeries, sortAz);
    out.guideUrl = in.guideUrl;
    return makeCatalog(std::move(out));
}

std::pair<CategoryList, ItemList> animeOf(const Catalog &catalog, MediaKind kind) {
    CategoryList categories;
    QSet<QString> ids;
    for (const Category &c : catalog.categoriesOf(kind)) {
        if (isAnimeCategoryName(c.name)) {
            categories.append(c);
            ids.insert(c.id);
        }
    }
    ItemList::Vector items;
    // An item is taken when its category is an anime category or when its title carries the anime
    // tag.
    for (const MediaItemPtr &item : catalog.itemsOf(kind))
        if (ids.contains(item->cat) || isAnimeTitle(item->name)) items.push_back(item);
    return {categories, ItemList(std::move(items))};
}

} // namespace kv
