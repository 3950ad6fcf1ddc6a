/*
 * Builds the personal recommendation row from the films and series of the shown catalogue. Recent
 * non-live items, favourite keys and saved positions become weighted seeds, matched to the
 * catalogue's own objects by key. The seeds' categories (kind plus id) and title words add up into
 * weight profiles. Every other film or series is then scored by its category and word overlap with
 * those profiles, plus a share of its rating, and the best 24 are kept. The title names a recent
 * item related to the top pick.
 */
#include "library/recommendations.h"

#include "library/search.h"

#include <QList>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

namespace {

// The row holds at most this many items.
constexpr int rowLength = 24;

using WordView = std::u16string_view;

// Matched exactly against normalised, lower-case title words.
bool isStopWord(WordView w) {
    static constexpr WordView stop[] = {u"part", u"season", u"episode", u"movie", u"film", u"series",
                                        u"show", u"from",   u"that",    u"this",  u"with", u"into"};
    return std::find(std::begin(stop), std::end(stop), w) != std::end(stop);
}

bool isWholeNumber(WordView w) {
    return std::all_of(w.begin(), w.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The distinct words of an item's title that count: 4 or more characters, no stop word, no number.
// The views point into the item's memo, which lives as long as the item.
void wordsOf(const MediaItem &item, std::vector<WordView> &out) {
    out.clear();
    const QString &n = searchKeyOf(item);
    const WordView s(reinterpret_cast<const char16_t *>(n.utf16()), size_t(n.size()));
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find(u' ', start);
        if (end == WordView::npos) end = s.size();
        const WordView w = s.substr(start, end - start);
        // The linear search keeps each word once per item, so a word repeated in a title counts
        // once.
        if (w.size() >= 4 && !isStopWord(w) && !isWholeNumber(w) &&
            std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
        // After the last word, start passes s.size() and the loop ends.
        start = end + 1;
    }
}

using Tag = std::pair<int, QString>; // kind and category id

bool hasTag(const MediaItem &item) {
    return !item.cat.isEmpty();
}
Tag tagOf(const MediaItem &item) {
    return Tag(int(item.kind), item.cat);
}

} // namespace

std::optional<Recommendation> recommend(const Catalog &shown, const QSet<QString> &favorites,
                                        const QHash<QString, qint64> &positions, const ItemList &recents) {
    // Nothing watched, started or kept: no seed (and no need to go through the library).
    const bool anyVodRecent = std::any_of(recents.begin(), recents.end(),
                                          [](const MediaItemPtr &r) { return r->kind != MediaKind::live; });
    if (!anyVodRecent && favorites.isEmpty() && positions.isEmpty()) return std::nullopt;

    // 1. Films and series by key.
    QHash<QString, MediaItemPtr> byKey;
    byKey.reserve(shown.movies.size() + shown.series.size());
    // Series come second, so a key found in both lists maps to the series item (insert replaces).
    for (const ItemList *list : {&shown.movies, &shown.series})
        for (const MediaItemPtr &item : *list)
            byKey.insert(keyOf(*item), item);
    // A recent item is swapped for the catalogue's object with the same key, because weights and
    // the skip of seeds in step 4 go by object address; a recent item not in the catalogue is kept
    // as it is.
    auto inCatalog = [&](const MediaItemPtr &item) {
        auto it = byKey.constFind(keyOf(*item));
        return it == byKey.constEnd() ? item : *it;
    };

    // 2. Seed weights, by item object.
    QList<MediaItemPtr> seeds;
    QHash<const MediaItem *, double> weight;
    // Weights of one object add up: a film that is recent, a favourite and started gets all three;
    // seeds keeps first-seen order.
    auto add = [&](const MediaItemPtr &item, double w) {
        auto it = weight.find(item.get());
        if (it == weight.end()) {
            seeds.append(item);
            weight.insert(item.get(), w);
        } else {
            *it += w;
        }
    };
    QList<MediaItemPtr> vodRecents;
    for (const MediaItemPtr &r : recents)
        if (r->kind != MediaKind::live) vodRecents.append(inCatalog(r));
    for (qsizetype i = 0; i < vodRecents.size(); ++i)
        add(vodRecents[i], std::clamp(3.0 - 0.15 * double(i), 1.0, 3.0));
    for (const QString &key : favorites)
        if (auto it = byKey.constFind(key); it != byKey.constEnd()) add(*it, 2);
    for (auto p = positions.cbegin(); p != positions.cend(); ++p)
        if (auto it = byKey.constFind(p.key()); it != byKey.constEnd()) add(*it, 1);
    // Reached when favourites and positions name no shown item and no recent is a film or series.
    if (seeds.isEmpty()) return std::nullopt;

    // 3. Category and word profiles.
    QHash<Tag, double> tagWeight;
    std::unordered_map<WordView, double> wordWeight;
    std::vector<WordView> words;
    for (const MediaItemPtr &s : seeds) {
        const double w = weight.value(s.get());
        if (hasTag(*s)) tagWeight[tagOf(*s)] += w;
        wordsOf(*s, words);
        for (WordView word : words)
            wordWeight[word] += w;
    }
    // The heaviest category weight scales category scores to at most 8.
    double strongest = 0;
    for (double w : std::as_const(tagWeight))
        strongest = std::max(strongest, w);

    // 4. Candidates.
    struct Candidate {
        double score;
        qint64 number;
        MediaItemPtr item;
    };
    std::vector<Candidate> candidates;
    qint64 number = 0;
    for (const ItemList *list : {&shown.movies, &shown.series}) {
        for (const MediaItemPtr &item : *list) {
            ++number;
            // Seeds are never recommended back.
            if (weight.contains(item.get())) continue;
            double categoryScore = 0;
            if (strongest > 0 && hasTag(*item))
                categoryScore = 8 * tagWeight.value(tagOf(*item), 0.0) / strongest;
            double wordSum = 0;
            wordsOf(*item, words);
            for (WordView word : words)
                if (auto it = wordWeight.find(word); it != wordWeight.end()) wordSum += it->second;
            // Any shared word gives at least 3, and the sum adds at most 3 more; a word sum of 1
            // gives 4.
            const double wordScore = wordSum > 0 ? 3 + std::min(wordSum, 3.0) : 0;
            // An item must share a category or a word; rating alone never qualifies it.
            if (!(categoryScore + wordScore > 0)) continue;
            const double rating = ratingValueOf(*item);
            candidates.push_back(Candidate{
                categoryScore + wordScore + rating / 10 * 1.5 - double(number) * 0.0000001, number, item});
        }
    }
    if (candidates.empty()) return std::nullopt;

    // 5. The best 24 (equal scores keep catalogue order).
    const size_t keep = std::min(candidates.size(), size_t(rowLength));
    // Only the first keep places are sorted; the comparator breaks remaining ties by catalogue
    // number.
    std::partial_sort(candidates.begin(), candidates.begin() + ptrdiff_t(keep), candidates.end(),
                      [](const Candidate &a, const Candidate &b) {
                          return a.score != b.score ? a.score > b.score : a.number < b.number;
                      });
    ItemList::Vector items;
    for (size_t i = 0; i < keep; ++i)
        items.push_back(candidates[i].item);

    // 6. The reason.
    Recommendation rec;
    // items is not empty here because candidates was not empty.
    const MediaItem &top = *items.front();
    std::vector<WordView> topWords;
    wordsOf(top, topWords);
    const MediaItem *reason = nullptr;
    // The reason is the most recent film or series that shares the top item's category or, failing
    // that, one of its words.
    for (const MediaItemPtr &r : vodRecents) {
        const bool sameTag = hasTag(top) && hasTag(*r) && tagOf(*r) == tagOf(top);
        bool sharedWord = false;
        if (!sameTag) {
            wordsOf(*r, words);
            sharedWord = std::any_of(words.begin(), words.end(), [&](WordView w) {
                return std::find(topWords.begin(), topWords.end(), w) != topWords.end();
            });
        }
        if (sameTag || sharedWord) {
            reason = r.get();
            break;
        }
    }
    // Falls back to the most recent film or series; with none, the title is "Picked for you".
    if (!reason && !vodRecents.isEmpty()) reason = vodRecents.front().get();
    rec.title =
        reason ? QStringLiteral("Because you watched ") + reason->name : QStringLiteral("Picked for you");
    rec.items = ItemList(std::move(items));
    return rec;
}

} // namespace kv
