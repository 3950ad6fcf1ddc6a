#pragma once
// The names of one list made ready for the filters' words. Every item's normalised name lies in one
// flat pool, with its category's normalised name by number and a character mask of both, so that a
// typed text is matched in one pass over a few arrays without reading the items themselves; a text
// that only narrows the previous one is matched among the previous matches alone.
//
// A word matches an item when it lies within the item's normalised name or within its category's
// normalised name, the test the channel and film filters make.
#include "models/media.h"
#include "library/language.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class NameMatchIndex {
public:
    using Positions = std::vector<std::uint32_t>;

    // An index of no items.
    NameMatchIndex() = default;
    // categoryName gives an item's category name (asked once per category id).
    NameMatchIndex(const ItemList &items, const CategoryNameOf &categoryName);

    // The list it was made from (the very same object).
    const ItemList &items() const { return m_items; }
    bool covers(const ItemList &items) const { return m_items.sameAs(items); }

    // The positions, in ascending order, of the items that hold every word (words are in normalised
    // form, without spaces; no words match every item).
    Positions matching(const QStringList &words) const;
    // The positions of `among`, in its order, whose items hold every word.
    Positions matchingAmong(const QStringList &words, const Positions &among) const;

    // Bytes held by the index's own tables.
    qsizetype memoryBytes() const;

private:
    struct Query;
    Query prepare(const QStringList &words) const;
    bool holds(std::uint32_t position, const Query &q) const;

    ItemList m_items;
    std::u16string m_pool;              // the normalised names, back to back
    std::vector<std::uint32_t> m_start; // item i's name is m_pool[m_start[i], m_start[i + 1])
    std::vector<std::uint32_t> m_cat;   // item i's category, a position in m_cats
    std::vector<std::uint64_t> m_masks; // the characters of item i's name and category name
    std::vector<std::u16string> m_cats; // normalised category names; 0 is the empty one
};

// The words of a filter's text in normalised form.
QStringList filterWords(const QString &text);

// True when every item holding all of `narrower` also holds all of `wider`: each word of `wider`
// lies within a word of `narrower` (typing on at the end of a word, or adding words).
bool wordsNarrow(const QStringList &wider, const QStringList &narrower);

// Calls f with each position a filter reads: the text's matches when they are given and the text
// has words, else every position of a list of `count` items (ascending either way).
template <typename F>
void forEachCandidate(qsizetype count, const NameMatchIndex::Positions *textMatches, const QStringList &words, F &&f) {
    if (textMatches && !words.isEmpty()) {
        for (std::uint32_t position : *textMatches)
            f(position);
    } else {
        for (std::uint32_t position = 0; position < std::uint32_t(count); ++position)
            f(position);
    }
}

// The items at the positions, in their order; the list itself when the positions are all of it in
// order.
ItemList itemsAt(const ItemList &items, const std::vector<std::uint32_t> &positions);

} // namespace kv
