/*
 * Filters a list of items by typed words: an item matches when every word appears, as a substring,
 * either in its search key or in its category's normalised name. The constructor packs all keys
 * into one pool with start offsets, gives each item a category slot (slot 0 is the empty name, and
 * equal normalised names share a slot), and keeps a 64-bit character mask per item covering both
 * texts. prepare turns the words into a Query: deduplicated words, their combined mask, and for
 * each category a bitset of the words its name holds. holds rejects by mask first and then checks
 * the words; matching and matchingAmong return positions, which itemsAt turns back into items.
 */
#include "library/name_match.h"

#include "library/per_category.h"
#include "library/search.h"
#include "library/text_match.h"
#include "util/parallel.h"

#include <QHash>
#include <algorithm>
#include <string_view>

namespace kv {

namespace {

// One bit per letter and digit; other characters share the remaining bits.
constexpr std::uint64_t bitOf(char16_t c) {
    // 'a'–'z' take bits 0–25 and digits bits 26–35, so 'c' gives bit 2 and '7' gives bit 33. A
    // space needs no bit, and other characters fold onto bits 36–63, so a mask match is necessary
    // but not sufficient.
    if (c >= u'a' && c <= u'z') return std::uint64_t(1) << (c - u'a');
    if (c >= u'0' && c <= u'9') return std::uint64_t(1) << (26 + c - u'0');
    if (c == u' ') return 0;
    return std::uint64_t(1) << (36 + c % 28);
}

std::uint64_t maskOf(std::u16string_view s) {
    std::uint64_t m = 0;
    for (char16_t c : s)
        m |= bitOf(c);
    return m;
}

} // namespace

struct NameMatchIndex::Query {
    std::vector<std::u16string> words;
    std::uint64_t mask = 0;
    // Per category, the words (the first 64) its name holds.
    std::vector<std::uint64_t> inCategory;
};

NameMatchIndex::NameMatchIndex(const ItemList &items, const CategoryNameOf &categoryName) : m_items(items) {
    const size_t n = size_t(items.size());
    m_start.reserve(n + 1);
    m_cat.reserve(n);
    m_masks.reserve(n);
    // Slot 0 is the empty category name, which byNormalised maps to position 0.
    m_cats.emplace_back();
    // Category id -> position in m_cats, once per id; equal normalised names share a position.
    QHash<QString, std::uint32_t> byNormalised;
    byNormalised.insert(QString(), 0);
    PerCategory<std::uint32_t> categories;
    auto categoryOf = [&](const MediaItem &item) {
        const QString normalised = normalizeSearch(categoryName(item));
        auto it = byNormalised.constFind(normalised);
        if (it != byNormalised.constEnd()) return *it;
        const auto at = std::uint32_t(m_cats.size());
        m_cats.emplace_back(textmatch::units(normalised));
        byNormalised.insert(normalised, at);
        return at;
    };
    std::vector<std::uint64_t> catMasks{0};
    size_t poolSize = 0;
    // A first pass sums the key lengths so the pool is reserved once and the appends below never
    // reallocate.
    for (const MediaItemPtr &item : items)
        poolSize += size_t(searchKeyOf(*item).size());
    m_pool.reserve(poolSize);
    for (const MediaItemPtr &item : items) {
        const std::uint32_t cat = categories.get(*item, categoryOf);
        // catMasks grows to cover any slot categoryOf has just added.
        while (catMasks.size() < m_cats.size())
            catMasks.push_back(maskOf(m_cats[catMasks.size()]));
        const std::u16string_view name = textmatch::units(searchKeyOf(*item));
        m_start.push_back(std::uint32_t(m_pool.size()));
        m_pool.append(name);
        m_cat.push_back(cat);
        // The mask is the union of the name's and the category's characters, since a word may be
        // found in either.
        m_masks.push_back(maskOf(name) | catMasks[cat]);
    }
    // A closing offset lets holds take m_start[i + 1] even for the last item.
    m_start.push_back(std::uint32_t(m_pool.size()));
}

NameMatchIndex::Query NameMatchIndex::prepare(const QStringList &words) const {
    Query q;
    for (const QString &w : words) {
        const std::u16string_view v = textmatch::units(w);
        // Empty and repeated words are skipped.
        if (v.empty() || std::find(q.words.begin(), q.words.end(), v) != q.words.end()) continue;
        q.words.emplace_back(v);
        q.mask |= maskOf(v);
    }
    q.inCategory.assign(m_cats.size(), 0);
    // Only the first 64 words get a bit per category; later words are searched in the category
    // name inside holds.
    for (size_t c = 0; c < m_cats.size(); ++c)
        for (size_t w = 0; w < q.words.size() && w < 64; ++w)
            if (m_cats[c].find(q.words[w]) != std::u16string::npos) q.inCategory[c] |= std::uint64_t(1) << w;
    return q;
}

bool NameMatchIndex::holds(std::uint32_t i, const Query &q) const {
    // If any character bit the words need is missing from the name and the category together, no
    // full match is possible. Example: "xyz" needs bits 23–25.
    if ((m_masks[i] & q.mask) != q.mask) return false;
    const std::u16string_view name = std::u16string_view(m_pool).substr(m_start[i], m_start[i + 1] - m_start[i]);
    const std::uint32_t cat = m_cat[i];
    const std::uint64_t inCategory = q.inCategory[cat];
    for (size_t w = 0; w < q.words.size(); ++w) {
        // A word held by the category name counts without looking at the item's name.
        if (w < 64 ? (inCategory >> w & 1) : m_cats[cat].find(q.words[w]) != std::u16string::npos) continue;
        if (name.find(q.words[w]) == std::u16string_view::npos) return false;
    }
    return true;
}

NameMatchIndex::Positions NameMatchIndex::matching(const QStringList &words) const {
    const Query q = prepare(words);
    const auto n = std::uint32_t(m_masks.size());
    Positions out;
    // With no words, every position matches.
    if (q.words.empty()) {
        out.resize(n);
        for (std::uint32_t i = 0; i < n; ++i)
            out[i] = i;
        return out;
    }
    for (std::uint32_t i = 0; i < n; ++i)
        if (holds(i, q)) out.push_back(i);
    return out;
}

NameMatchIndex::Positions NameMatchIndex::matchingAmong(const QStringList &words, const Positions &among) const {
    const Query q = prepare(words);
    if (q.words.empty()) return among;
    Positions out;
    for (std::uint32_t i : among)
        if (i < m_masks.size() && holds(i, q)) out.push_back(i);
    return out;
}

qsizetype NameMatchIndex::memoryBytes() const {
    // Capacities rather than sizes are counted, so reserved but unused space is included.
    size_t bytes = m_pool.capacity() * sizeof(char16_t) + m_start.capacity() * sizeof(std::uint32_t) +
                   m_cat.capacity() * sizeof(std::uint32_t) + m_masks.capacity() * sizeof(std::uint64_t);
    for (const std::u16string &c : m_cats)
        bytes += sizeof(c) + c.capacity() * sizeof(char16_t);
    return qsizetype(bytes);
}

QStringList filterWords(const QString &text) {
    return normalizeSearch(text).split(u' ', Qt::SkipEmptyParts);
}

// Each wider word must be a substring of some narrower word, so every item the narrower words keep
// is also kept by the wider ones. Example: wider ["star"] and narrower ["stars", "war"] gives
// true.
bool wordsNarrow(const QStringList &wider, const QStringList &narrower) {
    return std::all_of(wider.begin(), wider.end(), [&](const QString &w) {
        return std::any_of(narrower.begin(), narrower.end(), [&](const QString &n) { return n.contains(w); });
    });
}

ItemList itemsAt(const ItemList &items, const std::vector<std::uint32_t> &positions) {
    // Positions 0 to n−1 in order give back the input list itself, with no copy.
    if (positions.size() == size_t(items.size())) {
        bool whole = true;
        for (size_t i = 0; i < positions.size() && whole; ++i)
            whole = positions[i] == i;
        if (whole) return items;
    }
    // Each copy touches its item's count, somewhere in memory: a long list is copied in parts on
    // the worker threads.
    ItemList::Vector out(positions.size());
    inParts(positions.size(), 16384, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            out[i] = items[positions[i]];
    });
    return ItemList(std::move(out));
}

} // namespace kv
